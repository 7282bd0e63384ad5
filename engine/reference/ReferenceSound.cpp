/*
 * Renders the instrument one frame per call. Each sounding voice goes through renderVoice:
 * vibrato, a modulator that shifts the carrier's phase, two envelopes, a low-pass filter and a
 * stereo spread by the wobble. The voices' sum then passes through renderEffects: a band-filtered
 * delay, a chorus per side and the main gain. Every parameter is read from the channel as the
 * frame is made. Voice state lives in `voices`, indexed by lane; startVoice resets a lane and
 * releaseVoice releases its two envelopes.
 */
#include "ReferenceSound.h"

#include "AngleWrap.h"
#include "InstrumentChannel.h"
#include "InstrumentParameters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double tableIndexPerRadian = 10185.916357881302; // 64000 / 2pi
// The size given to every delay buffer; DelayLine::setLength clamps lengths to it.
constexpr int delayCapacityFrames = 2 * 2 * 192000;

// The index is rounded to float and then truncated, so a nonnegative angle picks the entry at or
// below it; every caller here wraps the angle with fmod into [0, twoPiFloat) first.
float sineAt(const float* table, float angle)
{
    return table[(int)(float)(angle * tableIndexPerRadian)];
}
} // namespace

float ReferenceSound::shapedOscillator(double phase, float width, float morph)
{
    const double q = std::min(0.9999, phase / width);
    const float s = std::sin((float)(twoPi * q));
    const float square = s > 0.0f ? 1.0f : -1.0f;
    return (square - s) * morph + s;
}

// position² blends from f (position 0) to 20000 Hz (position 1); for example f = 440 and position
// 0.5 give 19560 * 0.25 + 440 = 5330 Hz at factor 1. The product is rounded to float before the
// clamp.
float ReferenceSound::filterCutoff(double f, float cutoffPosition, float factor)
{
    const double position = cutoffPosition;
    const auto cutoff = (float)(factor * ((20000.0 - f) * (position * position) + f));
    return std::max(std::min(cutoff, 15000.0f), 60.0f);
}

double ReferenceSound::filterDamping(float resonance, float factor)
{
    const double damping = (3.0f - resonance) * factor;
    return damping < 0.04 ? (double)0.04f : damping;
}

void ReferenceSound::LowPass::setCutoffAndDamping(double cutoff, double damping)
{
    // Holding the cutoff at 0.49 of the rate keeps the tangent's argument below pi/2, so k stays
    // positive.
    cutoff = std::min(cutoff, rate * 0.49);
    const double k = 1.0 / std::tan(std::numbers::pi * cutoff / rate);
    const double a = damping * k;
    const double b = k * k;
    const double n = 1.0 / (a + 1.0 + b);
    b0 = n;
    b1 = 2.0 * n;
    b2 = n;
    a1 = 2.0 * (1.0 - b) * n;
    a2 = ((1.0 - a) + b) * n;
}

float ReferenceSound::LowPass::process(float x)
{
    const double input = x;
    // The terms are summed in the same order as LowPass::Sum in the vector filter. y1 keeps the
    // float-rounded output, not the double sum.
    const auto y = (float)(b1 * x1 + b0 * input + b2 * x2 - a1 * y1 - a2 * y2);
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = y;
    return y;
}

void ReferenceSound::DelayLine::setLength(int32_t newLength)
{
    // A changed length sets refill to the new length, so the next `length` calls refill the buffer
    // rather than echo old content; an unchanged length leaves everything as it is.
    newLength = std::clamp(newLength, (int32_t)1, (int32_t)buffer.size());
    if (newLength == length)
        return;
    refill = newLength;
    length = newLength;
}

