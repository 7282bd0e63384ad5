#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The texts the value pop-up shows while a control is dragged: each parameter's value in its own
// units, built from the parameter's normalised value v (0..1) by the readout rule of its row in
// the display table (ParameterDisplay.h).
namespace ValueReadouts
{
// v as a percentage: "100%" at exactly 1, two decimals below 1 %, one below 10 %, whole above.
juce::String percentText(float v);
// x with exactly `decimals` decimal places, rounded as the C library's fixed notation rounds.
juce::String fixed(double x, int decimals);
// x rounded to the nearest integer, halves to even.
juce::String whole(double x);
// Seconds: "1.000 s", "12.50 s", "505 ms", "10.0 ms".
juce::String timeText(float seconds);
// Hz or kHz (from 1000 Hz on) with `decimals` decimal places, or whole without.
juce::String frequencyText(float hertz, int decimals);
// The frequency rule's curve: max(20, plain² · 20000) hertz; and back, the plain value that
// shows a frequency (unclamped).
inline constexpr float lowestHertz = 20.0f, highestHertz = 20000.0f;
float frequencyHertz(float plain);
double frequencyPlain(double hertz);
// The wobble's speed: the normalised value × 5 in hertz; and back (unclamped).
inline constexpr float fastestWobbleHertz = 5.0f;
float wobbleHertz(float v);
double wobbleValue(double hertz);
// The plain value of parameter index at v, in 32-bit floats as the engine computes it.
float plainValue(int index, float v);

// Reads a parameter's current normalised value; the envelope and pad readouts show several.
using ValueSource = std::function<float(int index)>;

// The text of parameter index at v.
juce::String formatValue(int index, float v, const ValueSource& currentValue);
// The text the value pop-up is sized by: the widest the parameter can show.
juce::String widestValueText(int index, const ValueSource& currentValue);
} // namespace ValueReadouts
