#pragma once

#include "InstrumentSound.h"
#include "SynthVoice.h"

#include <algorithm>
#include <array>

class InstrumentChannel;

// One of the instrument's voices as the channel allocates them: its note and key, and the lane in
// which the channel's sound keeps what the voice plays. When a note starts, the voice reads the
// settings that hold for the whole note and hands them to the sound.
class InstrumentVoice final : public SynthBase::Voice
{
public:
    static constexpr std::array<double, 6> modulatorRatios{0.5, 1.0, 2.0, 3.0, 4.0, 4.0};

    explicit InstrumentVoice(int lane);

    // The modulator frequency ratio selected by the smoothed "Mod Freq Mult" value.
    static double modulatorRatio(float modFreqMult)
    {
        const int index = std::clamp((int)modFreqMult, 0, (int)modulatorRatios.size() - 1);
        return modulatorRatios[(size_t)index];
    }
    // The settings a note of this frequency and velocity starts with, from the channel's targets.
    static NoteStart noteStart(const InstrumentChannel& instrument, float frequency, float velocity);

    void setVoiceParameter(int index, float value) override;
    float getVoiceParameter(int index) const override;
    void setSampleRate(double) override {}
    bool isSustainPedalDown() const override;
    void startNote() override;
    void stopNote() override;
    bool isKeyDown() const override { return keyDown; }

    int getLane() const { return lane; }
    void setLane(int newLane) { lane = newLane; }
    // The sound reports that the note has ended.
    void finish() { keyDown = false; }

private:
    InstrumentChannel& owner() const;

    int lane;
    float frequency = 440.0f;
    float velocity = 0.0f;
    bool keyDown = false;
};
