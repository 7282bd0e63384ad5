#pragma once

#include "AdsrEnvelope.h"
#include "InstrumentSound.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The instrument's sound written plainly, frame by frame, every value computed in full where it
// is used and read from the channel's parameters as each frame begins. It gives the samples the
// plug-in's own sound must give bit for bit; tests and benchmarks measure that one against it.
class ReferenceSound final : public InstrumentSound
{
public:
    ReferenceSound();

    int maxRunFrames(int) const override { return 1; }
    void setEngineRate(double rate) override;
    void startVoice(int lane, const NoteStart& start) override;
    void releaseVoice(int lane) override;
    void moveVoice(int from, int to) override { voices[(size_t)to] = voices[(size_t)from]; }
    void freeVoice(int) override {}
    void render(const SoundRun& run, float* left, float* right) override;

    // One oscillator sample at a phase in [0, 1): a sine squeezed into the first `width` of the
    // period (holding just below a full cycle after it), blended towards its square by `morph`.
    static float shapedOscillator(double phase, float width, float morph);
    // The voice filter's cutoff in Hz for the sounding frequency f, limited to 60..15000.
    static float filterCutoff(double f, float cutoffPosition, float filterVelocityFactor);
    // The voice filter's damping, never below 0.04 (in single precision).
    static double filterDamping(float resonance, float filterVelocityFactor);

    // A resonant two-pole low-pass filter (bilinear form), coefficients and state in double.
    struct LowPass
    {
        double rate = 88200.0;
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

        void setCutoffAndDamping(double cutoff, double damping);
        float process(float x);
    };

private:
    struct Voice
    {
        double carrierPhase = 0.0;
        double modulatorPhase = 0.0;
        double wobblePhase = 0.0;
        double vibratoPhase = 0.0;
        float frequency = 440.0f;
        AdsrEnvelopeParameters ampParameters;
        AdsrEnvelopeParameters modParameters;
        AdsrEnvelope ampEnvelope;
        AdsrEnvelope modEnvelope;
        float feedbackVelocityFactor = 1.0f;
        float filterVelocityFactor = 1.0f;
        float volumeVelocityFactor = 0.7f;
        LowPass filter;
    };

    struct DelayLine
    {
        std::vector<float> buffer;
        int32_t length = 1;
        int32_t refill = 0;
        float gain = 1.0f;
        float feedback = 0.0f;
        uint64_t position = 1;

        void setLength(int32_t newLength);
        float process(float input);
    };

    struct ChorusLine
    {
        std::vector<float> buffer;
        int32_t length = 200000;
        int32_t depthFrames = 0;
        int32_t writePosition = 0;
        int32_t readPosition = 0;
        float rate = 88200.0f;
        double lfoRate = (double)1.2f;
        double lfoPhase = 0.0;

        void setRate(double engineRate);
        void setDepth(float depth);
        float process(float input);
    };

    // One frame of a voice into out[]; true when the voice has finished.
    bool renderVoice(Voice& voice, const InstrumentChannel& channel, float* out) const;
    void renderEffects(const InstrumentChannel& channel, float* frame);

    double rate = 88200.0;
    std::array<Voice, 24> voices{};
    std::array<DelayLine, 2> delay;
    std::array<LowPass, 2> delayInputA;
    std::array<LowPass, 2> delayInputB;
    std::array<ChorusLine, 2> chorus;
};
