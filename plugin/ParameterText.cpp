/*
 * Converts each parameter's normalised 0..1 value into the text a host shows and back, and into
 * the plain-unit value an LV2 port carries and back. Every conversion picks its handling from the
 * parameter's row in the display table: the host rule first, then, for rows whose host rule is
 * "readout", the editor's readout rule. Typed text goes through parseQuantity, which splits a
 * number from a trailing unit word; small unit helpers then turn it into seconds, hertz or a
 * fraction before it is mapped to 0..1. fromText also checks that its result shows the typed text
 * again, and searches nearby floats when it does not. portOf describes each port's range, unit and
 * named choices in the scale that toPort and fromPort convert to and from.
 */
#include "ParameterText.h"

#include "EnvelopeTimes.h"
#include "InstrumentVoice.h"
#include "ParameterDisplay.h"
#include "ValueReadouts.h"

#include <array>
#include <cmath>

namespace ParameterText
{
namespace
{
using namespace ParameterIndex;

HostTextRule ruleOf(int index)
{
    return displayOf(index).host;
}

// Switches turn on above the middle, the delay's sync at it, as the engine reads them.
bool switchIsOn(int index, float plain)
{
    return index == delaySyncToHost ? plain >= 0.5f : plain > 0.5f;
}

// The delay's note values by the rounded plain value (the modulator's ratios are the voices' own,
// by the truncated one).
int noteValueStep(float plain)
{
    // std::round sends halves away from zero, so a plain 2.5 picks step 3 ("1/8."); out-of-range
    // plains clamp to the first or last note value.
    return juce::jlimit(0, 5, (int)std::round(plain));
}

// Position i here, in noteValueChoices and in the port's choices is the same note value;
// noteValueFromText maps it back to i / 5.
constexpr std::array<const char*, 6> noteValues{"1/2", "1/4.", "1/4", "1/8.", "1/8", "1/16"};
// The same as a host's list of choices names them. Hosts that sort and match names numerically take
// a name that goes on after another one's last number ("1/4.", "1/4 dotted") for that one, and
// list only one of the two (Ardour does).
constexpr std::array<const char*, 6> noteValueChoices{"1/2",        "dotted 1/4", "1/4",
                                                      "dotted 1/8", "1/8",        "1/16"};

// A number followed by a unit, as typed: "250 ms", "-3.5e2", "1.2s". Nothing unless the whole
// text is one plain decimal number (no hexadecimal, infinities or NaN) and a word after it.
struct Quantity
{
    double number;
    juce::String unit;
};

std::optional<Quantity> parseQuantity(const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto* start = trimmed.toRawUTF8();
    const char* c = start;
    // A sign alone, or a sign and a dot with no digits, yields no quantity; ".5" and "5." both
    // count as numbers.
    if (*c == '+' || *c == '-')
        ++c;
    bool digits = false;
    while (*c >= '0' && *c <= '9')
        ++c, digits = true;
    if (*c == '.')
    {
        ++c;
        while (*c >= '0' && *c <= '9')
            ++c, digits = true;
    }
    if (!digits)
        return std::nullopt;
    const auto isDigit = [](char d) { return d >= '0' && d <= '9'; };
    // The exponent is taken only when a digit follows the 'e' or its sign; otherwise "1.2e" keeps
    // "e" as its unit, which every unit helper then refuses.
    if ((*c == 'e' || *c == 'E') && (isDigit(c[1]) || ((c[1] == '+' || c[1] == '-') && isDigit(c[2]))))
    {
        // Skips the 'e' and either its sign or its first digit; the loop takes the remaining
        // digits.
        c += 2;
        while (*c >= '0' && *c <= '9')
            ++c;
    }
    const juce::String number(start, (size_t)(c - start));
    const double value = number.getDoubleValue();
    // An exponent too large for a double, such as "1e999", overflows to infinity and is refused
    // here.
    if (!std::isfinite(value))
        return std::nullopt;
    // The unit is trimmed and lowercased, so "250 MS" compares as "ms" and "1.5 kHz" as "khz".
    return Quantity{value, juce::String(juce::CharPointer_UTF8(c)).trim().toLowerCase()};
}

float clamp01(double v)
{
    return (float)juce::jlimit(0.0, 1.0, v);
}

float normalisedFromPlain(int index, double plain)
{
    const auto& row = instrumentParameters[(size_t)index];
    // A linear map of the row's plain range, clamped: the midpoint of min..max gives 0.5, anything
    // below min gives 0.
    return clamp01((plain - row.min) / (row.max - row.min));
}

std::optional<double> seconds(const Quantity& q)
{
    if (q.unit == "ms")
        return q.number * 0.001;
    if (q.unit == "s")
        return q.number;
    if (q.unit.isEmpty())
        return q.number < 10.0 ? q.number : q.number * 0.001;
    return std::nullopt;
}

std::optional<double> hertz(const Quantity& q)
{
    if (q.unit == "hz" || q.unit.isEmpty())
        return q.number;
    if (q.unit == "khz")
        return q.number * 1000.0;
    return std::nullopt;
}

std::optional<double> percent(const Quantity& q)
{
    // With or without "%", the number is a percentage: "50" and "50 %" both give 0.5.
    if (q.unit == "%" || q.unit.isEmpty())
        return q.number * 0.01;
    return std::nullopt;
}

std::optional<float> switchFromText(const juce::String& text)
{
    const auto word = text.trim().toLowerCase();
    // Whole-word matches only, after trimming and lowercasing: "On" and "TRUE" are accepted, "2"
    // is not.
    for (const auto* on : {"on", "yes", "true", "1"})
        if (word == on)
            return 1.0f;
    for (const auto* off : {"off", "no", "false", "0"})
        if (word == off)
            return 0.0f;
    return std::nullopt;
}

std::optional<float> ratioFromText(const juce::String& text)
{
    auto word = text.trim();
    // Accepts the same prefix toText writes before a ratio, or a plain x, in front of the number.
    if (word.startsWith(juce::CharPointer_UTF8("\xc3\x97")) || word.startsWithIgnoreCase("x"))
        word = word.substring(1).trim();
    double ratio = 0.0;
    // Matched before parsing because parseQuantity would read "1/2" as the number 1 with the unit
    // "/2".
    if (word == "1/2")
        ratio = 0.5;
    else if (const auto q = parseQuantity(word); q && q->unit.isEmpty())
        ratio = q->number;
    else
        return std::nullopt;
    // The nearest ratio on offer, in the middle of its step.
    int chosen = 0;
    const auto& ratios = InstrumentVoice::modulatorRatios;
    // The strict comparison keeps the lower ratio when the typed value lies exactly between two
    // neighbours.
    for (int i = 1; i < 5; ++i)
        if (std::abs(ratios[(size_t)i] - ratio) < std::abs(ratios[(size_t)chosen] - ratio))
            chosen = i;
    // The middle of the chosen fifth of the range: ratio index 2 gives (2 + 0.5) / 5 = 0.5.
    return ((float)chosen + 0.5f) / 5.0f;
}

std::optional<float> noteValueFromText(const juce::String& text)
{
    // Spaces are removed from the text and from the choice names, so "1 / 4." and "dotted 1/8"
    // both match; "dotted 1/8" gives 3 / 5 = 0.6.
    const auto word = text.removeCharacters(" ").toLowerCase();
    for (size_t i = 0; i < noteValues.size(); ++i)
        if (word == noteValues[i] || word == juce::String(noteValueChoices[i]).removeCharacters(" "))
            return (float)i / 5.0f;
    return std::nullopt;
}
} // namespace

juce::String toText(int index, float v)
{
    // An index outside the parameter list falls back to a percentage.
    if (index < 0 || index >= instrumentParameterCount)
        return ValueReadouts::percentText(v);
    switch (ruleOf(index))
    {
    case HostTextRule::onOff:
        return switchIsOn(index, ValueReadouts::plainValue(index, v)) ? "On" : "Off";
    case HostTextRule::envelopeCube:
        return ValueReadouts::timeText(EnvelopeTimes::attackOrDecaySeconds(v));
    case HostTextRule::envelopeRelease:
        return ValueReadouts::timeText(EnvelopeTimes::releaseSeconds(v));
    case HostTextRule::ownPercent:
        return ValueReadouts::percentText(v);
    case HostTextRule::ratio:
        return juce::String(juce::CharPointer_UTF8("\xc3\x97")) +
               juce::String(InstrumentVoice::modulatorRatio(ValueReadouts::plainValue(index, v)));
    case HostTextRule::beatsPerMinute:
        // The readout's number followed by the row's unit from the display table, with a space
        // between them.
        return ValueReadouts::formatValue(index, v, {}) + " " + displayOf(index).unit;
    case HostTextRule::noteValue:
        return noteValues[(size_t)noteValueStep(ValueReadouts::plainValue(index, v))];
    case HostTextRule::readout:
        break;
    }
    // The lambda answers this same value whatever index it is asked for.
    return ValueReadouts::formatValue(index, v, [v](int) { return v; });
}

namespace
{
std::optional<float> valueOfText(int index, const juce::String& text);
}

std::optional<float> fromText(int index, const juce::String& text)
{
    auto value = valueOfText(index, text);
    if (!value)
        return value;
    // A text this parameter shows reads back to a value that shows it again: near a change of
    // unit or rounding the computed value may fall a float's step to the other side.
    const auto wanted = text.trim();
    // Compared with the trimmed text, so surrounding spaces do not force the search.
    if (toText(index, *value) == wanted)
        return value;
    float up = *value, down = *value;
    // Tries one float step up, then one down, growing outwards to eight steps each way; the
    // nearest matching value wins, and with no match the computed value stands.
    for (int step = 0; step < 8; ++step)
    {
        // Stepping towards 2 and -1 can leave 0..1, which the bounds checks below then skip.
        up = std::nextafter(up, 2.0f);
        down = std::nextafter(down, -1.0f);
        if (up <= 1.0f && toText(index, up) == wanted)
            return up;
        if (down >= 0.0f && toText(index, down) == wanted)
            return down;
    }
    return value;
}

namespace
{
std::optional<float> valueOfText(int index, const juce::String& text)
{
    if (index < 0 || index >= instrumentParameterCount)
        return std::nullopt;
    // These rules read words or names rather than a number with a unit, so they are handled before
    // parseQuantity.
    switch (ruleOf(index))
    {
    case HostTextRule::onOff:
        return switchFromText(text);
    case HostTextRule::ratio:
        return ratioFromText(text);
    case HostTextRule::noteValue:
        return noteValueFromText(text);
    default:
        break;
    }

    const auto q = parseQuantity(text);
    if (!q)
        return std::nullopt;
    switch (ruleOf(index))
    {
    case HostTextRule::envelopeCube:
        if (const auto s = seconds(*q))
            return clamp01(EnvelopeTimes::attackOrDecayValueFor(*s));
        return std::nullopt;
    case HostTextRule::envelopeRelease:
        if (const auto s = seconds(*q))
            return clamp01(EnvelopeTimes::releaseValueFor(*s));
        return std::nullopt;
    case HostTextRule::ownPercent:
        if (const auto p = percent(*q))
            return clamp01(*p);
        return std::nullopt;
    case HostTextRule::beatsPerMinute:
        // Only a bare number or "bpm" is accepted; normalisedFromPlain clamps tempos outside the
        // row's range.
        if (q->unit.isEmpty() || q->unit == "bpm")
            return normalisedFromPlain(index, q->number);
        return std::nullopt;
    default:
        break;
    }

    // Reached only for rows whose host rule is "readout"; their text follows the editor's readout
    // rule.
    switch (displayOf(index).readout)
    {
    case ValueTextRule::percent:
        if (const auto p = percent(*q))
            return clamp01(*p);
        return std::nullopt;
    case ValueTextRule::time:
        if (const auto s = seconds(*q))
            return normalisedFromPlain(index, *s);
        return std::nullopt;
    case ValueTextRule::frequency:
        if (const auto f = hertz(*q))
            return normalisedFromPlain(index, ValueReadouts::frequencyPlain(*f));
        return std::nullopt;
    case ValueTextRule::wobbleSpeed:
        if (const auto f = hertz(*q))
            return clamp01(ValueReadouts::wobbleValue(*f));
        return std::nullopt;
    default:
        break;
    }
    // Any other readout rule accepts only a bare plain number.
    return q->unit.isEmpty() ? std::optional<float>(normalisedFromPlain(index, q->number)) : std::nullopt;
}
} // namespace
} // namespace ParameterText