// While refilling, the input overwrites the buffer without feedback and the output is silent. The
// first 499 writes are ramped in from 1/500 to 499/500. When refill reaches 0 the gain drops to 0
// and then climbs 0.002 a frame, about 500 frames back to 1. The read takes the slot after the one
// just written, the oldest, so the echo comes `length` frames late.
float ReferenceSound::DelayLine::process(float input)
{
    position = (position + 1) % (uint64_t)length;
    if (refill > 0)
    {
        const int32_t r = refill;
        refill = r - 1;
        if (refill == 0)
            gain = 0.0f;
        const float ramp = r > length - 499 ? (float)(length - refill) / 500.0f : 1.0f;
        buffer[(size_t)position] = ramp * input;
        return 0.0f;
    }
    if (gain < 1.0f)
        gain += 0.002f;
    buffer[(size_t)position] = buffer[(size_t)position] * feedback + input;
    return buffer[(size_t)((position + 1) % (uint64_t)length)] * gain;
}

void ReferenceSound::ChorusLine::setRate(double engineRate)
{
    rate = (float)engineRate;
    // Half a millisecond of depth: at 88200 Hz, (int)44.1 = 44 frames, so the read position starts
    // at 199956.
    depthFrames = (int32_t)(0.001 * rate * 0.5);
    writePosition = 0;
    readPosition = length - depthFrames;
}

void ReferenceSound::ChorusLine::setDepth(float depth)
{
    // renderEffects passes normalised chorus * 0.002, so at most 88 frames at 88200 Hz. The read
    // position is re-placed depthFrames behind the write position on every call.
    depthFrames = (int32_t)(rate * depth * 0.5);
    readPosition = (writePosition - depthFrames + length) % length;
}

float ReferenceSound::ChorusLine::process(float input)
{
    readPosition = (readPosition + 1) % length;
    writePosition = (writePosition + 1) % length;
    buffer[(size_t)writePosition] = input;
    const float m = std::sin((float)lfoPhase);
    // Adding length keeps p positive when the sine is negative, before it is taken modulo length.
    // frac then blends slot j with slot j + 1 linearly.
    const float p = (float)length + (float)depthFrames * m + (float)readPosition;
    // The phase is advanced after it is used and wrapped in float.
    lfoPhase = std::fmod((float)(lfoRate / rate * twoPi + lfoPhase), twoPiFloat);
    const auto frac = (float)(p - std::floor((double)p));
    const int32_t j = (int32_t)p % length;
    return frac * buffer[(size_t)((j + 1) % length)] + (1.0f - frac) * buffer[(size_t)j];
}

ReferenceSound::ReferenceSound()
{
    for (auto& line : delay)
        line.buffer.assign((size_t)delayCapacityFrames, 0.0f);
    for (auto& line : chorus)
        line.buffer.assign((size_t)line.length, 0.0f);
    // Starting the second chorus half a cycle later makes the two sides' delays move in opposite
    // directions.
    chorus[1].lfoPhase = std::numbers::pi;
    setEngineRate(88200.0);
}

void ReferenceSound::setEngineRate(double engineRate)
{
    rate = engineRate;
    for (auto& voice : voices)
        voice.filter.rate = (float)engineRate;
    for (auto& line : chorus)
        line.setRate(engineRate);
    for (size_t side = 0; side < 2; ++side)
    {
        // delayInputA is reset entirely, clearing its state and coefficients. delayInputB keeps
        // its state and takes the rate rounded to float.
        delayInputA[side] = {};
        delayInputA[side].rate = engineRate;
        delayInputB[side].rate = (float)engineRate;
    }
}

void ReferenceSound::startVoice(int lane, const NoteStart& start)
{
    auto& voice = voices[(size_t)lane];
    voice.wobblePhase = 0.0;
    voice.vibratoPhase = 0.0;
    voice.frequency = start.frequency;
    voice.ampParameters = start.ampParameters;
    voice.ampEnvelope.start(voice.ampParameters, start.ampRate);
    voice.modParameters = start.modParameters;
    voice.modEnvelope.start(voice.modParameters, start.modRate);
    voice.carrierPhase = 0.0;
    voice.modulatorPhase = 0.0;
    // Only the filter's state is cleared: renderVoice sets its coefficients again on every frame.
    voice.filter.x1 = voice.filter.x2 = voice.filter.y1 = voice.filter.y2 = 0.0;
    voice.feedbackVelocityFactor = start.feedbackVelocityFactor;
    voice.filterVelocityFactor = start.filterVelocityFactor;
    voice.volumeVelocityFactor = start.volumeVelocityFactor;
}

