#pragma once

#include "InstrumentParameters.h"

#include <juce_core/juce_core.h>

// The LV2 plug-in's identity and port layout, shared by the plug-in, its UI and the tool that
// writes its Turtle. The URIs are the identity of saved sessions: never change them.
namespace Lv2Identity
{
inline const juce::String pluginUri{ORVELUND_LV2_URI};
inline const juce::String uiUri = pluginUri + ":UI";
// The state chunk, as bytes.
inline const juce::String stateKey = pluginUri + "#state";
// What JUCE's LV2 wrapper wrote before: the chunk in JUCE's own Base64 text, and the index of
// its one program in its one preset.
inline const juce::String juceStateKey = pluginUri + ":StateString";
inline const juce::String juceProgramKey = pluginUri + ":Program";

// Ports: one control input per parameter, in parameter order, then the events, then the audio.
constexpr uint32_t firstControlPort = 0;
constexpr uint32_t eventsPort = instrumentParameterCount;
constexpr uint32_t leftOutputPort = eventsPort + 1;
constexpr uint32_t rightOutputPort = eventsPort + 2;
constexpr uint32_t portCount = eventsPort + 3;

// A parameter ID as an LV2 symbol: every character that a symbol may not hold becomes "_" and
// its two hex digits, as JUCE's wrapper wrote the parameter names before ("Main_20Volume").
inline juce::String symbolOf(int parameterIndex)
{
    juce::String symbol;
    for (auto c : juce::String(instrumentParameters[(size_t)parameterIndex].id))
    {
        const bool allowed = juce::CharacterFunctions::isLetterOrDigit(c) && c < 128;
        symbol << (allowed ? juce::String::charToString(c) : "_" + juce::String::toHexString((int)c));
    }
    return symbol;
}
} // namespace Lv2Identity
