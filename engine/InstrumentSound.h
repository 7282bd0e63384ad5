#pragma once

#include "AdsrEnvelope.h"

#include <cstdint>

class InstrumentChannel;

// What a note starts with, read from the channel's parameters when the note begins; it holds for
// the whole note.
struct NoteStart
{
    float frequency = 440.0f;
    AdsrEnvelopeParameters ampParameters;
    AdsrEnvelopeParameters modParameters;
    // Frames per second the two envelopes are sized at.
    float ampRate = 88200.0f;
    float modRate = 88200.0f;
    float feedbackVelocityFactor = 1.0f;
    float filterVelocityFactor = 1.0f;
    float volumeVelocityFactor = 0.7f;
};

// Values that are the same for every voice in one engine frame, read once by the channel.
struct VoiceFrameInputs
{
    // The doubles first: no padding, so that two frames' inputs compare as bytes.
    double wheel = 0.0;
    double modulatorRatio = 1.0;
    float bendFactor = 1.0f; // 2^(2 bend / 12), single precision
    float wobbleSpeed = 0.0f;
    float carrierMorph = 0.0f;
    float carrierWidth = 1.0f;
    float modulatorMorph = 0.0f;
    float modulatorWidth = 1.0f;
    float wobbleDepth = 0.0f;
    float modFeedback = 0.0f;
    float cutoffPosition = 0.0f;
    float resonance = 0.0f;

    bool operator==(const VoiceFrameInputs&) const = default;
};

// What the effects read from the parameter table in one frame.
struct EffectFrameInputs
{
    int32_t delayLength = 1;
    float feedback = 0.0f;
    float mix = 0.0f;
    float lowCorner = 0.0f;
    float highCorner = 0.0f;
    float gain = 0.0f;
    float chorusDepth = 0.0f;

    bool operator==(const EffectFrameInputs&) const = default;
};

// The frames of one run: their inputs, where from frame repeatsFrom on every frame has the inputs
// of the frame before (those are not written; repeatsFrom may even lie before the first frame).
struct RunInputs
{
    const VoiceFrameInputs* voices = nullptr;
    const EffectFrameInputs* effects = nullptr;
    int repeatsFrom = 0;

    int last(int i) const { return i < repeatsFrom ? i : repeatsFrom - 1; }
    const VoiceFrameInputs& voice(int i) const { return voices[last(i)]; }
    const EffectFrameInputs& effect(int i) const { return effects[last(i)]; }
    RunInputs from(int start) const { return {voices + start, effects + start, repeatsFrom - start}; }
};

// One run of frames for a sound to render.
struct SoundRun
{
    // The parameters as they stand at the run's last frame.
    const InstrumentChannel& channel;
    RunInputs inputs;
    int frames = 0;
    // The sounding voices' lanes, in the order their samples are summed.
    const int* lanes = nullptr;
    int voiceCount = 0;
    // Out: for each lane of `lanes`, the frame of the run on which its voice finished, or -1.
    int* finishedAt = nullptr;
    // Only frames firstHeard, firstHeard + heardStep, ... of the output are heard; the others'
    // samples may be left unfinished (the state they leave behind is whole).
    int firstHeard = 0;
    int heardStep = 1;
};

// The instrument's sound: what its voices and effects compute. The channel decides which voice
// plays which note and when (events, allocation, the pedal, the smoothing of parameters) and tells
// the sound; the sound keeps every voice's state in a lane of its own.
class InstrumentSound
{
public:
    virtual ~InstrumentSound() = default;

    // The most frames one render of `voices` voices takes; 1 renders frame by frame.
    virtual int maxRunFrames(int voices) const = 0;
    virtual void setEngineRate(double rate) = 0;
    virtual void startVoice(int lane, const NoteStart& start) = 0;
    // The key is let go: the envelopes enter their release.
    virtual void releaseVoice(int lane) = 0;
    // The voice in lane `from` continues in lane `to`, which was free.
    virtual void moveVoice(int from, int to) = 0;
    // The lane sounds nothing until a voice starts in it again.
    virtual void freeVoice(int lane) = 0;
    // The voices of the run, summed, through the effects into left[] and right[].
    virtual void render(const SoundRun& run, float* left, float* right) = 0;
};