void ReferenceSound::releaseVoice(int lane)
{
    auto& voice = voices[(size_t)lane];
    voice.ampEnvelope.release();
    voice.modEnvelope.release();
}

void ReferenceSound::render(const SoundRun& run, float* left, float* right)
{
    float frame[2] = {0.0f, 0.0f};
    for (int k = 0; k < run.voiceCount; ++k)
    {
        const int lane = run.lanes[k];
        float out[2] = {0.0f, 0.0f};
        const bool finished = renderVoice(voices[(size_t)lane], run.channel, out);
        frame[0] += out[0];
        frame[1] += out[1];
        // 0 marks a voice that finished on this frame and -1 one still sounding.
        run.finishedAt[lane] = finished ? 0 : -1;
    }
    renderEffects(run.channel, frame);
    left[0] = frame[0];
    right[0] = frame[1];
}

bool ReferenceSound::renderVoice(Voice& voice, const InstrumentChannel& channel, float* out) const
{
    using namespace ParameterIndex;
    const auto current = [&channel](int index) { return channel.getParameterCurrent(index); };
    const float* table = channel.getSineTable();
    const double inverseRate = 1.0 / rate;

    // The wobble phase grows by speed / rate a frame and is wrapped only where its angle is taken.
    const double w = current(wobbleSpeed) * inverseRate;
    voice.wobblePhase += w;
    voice.vibratoPhase += 16.0 * inverseRate;

    const float carrierMorph = current(osc1Morph);
    const float carrierWidth = std::max(0.001f, 1.0f - current(osc1Width));
    const float modulatorMorph = current(osc2Morph);
    const float modulatorWidth = std::max(0.001f, 1.0f - current(osc2Width));

    const double bend = channel.getPitchBend();
    // The bend spans two semitones each way: bend 0.5 gives exp2(1/12) ≈ 1.0595 times the voice's
    // frequency.
    const float f0 = std::exp2((float)(2.0 * bend / 12.0)) * voice.frequency;
    const double wheel = channel.getModWheel();
    const float vibratoAngle = std::fmod((float)((2.0 * w + 2.0) * voice.vibratoPhase), twoPiFloat);
    // The vibrato moves the pitch by up to wheel * 5% of the voice's frequency.
    const double f = f0 + voice.frequency * sineAt(table, vibratoAngle) * wheel * 0.05;

    voice.modulatorPhase += InstrumentVoice::modulatorRatio(current(modFreqMult)) * f / rate;
    while (voice.modulatorPhase >= 1.0)
        voice.modulatorPhase -= 1.0;
    const float modOut = shapedOscillator(voice.modulatorPhase, modulatorWidth, modulatorMorph);

    const float depth = current(wobbleDepth);
    const float modLevel = voice.modEnvelope.step();
    const float wobbleAngle = std::fmod((float)voice.wobblePhase, twoPiFloat);
    // The wobble scales the modulation between 1 - depth and 1 + depth. shift is in carrier cycles
    // and may be of either sign; the loops below wrap the shifted phase into [0, 1).
    const float amount = (sineAt(table, wobbleAngle) * depth + 1.0f) * modLevel * modOut;
    const float shift = current(modFeedback) * voice.feedbackVelocityFactor * amount;

    voice.carrierPhase += f / rate;
    while (voice.carrierPhase >= 1.0)
        voice.carrierPhase -= 1.0;
    double phase = shift + voice.carrierPhase;
    while (phase < 0.0)
        phase += 1.0;
    while (phase >= 1.0)
        phase -= 1.0;
    const float carrierOut = shapedOscillator(phase, carrierWidth, carrierMorph);

    const float ampLevel = voice.ampEnvelope.step();
    const float x = carrierOut * ampLevel * voice.volumeVelocityFactor;

    // The coefficients are made again each frame from f, which includes bend and vibrato, so the
    // cutoff follows the sounding pitch.
    voice.filter.setCutoffAndDamping(filterCutoff(f, current(highcutFreq), voice.filterVelocityFactor),
                                     filterDamping(current(highcutReso), voice.filterVelocityFactor));
    const float y = voice.filter.process(x);

    // The right side reads the wobble half a cycle later, so it swells as the left side dips.
    const float rightAngle = std::fmod((float)(voice.wobblePhase + std::numbers::pi), twoPiFloat);
    out[0] = (sineAt(table, wobbleAngle) * depth * 4.0f + 1.0f) * y;
    out[1] = (depth * sineAt(table, rightAngle) * 4.0f + 1.0f) * y;

    // A voice counts as finished when its amplitude reaches 0 or its envelope is idle.
    return ampLevel == 0.0f || voice.ampEnvelope.getState() == AdsrEnvelope::State::idle;
}

