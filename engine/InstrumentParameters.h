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
};

// Parameter 0 answers controller 7 (channel volume); parameter i > 0 answers controller 18 + i.
// One row per parameter reads best as a table.
// clang-format off
inline constexpr std::array<InstrumentParameterDescriptor, instrumentParameterCount> instrumentParameters = []
{
    namespace P = ParameterIndex;
    constexpr auto linear = SynthBase::Curve::linear;
    return std::array<InstrumentParameterDescriptor, instrumentParameterCount>{{
        // index, ID, name, min, max, default, curve, CC
        {P::mainVolume, "Main Volume", "Volume", 0.0f, 1.0f, 0.7f, linear, 7},
        {P::attackVelMod, "Attack vel mod", "ADSR Attack Vel Mod", 0.0f, 1.0f, 1.0f, linear, 19},
        {P::highCutVelMod, "High cut vel mod", "LPF Vel Mod", 0.0f, 1.0f, 1.0f, linear, 20},
        {P::volumeVelMod, "Volume vel mod", "Volume Vel Mod", 0.0f, 1.0f, 1.0f, linear, 21},
        {P::feedbackVelMod, "Feedback vel mod", "Feedback Vel Mod", 0.0f, 1.0f, 1.0f, linear, 22},
        {P::adsrAttack, "ADSR Attack", "ADSR Attack", 0.0001f, 1.0f, 0.01f, linear, 23},
        {P::adsrDecay, "ADSR Decay", "ADSR Decay", 0.0001f, 1.0f, 0.1f, linear, 24},
        {P::adsrSustain, "ADSR Sustain", "ADSR Sustain", 0.0f, 1.0f, 0.7f, linear, 25},
        {P::adsrRelease, "ADSR Release", "ADSR Release", 0.001f, 1.0f, 0.3f, linear, 26},
        {P::osc1Morph, "Osc 1 Morph", "Carrier Morph", 0.0f, 0.75f, 0.0f, linear, 27},
        {P::osc1Width, "Osc 1 Width", "Carrier PWM", 0.0f, 0.9f, 0.0f, linear, 28},
        {P::osc2Morph, "Osc 2 Morph", "Modulator Morph", 0.0f, 0.75f, 0.0f, linear, 29},
        {P::osc2Width, "Osc 2 Width", "Modulator PWM", 0.0f, 0.9f, 0.0f, linear, 30},
        {P::modAttack, "Mod Attack", "Mod Attack", 0.01f, 1.99f, 0.5f, linear, 31},
        {P::modDecay, "Mod Decay", "Mod Decay", 0.01f, 1.99f, 0.5f, linear, 32},
        {P::modSustain, "Mod Sustain", "Mod Sustain", 0.01f, 1.99f, 0.5f, linear, 33},
        {P::modRelease, "Mod Release", "Mod Release", 0.01f, 1.99f, 0.5f, linear, 34},
        {P::modFeedback, "Mod Feedback", "Mod Feedback", 0.0f, 10.0f, 0.2f, linear, 35},
        {P::modFreqMult, "Mod Freq Mult", "Mod Freq Mult", 0.0f, 5.0f, 0.25f, linear, 36},
        {P::wobbleSpeed, "Wobble Speed", "Wobble Speed", 0.0f, 30.0f, 0.5f, linear, 37},
        {P::wobbleDepth, "Wobble Depth", "Wobble Depth", 0.0f, 0.1f, 0.5f, linear, 38},
        {P::highcutFreq, "Highcut Freq", "LPF Freq", 0.0f, 1.0f, 0.9f, linear, 39},
        {P::highcutReso, "Highcut Reso", "LPF Reso", 0.03f, 3.0f, 0.1f, linear, 40},
        {P::chorus, "Chorus", "Chorus", 0.0f, 1.0f, 0.1f, linear, 41},
        {P::delayTempo, "Delay Tempo", "Delay BPM", 60.0f, 240.0f, 0.333f, linear, 42},
        {P::delayFeedback, "Delay Feedback", "Delay Feedback", 0.0f, 0.9f, 0.4f, linear, 43},
        {P::delayLowpass, "Delay Lowpass Filter", "Delay LPF", 0.0f, 1.0f, 0.2f, linear, 44},
        {P::delayHighpass, "Delay Highpass Filter", "Delay HPF", 0.0f, 1.0f, 0.8f, linear, 45},
        {P::delayMix, "Delay Mix", "Delay Mix", 0.0f, 1.0f, 0.4f, linear, 46},
        {P::delayLength, "Delay Length", "Delay Length", 0.0f, 5.0f, 0.6f, linear, 47},
        {P::delaySyncToHost, "Delay Sync to Host", "Delay Sync", 0.0f, 1.0f, 0.0f, linear, 48},
    }};
}();
// clang-format on

// Every row of a table keyed by parameter index sits at the position its index names, so the enum
// and the table cannot drift apart.
template <typename Table>
constexpr bool rowsInIndexOrder(const Table& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].index != (int)i)
            return false;
    return true;
}
static_assert(rowsInIndexOrder(instrumentParameters));
static_assert(ParameterIndex::delaySyncToHost + 1 == instrumentParameterCount);
static_assert(std::string_view{instrumentParameters[ParameterIndex::delayMix].id} == "Delay Mix");
static_assert(std::string_view{instrumentParameters[ParameterIndex::mainVolume].id} == "Main Volume");
