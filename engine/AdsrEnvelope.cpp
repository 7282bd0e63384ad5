/*
 * Turns a note's times into per-frame segments: start() clamps the caller's parameters, writes
 * them back through the reference it keeps a pointer to, and derives each segment's frame count
 * and step, which step() adds frame by frame; release() turns an active segment into a fall to 0
 * from the present level.
 */
#include "AdsrEnvelope.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float minimumTime = 0.0001f;

int32_t segmentFrames(float timeValue, float rate)
{
    // Truncated toward zero: a time of 0.25 at rate 88200 gives 0.5 * 88200 = 44100 frames.
    return (int32_t)(std::sqrt(timeValue) * rate);
}
} // namespace

AdsrEnvelopeParameters AdsrEnvelope::clamped(AdsrEnvelopeParameters times)
{
    times.attack = std::max(minimumTime, times.attack);
    times.decay = std::max(minimumTime, times.decay);
    if (times.release < minimumTime)
        times.release = minimumTime;
    return times;
}

void AdsrEnvelope::start(AdsrEnvelopeParameters& newParameters, float newRate)
{
    parameters = &newParameters;
    rate = newRate;
    releaseStep = 0.0;

    newParameters = clamped(newParameters);
    attackFrames = segmentFrames(newParameters.attack, rate);
    attackStep = 1.0 / attackFrames;

    decayFrames = segmentFrames(newParameters.decay, rate);
    sustainLevel = std::sqrt(newParameters.sustain);
    decayStep = decayFrames >= 1 ? (1.0f - sustainLevel) * (-1.0 / decayFrames) : -sustainLevel;

    releaseFrames = segmentFrames(newParameters.release, rate);

    level = 0.0f;
    counter = 0;
    state = State::attack;
}

void AdsrEnvelope::release()
{
    if (state != State::attack && state != State::decay && state != State::sustain)
        return;
    state = State::release;
    releaseStep = releaseStepFrom(level, releaseFrames);
    counter = 0;
}
