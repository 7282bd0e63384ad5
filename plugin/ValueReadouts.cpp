/*
 * Turns parameter values into the editor's readout texts. formatValue picks a rule from the
 * parameter's display row: envelope and pad rules ignore v and read current values through
 * currentValue; the others map v through the range or the frequency and wobble curves, then format
 * it.
 */
#include "ValueReadouts.h"

#include "EnvelopeTimes.h"
#include "ParameterDisplay.h"

#include <algorithm>
#include <cmath>

namespace ValueReadouts
{
namespace
{
bool isParameter(int index)
{
    // Out-of-table indices fall back to a percentage of v, or to v itself.
    return index >= 0 && index < instrumentParameterCount;
}

// The envelope's readout in seconds, as the voices time them.
juce::String envelopeText(float attackSeconds, float decaySeconds, float sustain, float releaseSeconds)
{
    return "A: " + fixed(attackSeconds, 2) + "s, D: " + fixed(decaySeconds, 2) +
           "s, S: " + whole(100.0f * sustain) + "%, R: " + fixed(releaseSeconds, 2) + "s";
}
} // namespace

juce::String percentText(float v)
{
    const float p = v * 100.0f;
    // Checked first because the last case truncates: 0.999 reads "99%"; 0.005 reads "0.50%", 0.05
    // reads "5.0%".
    if (v == 1.0f)
        return "100%";
    if (v < 0.01f)
        return fixed(p, 2) + "%";
    if (v < 0.1f)
        return fixed(p, 1) + "%";
    return juce::String((juce::int64)std::trunc(p)) + "%";
}

juce::String fixed(double x, int decimals)
{
    // At least one decimal: fixed(x, 0) reads like fixed(x, 1).
    return juce::String(x, juce::jmax(1, decimals));
}

juce::String whole(double x)
{
    // NaN and infinities read "0"; halves go to even under the default rounding mode.
    if (!std::isfinite(x))
        return "0";
    return juce::String((juce::int64)std::nearbyint(x));
}

juce::String timeText(float seconds)
{
    // 0.0456 s reads "45.6 ms", 0.25 s "250 ms", 1.2 s "1.200 s", 12 s "12.00 s".
    if (seconds < 0.1f)
        return fixed(1000.0f * seconds, 1) + " ms";
    if (seconds < 1.0f)
        return juce::String((juce::int64)std::round(1000.0f * seconds)) + " ms";
    if (seconds >= 10.0f)
        return fixed(seconds, 2) + " s";
    return fixed(seconds, 3) + " s";
}

juce::String frequencyText(float hertz, int decimals)
{
    juce::String unit = "Hz";
    // Decided before rounding, so 999.6 Hz without decimals reads "1000 Hz".
    if (hertz >= 1000.0f)
    {
        unit = "kHz";
        // 16200 Hz with two decimals reads "16.20 kHz".
        hertz *= 0.001f;
    }
    return (decimals > 0 ? fixed(hertz, decimals) : whole(hertz)) + " " + unit;
}

float frequencyHertz(float plain)
{
    // Square law with a floor: plain 0.5 gives a quarter of highestHertz.
    return std::max(lowestHertz, plain * plain * highestHertz);
}

double frequencyPlain(double hertz)
{
    // Inverse of frequencyHertz above the floor; negative hertz count as 0.
    return std::sqrt(juce::jmax(0.0, hertz) / highestHertz);
}

float wobbleHertz(float v)
{
    return v * fastestWobbleHertz;
}

double wobbleValue(double hertz)
{
    return hertz / fastestWobbleHertz;
}

float plainValue(int index, float v)
{
    if (!isParameter(index))
        return v;
    const auto& row = instrumentParameters[(size_t)index];
    // Linear over the parameter's row: min 0, max 10 and v 0.3 give 3.
    return (row.max - row.min) * v + row.min;
}

juce::String formatValue(int index, float v, const ValueSource& currentValue)
{
    if (!isParameter(index))
        return percentText(v);
    const auto& row = displayOf(index);
    switch (row.readout)
    {
    case ValueTextRule::envelope:
        // Ignores v: all four stages come from currentValue.
        return envelopeText(EnvelopeTimes::attackOrDecaySeconds(currentValue(ParameterIndex::adsrAttack)),
                            EnvelopeTimes::attackOrDecaySeconds(currentValue(ParameterIndex::adsrDecay)),
                            currentValue(ParameterIndex::adsrSustain),
                            EnvelopeTimes::releaseSeconds(currentValue(ParameterIndex::adsrRelease)));
    case ValueTextRule::padPosition:
    {
        // The horizontal value (the oscillator's width) first.
        const bool carrier = index == ParameterIndex::osc1Morph || index == ParameterIndex::osc1Width;
        const int across = carrier ? ParameterIndex::osc1Width : ParameterIndex::osc2Width;
        const int upwards = carrier ? ParameterIndex::osc1Morph : ParameterIndex::osc2Morph;
        return percentText(currentValue(across)) + ", " + percentText(currentValue(upwards));
    }
    case ValueTextRule::wobbleSpeed:
        return frequencyText(wobbleHertz(v), 2);
    case ValueTextRule::percent:
        return percentText(v);
    case ValueTextRule::time:
        return timeText(plainValue(index, v));
    case ValueTextRule::frequency:
        return frequencyText(frequencyHertz(plainValue(index, v)), row.decimals);
    case ValueTextRule::plainNumber:
        // Also reached by any rule the switch does not list.
        break;
    }
    const float plain = plainValue(index, v);
    return row.decimals > 0 ? fixed(plain, row.decimals) : whole(plain);
}

juce::String widestValueText(int index, const ValueSource& currentValue)
{
    if (isParameter(index))
    {
        switch (displayOf(index).readout)
        {
        case ValueTextRule::envelope:
        {
            constexpr float longest = EnvelopeTimes::longestSeconds;
            // Longest times in all three timed stages and full sustain, "100%".
            return envelopeText(longest, longest, 1.0f, longest);
        }
        case ValueTextRule::padPosition:
            return "100%, 100%";
        default:
            break;
        }
    }
    // Other readouts use their text at v = 1.
    return formatValue(index, 1.0f, currentValue);
}
} // namespace ValueReadouts
