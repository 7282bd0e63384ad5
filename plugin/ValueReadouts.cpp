#include "ValueReadouts.h"

#include "InstrumentParameters.h"

#include <cmath>

namespace ValueReadouts
{
namespace
{
bool isParameter(int index)
{
    return index >= 0 && index < instrumentParameterCount;
}

// The envelope's readout in seconds: attack and decay grow with the cube of the value, the
// release with its square, as the voices time them.
juce::String envelopeText(float attack, float decay, float sustain, float release)
{
    const float a = std::sqrt(6.0f * attack * attack * attack);
    const float d = std::sqrt(6.0f * decay * decay * decay);
    const float r = std::sqrt(6.0f * release * release);
    return "A: " + fixed(a, 2) + "s, D: " + fixed(d, 2) + "s, S: " + whole(100.0f * sustain) +
           "%, R: " + fixed(r, 2) + "s";
}
} // namespace

juce::String percentText(float v)
{
    const float p = v * 100.0f;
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
    return juce::String(x, juce::jmax(1, decimals));
}

juce::String whole(double x)
{
    if (!std::isfinite(x))
        return "0";
    return juce::String((juce::int64)std::nearbyint(x));
}

juce::String timeText(float seconds)
{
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
        hertz *= 0.001f;
    }
    return (decimals > 0 ? fixed(hertz, decimals) : whole(hertz)) + " " + unit;
}

float plainValue(int index, float v)
{
    if (!isParameter(index))
        return v;
    const auto& row = instrumentParameters[(size_t)index];
    return (row.max - row.min) * v + row.min;
}

juce::String formatValue(int index, float v, const ValueSource& currentValue)
{
    if (!isParameter(index))
        return percentText(v);
    const auto& row = instrumentParameters[(size_t)index];
    switch (row.textRule)
    {
    case ValueTextRule::envelope:
        return envelopeText(currentValue(ParameterIndex::adsrAttack), currentValue(ParameterIndex::adsrDecay),
                            currentValue(ParameterIndex::adsrSustain),
                            currentValue(ParameterIndex::adsrRelease));
    case ValueTextRule::padPosition:
    {
        // The horizontal value (the oscillator's width) first.
        const bool carrier = index == ParameterIndex::osc1Morph || index == ParameterIndex::osc1Width;
        const int across = carrier ? ParameterIndex::osc1Width : ParameterIndex::osc2Width;
        const int upwards = carrier ? ParameterIndex::osc1Morph : ParameterIndex::osc2Morph;
        return percentText(currentValue(across)) + ", " + percentText(currentValue(upwards));
    }
    case ValueTextRule::wobbleSpeed:
        return frequencyText(v * 5.0f, 2);
    case ValueTextRule::percent:
        return percentText(v);
    case ValueTextRule::time:
        return timeText(plainValue(index, v));
    case ValueTextRule::frequency:
    {
        const float plain = plainValue(index, v);
        return frequencyText(std::max(20.0f, plain * plain * 20000.0f), row.decimals);
    }
    case ValueTextRule::plainNumber:
        break;
    }
    const float plain = plainValue(index, v);
    return row.decimals > 0 ? fixed(plain, row.decimals) : whole(plain);
}

juce::String widestValueText(int index, const ValueSource& currentValue)
{
    if (isParameter(index))
    {
        switch (instrumentParameters[(size_t)index].textRule)
        {
        case ValueTextRule::envelope:
        {
            // √6: the longest attack, decay and release.
            constexpr float longest = 2.4494898f;
            return "A: " + fixed(longest, 2) + "s, D: " + fixed(longest, 2) +
                   "s, S: 100%, R: " + fixed(longest, 2) + "s";
        }
        case ValueTextRule::padPosition:
            return "100%, 100%";
        default:
            break;
        }
    }
    return formatValue(index, 1.0f, currentValue);
}
} // namespace ValueReadouts
