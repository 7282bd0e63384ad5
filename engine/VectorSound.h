#pragma once

#include "ChorusLine.h"
#include "DelayLine.h"
#include "EffectFrames.h"
#include "InstrumentSound.h"
#include "VoiceBank.h"

// The instrument's sound as the plug-in renders it: the voices side by side in vectors (the
// bank), then the effects, in runs of frames between events.
class VectorSound final : public InstrumentSound
{
public:
    // Long enough for the longest delay (two beats at 60 BPM) at a 192 kHz host.
    static constexpr int delayCapacityFrames = 2 * 2 * 192000;
    // A run of frames goes through the chorus at once.
    static_assert(ChorusLine::maxFrames >= VoiceBank::maxSpan);

    explicit VectorSound(const float* sineTable);

    int maxRunFrames(int voices) const override { return VoiceBank::maxFrames(voices); }
    void setEngineRate(double rate) override;
    void startVoice(int lane, const NoteStart& start) override { bank.start(lane, start); }
    void releaseVoice(int lane) override { bank.release(lane); }
    void moveVoice(int from, int to) override { bank.move(from, to); }
    void freeVoice(int lane) override { bank.free(lane); }
    void render(const SoundRun& run, float* left, float* right) override;

    const DelayLine& getDelayLine(int side) const { return side == 0 ? delayLeft : delayRight; }
    const ChorusLine& getChorusLine(int side) const { return side == 0 ? chorusLeft : chorusRight; }
    const VoiceBank& getBank() const { return bank; }

private:
    // The run's frames through the effects, their input in left[] and right[] or, with a tail,
    // the tail's frames.
    void renderEffects(const SoundRun& run, float* left, float* right, VoiceBank::Tail* tail);
    void setDelayInputs(const EffectFrameInputs& inputs);
    // Takes the effects through the leading frames of left[], right[] (at most count) that leave
    // them silent, without computing them; answers how many (0 when the first does not). With
    // silentInput, every frame of left[] and right[] is known to be +0.
    int skipSilence(const float* left, const float* right, RunInputs inputs, int count, bool silentInput);

    VoiceBank bank;
    DelayBand band;
    EffectPlan effectPlan;
    DelayLine delayLeft{delayCapacityFrames};
    DelayLine delayRight{delayCapacityFrames};
    ChorusLine chorusLeft;
    ChorusLine chorusRight;
};
