#pragma once

#include <juce_core/juce_core.h>

#include <optional>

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
} // namespace ParameterText