namespace ParameterText
{
namespace
{
// The scale each kind of port carries, as the values toPort writes and fromPort reads.
enum class PortKind
{
    percent,   // v · 100
    seconds,   // the plain value
    cubeTime,  // the attack's or decay's seconds
    release,   // the release's seconds
    toggle,    // 0 or 1
    ratio,     // index of the ratio selected
    noteValue, // index of the note value selected
    tempo,     // the plain value in beats per minute
    frequency, // the frequency rule's hertz
    wobble,    // the wobble's hertz
};

// A unit of the display table by its name in LV2's units vocabulary.
const char* lv2Unit(const juce::String& unit)
{
    // Units not in this list, and the empty unit of switches and choices, give an empty LV2 unit.
    for (const auto& [shown, lv2] : {std::pair{"%", "pc"}, {"s", "s"}, {"Hz", "hz"}, {"BPM", "bpm"}})
        if (unit == shown)
            return lv2;
    return "";
}

PortKind portKindOf(int index)
{
    // Chosen in the same order as valueOfText: host rule first, then the readout rule; readout
    // rows with any other rule become percent ports.
    switch (ruleOf(index))
    {
    case HostTextRule::onOff:
        return PortKind::toggle;
    case HostTextRule::envelopeCube:
        return PortKind::cubeTime;
    case HostTextRule::envelopeRelease:
        return PortKind::release;
    case HostTextRule::ownPercent:
        return PortKind::percent;
    case HostTextRule::ratio:
        return PortKind::ratio;
    case HostTextRule::beatsPerMinute:
        return PortKind::tempo;
    case HostTextRule::noteValue:
        return PortKind::noteValue;
    case HostTextRule::readout:
        break;
    }
    switch (displayOf(index).readout)
    {
    case ValueTextRule::time:
        return PortKind::seconds;
    case ValueTextRule::frequency:
        return PortKind::frequency;
    case ValueTextRule::wobbleSpeed:
        return PortKind::wobble;
    default:
        return PortKind::percent;
    }
}
} // namespace

Port portOf(int index)
{
    Port port;
    // An index outside the parameter list answers a default-constructed port.
    if (index < 0 || index >= instrumentParameterCount)
        return port;
    const auto& row = instrumentParameters[(size_t)index];
    switch (portKindOf(index))
    {
    case PortKind::percent:
        port.maximum = 100.0f;
        break;
    case PortKind::seconds:
        port.minimum = row.min;
        port.maximum = row.max;
        break;
    case PortKind::cubeTime:
    case PortKind::release:
        port.maximum = EnvelopeTimes::longestSeconds;
        break;
    case PortKind::toggle:
        port.toggled = true;
        break;
    case PortKind::ratio:
        port.maximum = 4.0f;
        port.enumeration = true;
        for (int i = 0; i < 5; ++i)
            port.scalePoints.emplace_back((float)i, toText(index, ((float)i + 0.5f) / 5.0f));
        break;
    case PortKind::noteValue:
        port.maximum = 5.0f;
        port.enumeration = true;
        for (int i = 0; i < 6; ++i)
            port.scalePoints.emplace_back((float)i, noteValueChoices[(size_t)i]);
        break;
    case PortKind::tempo:
        port.minimum = row.min;
        port.maximum = row.max;
        break;
    case PortKind::frequency:
        port.minimum = ValueReadouts::lowestHertz;
        port.maximum = ValueReadouts::highestHertz;
        port.logarithmic = true;
        break;
    case PortKind::wobble:
        port.maximum = ValueReadouts::fastestWobbleHertz;
        break;
    }
    port.unit = lv2Unit(displayOf(index).unit);
    // The row's default normalised value, given in this port's own scale.
    port.defaultValue = toPort(index, row.defaultValue);
    return port;
}

float toPort(int index, float v)
{
    if (index < 0 || index >= instrumentParameterCount)
        return v;
    const float plain = ValueReadouts::plainValue(index, v);
    switch (portKindOf(index))
    {
    case PortKind::percent:
        return v * 100.0f;
    case PortKind::seconds:
    case PortKind::tempo:
        return plain;
    case PortKind::cubeTime:
        return EnvelopeTimes::attackOrDecaySeconds(v);
    case PortKind::release:
        return EnvelopeTimes::releaseSeconds(v);
    case PortKind::toggle:
        return switchIsOn(index, plain) ? 1.0f : 0.0f;
    case PortKind::ratio:
        // Ratios truncate the plain value while note values round it, the same split
        // noteValueStep's comment describes.
        return (float)juce::jlimit(0, 4, (int)std::trunc(plain));
    case PortKind::noteValue:
        return (float)noteValueStep(plain);
    case PortKind::frequency:
        return ValueReadouts::frequencyHertz(plain);
    case PortKind::wobble:
        return ValueReadouts::wobbleHertz(v);
    }
    return v;
}

std::optional<float> fromPort(int index, float value)
{
    // Infinities and NaN are refused rather than clamped.
    if (index < 0 || index >= instrumentParameterCount || !std::isfinite(value))
        return std::nullopt;
    switch (portKindOf(index))
    {
    case PortKind::percent:
        return clamp01(value * 0.01);
    case PortKind::seconds:
    case PortKind::tempo:
        return normalisedFromPlain(index, value);
    case PortKind::cubeTime:
        return clamp01(EnvelopeTimes::attackOrDecayValueFor(value));
    case PortKind::release:
        return clamp01(EnvelopeTimes::releaseValueFor(value));
    case PortKind::toggle:
        return value >= 0.5f ? 1.0f : 0.0f;
    case PortKind::ratio:
        // The middle of the ratio's step.
        return ((float)juce::jlimit(0, 4, (int)std::lround(value)) + 0.5f) / 5.0f;
    case PortKind::noteValue:
        // Step i gives i / 5, so the note value choice 2 gives 0.4.
        return (float)juce::jlimit(0, 5, (int)std::lround(value)) / 5.0f;
    case PortKind::frequency:
        return normalisedFromPlain(index, ValueReadouts::frequencyPlain(value));
    case PortKind::wobble:
        return clamp01(ValueReadouts::wobbleValue(value));
    }
    return std::nullopt;
}
} // namespace ParameterText
