#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// What hosts show for a parameter in their generic views, automation lanes and tooltips, and what
// they read back from a typed value: each parameter's own value in its units, as the editor's
// readout shows it ("250 ms", "16.20 kHz", "70%"), with the switches as On or Off, the ratio and
// the delay's note value named by what they select ("×2", "1/8.") and the tempo in BPM.
namespace ParameterText
{
// The text of parameter index at normalised value v.
juce::String toText(int index, float v);

// The normalised value a text names, clamped into the parameter's range: the forms toText
// writes, with or without the unit ("250 ms", "250", "1.2 s", "3 kHz", "on", "x2", "1/8."). A
// bare number takes the unit the parameter's text would show for it: seconds below 10 and
// milliseconds from 10 on for times, hertz for frequencies, percent for percentages. Nothing
// when the text is no value of the parameter.
std::optional<float> fromText(int index, const juce::String& text);

// A parameter as a control port of a format whose hosts show port values in units (LV2): the
// port carries the value in the unit the texts use (70 for "70%", 0.25 for "250 ms", 800 for
// "800 Hz"), switches as 0 or 1, the ratio and the note value as the index of what they select.
struct Port
{
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    // The unit by its name in LV2's units vocabulary ("pc", "s", "hz", "bpm"), or empty.
    const char* unit = "";
    bool toggled = false;
    bool enumeration = false; // integer steps named by the scale points
    bool logarithmic = false;
    std::vector<std::pair<float, juce::String>> scalePoints;
};
Port portOf(int index);
// The port value of normalised value v, and the normalised value of a port value (clamped; a
// value that is not a number gives nothing). Pure arithmetic: safe on the audio thread.
float toPort(int index, float v);
std::optional<float> fromPort(int index, float portValue);
} // namespace ParameterText
