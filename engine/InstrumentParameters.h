#pragma once

#include "SynthParameters.h"

#include <array>
#include <string_view>

// The instrument's 31 parameters. The index is the contract shared by the host parameter list,
// the engine's parameter table, preset payloads and the host state, so the order never changes.
namespace ParameterIndex
{
enum : int
{
    mainVolume = 0,
    attackVelMod,
    highCutVelMod,
    volumeVelMod,
    feedbackVelMod,
    adsrAttack,
    adsrDecay,
    adsrSustain,
    adsrRelease,
    osc1Morph,
    osc1Width,
    osc2Morph,
    osc2Width,
    modAttack,
    modDecay,
    modSustain,
    modRelease,
    modFeedback,
    modFreqMult,
    wobbleSpeed,
    wobbleDepth,
    highcutFreq,
    highcutReso,
    chorus,
    delayTempo,
    delayFeedback,
    delayLowpass,
    delayHighpass,
    delayMix,
    delayLength,
    delaySyncToHost,
};
} // namespace ParameterIndex

constexpr int instrumentParameterCount = 31;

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

struct InstrumentParameterDescriptor
{
    int index;
    const char* id;   // host parameter ID and engine parameter name
    const char* name; // host display name
    float min;
    float max;
    float defaultValue; // normalised
    SynthBase::Curve curve;
    int controller; // bound MIDI controller number
    // What the editor shows. unit names the unit of the plain value (min..max); the text rules
    // choose their own scale from it (ms or s, Hz or kHz). decimals is read by the frequency and
    // plain-number rules; the others fix their own precision.
    const char* unit;
    int decimals;
    ValueTextRule textRule;
};

