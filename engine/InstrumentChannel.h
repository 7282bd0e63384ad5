#pragma once

#include "InstrumentParameters.h"
#include "InstrumentSound.h"
#include "InstrumentVoice.h"
#include "SynthChannel.h"
#include "Tuning.h"
#include "VectorSound.h"

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

// The instrument's channel: 24 phase-modulation voices, the note-frequency and sine tables, and
// the sound that plays the voices and the channel effects (band-limited tempo delay, chorus,
// master volume). The channel renders runs of frames between events.
class InstrumentChannel final : public SynthBase::Channel
{
public:
    static constexpr int voiceCount = 24;
    static_assert(voiceCount <= VoiceBank::capacity);
    static constexpr int sineTableSize = 64000;
    static constexpr std::array<double, 6> delayNoteValues{4.0, 3.0, 2.0, 1.5, 1.0, 0.5};

    InstrumentChannel();
    ~InstrumentChannel() override;

    void noteOn(int midiChannel, int note, int frame, bool fromAudioThread, float velocity) override;
    void noteOff(int midiChannel, int note, int frame, bool fromAudioThread, float velocity) override;
    void pitchBend(int midiChannel, int frame, bool fromAudioThread, float value) override;
    void controller(int midiChannel, int number, int frame, bool fromAudioThread, float value) override;

    double getPitchBend() const override { return pitchBendValue; }
    double getModWheel() const override { return modWheelValue; }

    int getNumParameters() const override { return instrumentParameterCount; }
    SynthBase::ParameterInfo getParameterInfo(int index) const override;
    void parameterChanged(int, float) override {}

    void handleEvent(const SynthBase::SynthEvent& event) override;
    void setSampleRate(double rate) override;

    // Plays the channel with another sound from now on (a sound made for checking this one).
    void replaceSound(std::unique_ptr<InstrumentSound> replacement);
    InstrumentSound& getSound() { return *sound; }

    double getEngineRate() const { return engineRate; }
    // The frequency a note on this key starts at; 0: the key plays nothing.
    double getNoteFrequency(int note) const
    {
        return noteFrequencies[(size_t)note].load(std::memory_order_relaxed);
    }
    // Retunes the keys, from any thread, entry by entry: a note reads its key's entry once, when
    // it is queued, so sounding notes keep their pitch. Entries that are not a positive finite
    // frequency leave their key silent. The standard tuning is in place from construction.
    void setNoteFrequencies(const Tuning::FrequencyTable& table);
    const float* getSineTable() const { return sineTable.data(); }
    const DelayLine& getDelayLine(int side) const { return vectorSound.getDelayLine(side); }
    const ChorusLine& getChorusLine(int side) const { return vectorSound.getChorusLine(side); }
    const VoiceBank& getVoiceBank() const { return vectorSound.getBank(); }
    // The delay length in frames that the current parameters and tempo ask for.
    int32_t computeDelayLength() const;
    // The lane a starting voice takes: the first free one, so that the sounding voices occupy the
    // first lanes.
    int takeLane(InstrumentVoice& voice);

protected:
    int spanCapacity() const override { return sound->maxRunFrames(lanesInUse); }
    void prepareSpanFrame(int index, bool unchanged) override;
    void repeatSpanFrame(int from, int to) override;
    void renderSpan(int count, float* left, float* right, int firstHeard, int heardStep) override;

private:
    static std::vector<float> makeSineTable();
    EffectFrameInputs readEffectInputs();
    int32_t currentDelayLength();
    void prepareVoiceFrameInputs(VoiceFrameInputs& inputs);
    void pushNoteEvent(int32_t type, int note, int frame, bool fromAudioThread, float velocity);
    // The voice's lane is free again; the last lane's voice moves into it.
    void freeLane(InstrumentVoice& voice);

    double engineRate = 88200.0;
    double pitchBendValue = 0.0;
    double modWheelValue = 0.0;
    std::array<std::atomic<double>, Tuning::keyCount> noteFrequencies{};
    static_assert(std::atomic<double>::is_always_lock_free);
    std::vector<float> sineTable = makeSineTable();

    VectorSound vectorSound;
    std::unique_ptr<InstrumentSound> replacementSound;
    InstrumentSound* sound = &vectorSound;
    // The voice in each lane in use; lanes [0, lanesInUse) are.
    std::array<InstrumentVoice*, voiceCount> laneVoices{};
    int lanesInUse = 0;

    // The inputs of the frames of the run being rendered (the voices' only up to spanRepeatsFrom).
    std::array<VoiceFrameInputs, VoiceBank::maxSpan> spanVoiceInputs{};
    std::array<EffectFrameInputs, VoiceBank::maxSpan> spanEffectInputs{};
    // From this frame of the run on, every frame's inputs repeat the frame before.
    int spanRepeatsFrom = 0;
    // The inputs of the latest frame whose parameters moved.
    VoiceFrameInputs latestVoiceInputs;
    EffectFrameInputs latestEffectInputs;
    // Caches, each keyed on every input of what it holds.
    double bendForFactor = std::numeric_limits<double>::quiet_NaN();
    float bendFactor = 1.0f;
    struct DelayLengthKey
    {
        float length = -1.0f, tempo = -1.0f, sync = -1.0f;
        double hostTempo = -1.0, engineRate = -1.0;
        bool operator==(const DelayLengthKey&) const = default;
    } delayLengthKey;
    int32_t delayLengthValue = 1;
};
