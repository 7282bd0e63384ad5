#pragma once

#include "InstrumentParameters.h"

#include <array>

// How each parameter is shown: the rules the editor's readouts (ValueReadouts) and the hosts'
// texts and ports (ParameterText) follow, one row per parameter by its index.

// How the editor turns a parameter's value into the text it shows while the control is dragged.
enum class ValueTextRule
{
    percent,     // the normalised value as a percentage
    plainNumber, // the plain value with the row's decimals (none: rounded half to even)
    time,        // the plain value in seconds, or milliseconds below one second
    frequency,   // max(20, plain² · 20000) in Hz or kHz with the row's decimals
    wobbleSpeed, // the normalised value × 5 as a frequency with two decimals
    envelope,    // the four amplitude envelope values in one line
    padPosition, // an XY pad's two values, horizontal first
};

// Where a host's text differs from the editor's readout: the readout shows the envelope and the
// pads as a whole, a host one value at a time.
enum class HostTextRule
{
    readout,         // the readout's own text
    onOff,           // a switch
    envelopeCube,    // attack and decay: the envelope's seconds
    envelopeRelease, // the release's seconds
    ownPercent,      // one of a pad's values, or the sustain
    ratio,           // the modulator ratio the value selects
    beatsPerMinute,  // the delay's own tempo, with its unit
    noteValue,       // the delay length the value selects
};

struct ParameterDisplay
{
    int index;
    // The unit of the value a host's port carries ("%", "s", "Hz", "BPM"), or none for switches
    // and choices. The readouts choose their own scale (ms or s, Hz or kHz).
    const char* unit;
    // Read by the frequency and plain-number rules; the others fix their own precision.
    int decimals;
    ValueTextRule readout;
    HostTextRule host;
};

// clang-format off
inline constexpr std::array<ParameterDisplay, instrumentParameterCount> parameterDisplays = []
{
    namespace P = ParameterIndex;
    using R = ValueTextRule;
    using H = HostTextRule;
    return std::array<ParameterDisplay, instrumentParameterCount>{{
        // index, unit, decimals, readout, host text
        {P::mainVolume, "%", 0, R::percent, H::readout},
        {P::attackVelMod, "", 0, R::plainNumber, H::onOff},
        {P::highCutVelMod, "", 0, R::plainNumber, H::onOff},
        {P::volumeVelMod, "", 0, R::plainNumber, H::onOff},
        {P::feedbackVelMod, "", 0, R::plainNumber, H::onOff},
        {P::adsrAttack, "s", 2, R::envelope, H::envelopeCube},
        {P::adsrDecay, "s", 2, R::envelope, H::envelopeCube},
        {P::adsrSustain, "%", 0, R::envelope, H::ownPercent},
        {P::adsrRelease, "s", 2, R::envelope, H::envelopeRelease},
        {P::osc1Morph, "%", 0, R::padPosition, H::ownPercent},
        {P::osc1Width, "%", 0, R::padPosition, H::ownPercent},
        {P::osc2Morph, "%", 0, R::padPosition, H::ownPercent},
        {P::osc2Width, "%", 0, R::padPosition, H::ownPercent},
        {P::modAttack, "s", 2, R::time, H::readout},
        {P::modDecay, "s", 2, R::time, H::readout},
        {P::modSustain, "%", 0, R::percent, H::readout},
        {P::modRelease, "s", 2, R::time, H::readout},
        {P::modFeedback, "%", 0, R::percent, H::readout},
        {P::modFreqMult, "", 0, R::plainNumber, H::ratio},
        {P::wobbleSpeed, "Hz", 0, R::wobbleSpeed, H::readout},
        {P::wobbleDepth, "%", 0, R::percent, H::readout},
        {P::highcutFreq, "Hz", 2, R::frequency, H::readout},
        {P::highcutReso, "%", 2, R::percent, H::readout},
        {P::chorus, "%", 0, R::percent, H::readout},
        {P::delayTempo, "BPM", 0, R::plainNumber, H::beatsPerMinute},
        {P::delayFeedback, "%", 0, R::percent, H::readout},
        {P::delayLowpass, "Hz", 0, R::frequency, H::readout},
        {P::delayHighpass, "Hz", 0, R::frequency, H::readout},
        {P::delayMix, "%", 0, R::percent, H::readout},
        {P::delayLength, "", 0, R::plainNumber, H::noteValue},
        {P::delaySyncToHost, "", 0, R::plainNumber, H::onOff},
    }};
}();
// clang-format on

static_assert(rowsInIndexOrder(parameterDisplays));

// The row of parameter index; only for indices of the parameter list.
inline const ParameterDisplay& displayOf(int index)
{
    return parameterDisplays[(size_t)index];
}
