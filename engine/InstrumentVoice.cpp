/*
 * Bridges a channel voice to the channel's sound. The voice stores its frequency and velocity as
 * voice parameters 0 and 1. On startNote it gets a lane from the channel if it has none yet, reads
 * the channel's parameter targets into a NoteStart and hands that to the sound for its lane. On
 * stopNote it clears its key flag and asks the sound to release the same lane.
 */
#include "InstrumentVoice.h"

#include "EnvelopeTimes.h"
#include "InstrumentChannel.h"
#include "InstrumentParameters.h"

InstrumentVoice::InstrumentVoice(int voiceLane)
    : lane(voiceLane)
{
}

InstrumentChannel& InstrumentVoice::owner() const
{
    return *static_cast<InstrumentChannel*>(getChannel());
}

// Only indices 0 (frequency) and 1 (velocity) are stored; any other index is ignored here and
// reads back as 0 in getVoiceParameter.
void InstrumentVoice::setVoiceParameter(int index, float value)
{
    if (index == 0)
        frequency = value;
    else if (index == 1)
        velocity = value;
}

float InstrumentVoice::getVoiceParameter(int index) const
{
    if (index == 0)
        return frequency;
    if (index == 1)
        return velocity;
    return 0.0f;
}

bool InstrumentVoice::isSustainPedalDown() const
{
    return getChannel()->getSustainPedal() >= 0.5f;
}

// Reads targetPlain values, which are where ramps end, so a note starts with its settings as they
// will settle, not midway through a ramp.
NoteStart InstrumentVoice::noteStart(const InstrumentChannel& instrument, float noteFrequency, float v)
{
    using namespace ParameterIndex;
    const auto target = [&instrument](int index) { return instrument.getParameterTarget(index); };
    NoteStart start;
    start.frequency = noteFrequency;

    const float attackValue = target(adsrAttack);
    const float decayValue = target(adsrDecay);
    const float sustainValue = target(adsrSustain);
    const float releaseValue = target(adsrRelease);
    float attack = EnvelopeTimes::attackOrDecayTimeValue(attackValue);
    const float release = EnvelopeTimes::releaseTimeValue(releaseValue);
    // Cubing the sustain setting makes low settings quieter: a setting of 0.5 gives 0.125.
    const float sustain = sustainValue * sustainValue * sustainValue;
    const float decay = EnvelopeTimes::attackOrDecayTimeValue(decayValue);
    // With velocity scaling of the attack, the attack time is multiplied by (1 - v)^3. At v = 0.5
    // it is an eighth of the setting, and at v = 1 it drops to the 0.000001 floor.
    if (target(attackVelMod) > 0.5f)
        attack = (1.0f - v) * (1.0f - v) * (1.0f - v) * attack + 0.000001f;

    // The amplitude envelope is sized at the channel's nominal rate, the modulation envelope at
    // the engine's own rate; the two differ when the host does not run at 44100 Hz. The
    // modulation envelope scales the amplitude's times as the envelope clamps them.
    start.ampParameters = AdsrEnvelope::clamped({attack, decay, sustain + 0.000001f, release});
    start.ampRate = (float)instrument.getNominalRate();
    const auto& amp = start.ampParameters;
    // The modulation envelope's stages are the clamped amplitude stages multiplied by the
    // modAttack/modDecay/modSustain/modRelease targets.
    start.modParameters = {amp.attack * target(modAttack), amp.decay * target(modDecay),
                           amp.sustain * target(modSustain), amp.release * target(modRelease)};
    start.modRate = (float)instrument.getEngineRate();

    // Worked example at v = 0.5, so v² = 0.25: the filter factor is 0.25 * 0.8 + 0.2 = 0.4 and the
    // volume factor is 0.25 * 0.7 + 0.3 = 0.475. With volume velocity scaling off, the volume
    // factor is 0.7, the same as full velocity with it on.
    const float velocitySquared = v * v;
    start.feedbackVelocityFactor = target(feedbackVelMod) > 0.5f ? velocitySquared : 1.0f;
    start.filterVelocityFactor = target(highCutVelMod) > 0.5f ? velocitySquared * 0.8f + 0.2f : 1.0f;
    start.volumeVelocityFactor = target(volumeVelMod) > 0.5f ? velocitySquared * 0.7f + 0.3f : 0.7f;
    return start;
}

void InstrumentVoice::startNote()
{
    keyDown = true;
    auto& instrument = owner();
    // A stolen voice keeps its lane.
    if (lane < 0)
        lane = instrument.takeLane(*this);
    instrument.getSound().startVoice(lane, noteStart(instrument, frequency, velocity));
}

void InstrumentVoice::stopNote()
{
    // Clearing the key flag first makes the voice count as releasing, which the channel's stealing
    // and pedal logic rely on.
    keyDown = false;
    owner().getSound().releaseVoice(lane);
}