// Parameter 0 answers controller 7 (channel volume); parameter i > 0 answers controller 18 + i.
// One row per parameter reads best as a table.
// clang-format off
inline constexpr std::array<InstrumentParameterDescriptor, instrumentParameterCount> instrumentParameters = []
{
    namespace P = ParameterIndex;
    using R = ValueTextRule;
    constexpr auto linear = SynthBase::Curve::linear;
    return std::array<InstrumentParameterDescriptor, instrumentParameterCount>{{
        // index, ID, name, min, max, default, curve, CC, unit, decimals, text rule
        {P::mainVolume, "Main Volume", "Volume", 0.0f, 1.0f, 0.7f, linear, 7, "%", 0, R::percent},
        {P::attackVelMod, "Attack vel mod", "ADSR Attack Vel Mod", 0.0f, 1.0f, 1.0f, linear, 19, "", 0, R::plainNumber},
        {P::highCutVelMod, "High cut vel mod", "LPF Vel Mod", 0.0f, 1.0f, 1.0f, linear, 20, "", 0, R::plainNumber},
        {P::volumeVelMod, "Volume vel mod", "Volume Vel Mod", 0.0f, 1.0f, 1.0f, linear, 21, "", 0, R::plainNumber},
        {P::feedbackVelMod, "Feedback vel mod", "Feedback Vel Mod", 0.0f, 1.0f, 1.0f, linear, 22, "", 0, R::plainNumber},
        {P::adsrAttack, "ADSR Attack", "ADSR Attack", 0.0001f, 1.0f, 0.01f, linear, 23, "s", 2, R::envelope},
        {P::adsrDecay, "ADSR Decay", "ADSR Decay", 0.0001f, 1.0f, 0.1f, linear, 24, "s", 2, R::envelope},
        {P::adsrSustain, "ADSR Sustain", "ADSR Sustain", 0.0f, 1.0f, 0.7f, linear, 25, "%", 0, R::envelope},
        {P::adsrRelease, "ADSR Release", "ADSR Release", 0.001f, 1.0f, 0.3f, linear, 26, "s", 2, R::envelope},
        {P::osc1Morph, "Osc 1 Morph", "Carrier Morph", 0.0f, 0.75f, 0.0f, linear, 27, "%", 0, R::padPosition},
        {P::osc1Width, "Osc 1 Width", "Carrier PWM", 0.0f, 0.9f, 0.0f, linear, 28, "%", 0, R::padPosition},
        {P::osc2Morph, "Osc 2 Morph", "Modulator Morph", 0.0f, 0.75f, 0.0f, linear, 29, "%", 0, R::padPosition},
        {P::osc2Width, "Osc 2 Width", "Modulator PWM", 0.0f, 0.9f, 0.0f, linear, 30, "%", 0, R::padPosition},
        {P::modAttack, "Mod Attack", "Mod Attack", 0.01f, 1.99f, 0.5f, linear, 31, "s", 2, R::time},
        {P::modDecay, "Mod Decay", "Mod Decay", 0.01f, 1.99f, 0.5f, linear, 32, "s", 2, R::time},
        {P::modSustain, "Mod Sustain", "Mod Sustain", 0.01f, 1.99f, 0.5f, linear, 33, "%", 0, R::percent},
        {P::modRelease, "Mod Release", "Mod Release", 0.01f, 1.99f, 0.5f, linear, 34, "s", 2, R::time},
        {P::modFeedback, "Mod Feedback", "Mod Feedback", 0.0f, 10.0f, 0.2f, linear, 35, "%", 0, R::percent},
        {P::modFreqMult, "Mod Freq Mult", "Mod Freq Mult", 0.0f, 5.0f, 0.25f, linear, 36, "", 0, R::plainNumber},
        {P::wobbleSpeed, "Wobble Speed", "Wobble Speed", 0.0f, 30.0f, 0.5f, linear, 37, "Hz", 0, R::wobbleSpeed},
        {P::wobbleDepth, "Wobble Depth", "Wobble Depth", 0.0f, 0.1f, 0.5f, linear, 38, "%", 0, R::percent},
        {P::highcutFreq, "Highcut Freq", "LPF Freq", 0.0f, 1.0f, 0.9f, linear, 39, "Hz", 2, R::frequency},
        {P::highcutReso, "Highcut Reso", "LPF Reso", 0.03f, 3.0f, 0.1f, linear, 40, "%", 2, R::percent},
        {P::chorus, "Chorus", "Chorus", 0.0f, 1.0f, 0.1f, linear, 41, "%", 0, R::percent},
        {P::delayTempo, "Delay Tempo", "Delay BPM", 60.0f, 240.0f, 0.333f, linear, 42, "", 0, R::plainNumber},
        {P::delayFeedback, "Delay Feedback", "Delay Feedback", 0.0f, 0.9f, 0.4f, linear, 43, "%", 0, R::percent},
        {P::delayLowpass, "Delay Lowpass Filter", "Delay LPF", 0.0f, 1.0f, 0.2f, linear, 44, "Hz", 0, R::frequency},
        {P::delayHighpass, "Delay Highpass Filter", "Delay HPF", 0.0f, 1.0f, 0.8f, linear, 45, "Hz", 0, R::frequency},
        {P::delayMix, "Delay Mix", "Delay Mix", 0.0f, 1.0f, 0.4f, linear, 46, "%", 0, R::percent},
        {P::delayLength, "Delay Length", "Delay Length", 0.0f, 5.0f, 0.6f, linear, 47, "", 0, R::plainNumber},
        {P::delaySyncToHost, "Delay Sync to Host", "Delay Sync", 0.0f, 1.0f, 0.0f, linear, 48, "", 0, R::plainNumber},
    }};
}();
// clang-format on

// Every row sits at the position its index names, so the enum and the table cannot drift apart.
constexpr bool instrumentParameterRowsInIndexOrder()
{
    for (int i = 0; i < instrumentParameterCount; ++i)
        if (instrumentParameters[(size_t)i].index != i)
            return false;
    return true;
}
static_assert(instrumentParameterRowsInIndexOrder());
static_assert(ParameterIndex::delaySyncToHost + 1 == instrumentParameterCount);
static_assert(std::string_view{instrumentParameters[ParameterIndex::delayMix].id} == "Delay Mix");
static_assert(std::string_view{instrumentParameters[ParameterIndex::mainVolume].id} == "Main Volume");