void ReferenceSound::renderEffects(const InstrumentChannel& channel, float* frame)
{
    using namespace ParameterIndex;
    const auto target = [&channel](int index) { return channel.getParameterTarget(index); };
    const auto current = [&channel](int index) { return channel.getParameterCurrent(index); };
    const auto normalised = [&channel](int index) { return channel.getParameterNormalised(index); };

    const double hostTempo = channel.getHostTempo();
    // The host tempo is used only when it is nonzero and sync is on (at least 0.5).
    const double bpm =
        hostTempo != 0.0 && target(delaySyncToHost) >= 0.5f ? hostTempo : (double)target(delayTempo);
    const int noteIndex = std::clamp((int)std::round(target(delayLength)), 0, 5);
    // For example, a note value of 1 at 120 bpm and 88200 Hz gives 1 * 0.5 * 88200 * 0.5 = 22050
    // frames.
    const auto length =
        (int32_t)(InstrumentChannel::delayNoteValues[(size_t)noteIndex] * (60.0 / bpm) * rate * 0.5);

    const float lowCorner = current(delayLowpass);
    const float highCorner = current(delayHighpass);
    double cutoffA = lowCorner * lowCorner * 20000.0f;
    cutoffA = std::min(std::max(cutoffA, 20.0), 20000.0);
    double cutoffB = highCorner * highCorner * 20000.0f;
    cutoffB = std::max(std::min(cutoffB, 15000.0), 60.0);
    for (size_t side = 0; side < 2; ++side)
    {
        auto& line = delay[side];
        line.feedback = current(delayFeedback);
        line.setLength(length);
        delayInputA[side].setCutoffAndDamping(cutoffA, 1.0);
        delayInputB[side].setCutoffAndDamping(cutoffB, 1.0);
        const float x = frame[side];
        // The delay's input is the first filter's output minus its input, then low-passed again by
        // the second; both filters take their coefficients anew each frame at damping 1.
        const float v = delayInputB[side].process(delayInputA[side].process(x) - x);
        frame[side] = x + line.process(v) * current(delayMix);
    }

    // The main volume's normalised value is scaled to at most 0.4 and applied after the chorus.
    const auto gain = (float)(normalised(mainVolume) * 0.4);
    const auto chorusDepth = (float)(normalised(ParameterIndex::chorus) * 0.002);
    for (auto& line : chorus)
        line.setDepth(chorusDepth);
    const float left = chorus[0].process(frame[0]);
    const float right = chorus[1].process(frame[1]);
    frame[0] = gain * left;
    frame[1] = right * gain;
}
