/*
 * Parses a scale text (a description, a note count, then one pitch per line in cents or as a
 * ratio) and a keyboard-mapping text (five key fields, a reference frequency, an octave degree,
 * then map entries), and turns them into a per-key frequency table. Both parsers read through
 * Lines, which skips '!' comment lines and counts line numbers for the messages. Each returns a
 * Result carrying either a value or an error message. makeTable places each key on the scale
 * through centsOfKey and measures it against the reference key's cents. standardTable builds
 * twelve-tone equal temperament from 440 Hz directly.
 */
#include "Tuning.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Tuning
{
namespace
{
// Middle C of the standard tuning, as A4 less 900 cents: computed from 440 Hz in cents, a
// twelve-step scale written in cents gives the standard table bit for bit.
constexpr double standardReferenceFrequency = 440.0;
constexpr double standardReferenceCents = 900.0;
constexpr int standardMiddleNote = 60;
// Highest scale degree a map entry may name; larger ones are refused while parsing.
constexpr int largestMapEntry = 1000000;

// Rounds to ten decimal places, so frequencies reached by different pow paths agree; e.g.
// 440.00000000000006 becomes 440.
double roundedFrequency(double hz)
{
    return std::round(hz * 1.0e10) / 1.0e10;
}

std::string linePrefix(int line)
{
    return "line " + std::to_string(line) + ": ";
}

std::string quoted(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

// Line breaks are not blanks here: Lines has already cut the text at them.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only the first token of a line counts, so "100.0 semitone" reads as "100.0" and any trailing
// label is ignored.
std::string_view firstToken(std::string_view text)
{
    text = trimmed(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    return text.substr(0, end);
}

// The lines of a text with their numbers, ended by "\n", "\r\n" or a lone "\r".
class Lines
{
public:
    explicit Lines(std::string_view text)
        : rest(text)
    {
    }

    // The next line that is no '!' comment (and, when asked, not blank); false at the end.
    bool next(std::string_view& line, bool skipBlank)
    {
        // Each pass cuts one line at the first \n or \r; \r\n is taken as a single break, and
        // finished is set once the cut reaches the end of the text.
        while (!finished)
        {
            std::size_t end = 0;
            while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
                ++end;
            line = rest.substr(0, end);
            // Every line cut is counted, comments and blanks included, so a message names the line
            // as it stands in the text.
            ++number;
            if (end == rest.size())
                finished = true;
            else
                rest.remove_prefix(
                    end + (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1));
            // A text ending in a line break has no further, empty line.
            if (rest.empty())
                finished = true;
            // Only a '!' in the very first column marks a comment; after leading blanks it begins
            // an ordinary line.
            if (!line.empty() && line.front() == '!')
                continue;
            if (skipBlank && trimmed(line).empty())
                continue;
            return true;
        }
        return false;
    }

    int lineNumber() const { return number; }

private:
    std::string_view rest;
    int number = 0;
    bool finished = false;
};

// The leading '+' is stripped because from_chars refuses one; the whole token must be consumed, so
// "" and "12abc" fail, as does any value outside long long.
std::optional<long long> parseInteger(std::string_view token)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    long long value = 0;
    const auto* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    if (token.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

// Same rules as parseInteger; infinities and NaN, which from_chars reads from "inf" or "nan", are
// refused as well.
std::optional<double> parseDecimal(std::string_view token)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double value = 0.0;
    const auto* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    if (token.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A pitch line's value in cents, or an error naming what is wrong with it.
Result<double> parsePitch(std::string_view token)
{
    if (token.empty())
        return {std::nullopt, "a pitch line without a pitch"};

    // A '.' anywhere makes the token cents, as in "100.0"; without one it is a ratio, so "100"
    // means 100/1, not 100 cents.
    if (token.find('.') != std::string_view::npos)
    {
        const auto cents = parseDecimal(token);
        if (!cents)
            return {std::nullopt, "not a number of cents: " + quoted(token)};
        // A pitch whose ratio a double cannot hold is no pitch.
        const double ratio = std::exp2(*cents / 1200.0);
        if (!std::isfinite(ratio) || ratio <= 0.0)
            return {std::nullopt, "the pitch " + quoted(token) + " is out of range"};
        return {*cents, {}};
    }

    // Without a slash the whole token is the numerator and the denominator is "1", so "3" reads as
    // 3/1.
    const auto slash = token.find('/');
    const auto numeratorText = token.substr(0, slash);
    const auto denominatorText =
        slash == std::string_view::npos ? std::string_view{"1"} : token.substr(slash + 1);
    // Signs are checked before parsing so that "-3/2" gets the not-positive message rather than
    // the malformed one from_chars into an unsigned type would give.
    if (numeratorText.starts_with('-') || denominatorText.starts_with('-'))
        return {std::nullopt, "the ratio " + quoted(token) + " is not positive"};
    uint64_t numerator = 0;
    uint64_t denominator = 0;
    for (auto [text, value] :
         {std::pair{numeratorText, &numerator}, std::pair{denominatorText, &denominator}})
    {
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        const auto* end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, *value);
        // The too-large check comes first; from_chars reports out_of_range separately from a
        // malformed number, and each gets its own message.
        if (result.ec == std::errc::result_out_of_range)
            return {std::nullopt, "the ratio " + quoted(token) + " has a number too large"};
        if (text.empty() || result.ec != std::errc() || result.ptr != end)
            return {std::nullopt, "not a ratio or a number of cents: " + quoted(token)};
    }
    // Zero in either part is refused, since its logarithm would be infinite.
    if (numerator == 0 || denominator == 0)
        return {std::nullopt, "the ratio " + quoted(token) + " is not positive"};
    // e.g. 3/2 gives 1200 * log2(1.5) = 701.955 cents.
    return {1200.0 * std::log2((double)numerator / (double)denominator), {}};
}

// The pitch of any degree in cents above degree 0, repeating at the scale's period.
double centsOfDegree(const Scale& scale, long long degree)
{
    // Degree 0 is 0 cents and degree k in 1..n is the k-th listed pitch, the last being the
    // period; the division is floored. e.g. with n = 12 and period 1200, degree -1 gives periods
    // -1, step 11, so -1200 + cents[10]. Needs a non-empty scale.
    const auto n = (long long)scale.cents.size();
    long long periods = degree / n;
    long long step = degree % n;
    if (step < 0)
    {
        step += n;
        --periods;
    }
    const double withinPeriod = step == 0 ? 0.0 : scale.cents[(std::size_t)(step - 1)];
    return (double)periods * scale.cents.back() + withinPeriod;
}

// The cents of a key above degree 0 as the mapping places it; nullopt for an unmapped key.
std::optional<double> centsOfKey(const Scale& scale, const KeyboardMapping& mapping, int key)
{
    const long long offset = key - mapping.middleNote;
    // A map size of 0 maps keys linearly: middleNote + k is degree k.
    if (mapping.mapSize == 0)
        return centsOfDegree(scale, offset);
    // Floored again: with map size 12, offset -1 is position 11 of the previous repeat.
    long long repeats = offset / mapping.mapSize;
    long long position = offset % mapping.mapSize;
    if (position < 0)
    {
        position += mapping.mapSize;
        --repeats;
    }
    // Positions past the listed entries, and entries written x (stored as -1), are unmapped.
    if (position >= (long long)mapping.entries.size() || mapping.entries[(std::size_t)position] < 0)
        return std::nullopt;
    // Each repeat of the map moves up by the octave degree's cents; 0 falls back to the scale's
    // last degree, its period.
    const int octaveDegree = mapping.octaveDegree == 0 ? (int)scale.cents.size() : mapping.octaveDegree;
    return centsOfDegree(scale, mapping.entries[(std::size_t)position]) +
           (double)repeats * centsOfDegree(scale, octaveDegree);
}
} // namespace

FrequencyTable standardTable()
{
    FrequencyTable table{};
    // Key 69 is 440 Hz and each key a twelfth of an octave from it, e.g. key 60 at 440 * 2^(-9/12)
    // ≈ 261.626 Hz.
    for (int n = 0; n < keyCount; ++n)
        table[(std::size_t)n] = roundedFrequency(440.0 * std::pow(2.0, (n - 69) / 12.0));
    return table;
}

Result<Scale> parseScale(std::string_view text)
{
    if (text.size() > maxTextBytes)
        return {std::nullopt, "the file is larger than 1 MB"};

    // trimmed keeps line breaks, so a text of only line breaks passes here and fails at the note
    // count instead.
    if (trimmed(text).empty())
        return {std::nullopt, "the file is empty"};
    Lines lines(text);
    std::string_view line;
    Scale scale;
    // The first non-comment line is the description, even when blank.
    lines.next(line, false);
    scale.description = std::string(trimmed(line));

    if (!lines.next(line, true))
        return {std::nullopt, "the file ends before the number of notes"};
    const auto countToken = firstToken(line);
    const auto count = parseInteger(countToken);
    if (!count)
        return {std::nullopt,
                linePrefix(lines.lineNumber()) + "not a number of notes: " + quoted(countToken)};
    // The count must be from 1 to maxNotes; "12 notes" reads as 12.
    if (*count <= 0)
        return {std::nullopt, linePrefix(lines.lineNumber()) + "the scale has no notes"};
    if (*count > maxNotes)
        return {std::nullopt,
                linePrefix(lines.lineNumber()) + "more than " + std::to_string(maxNotes) + " notes"};

    while (lines.next(line, true))
    {
        // A surplus pitch line is an error at its own line, not ignored.
        if ((long long)scale.cents.size() == *count)
            return {std::nullopt, linePrefix(lines.lineNumber()) + "more pitch lines than the " +
                                      std::to_string(*count) + " the file states"};
        auto pitch = parsePitch(firstToken(line));
        if (!pitch)
            return {std::nullopt, linePrefix(lines.lineNumber()) + pitch.error};
        scale.cents.push_back(*pitch.value);
    }
    // Too few pitch lines carries no line number, since the text ran out.
    if ((long long)scale.cents.size() < *count)
        return {std::nullopt, "the file ends after " + std::to_string(scale.cents.size()) + " of the " +
                                  std::to_string(*count) + " pitch lines it states"};
    return {std::move(scale), {}};
}

Result<KeyboardMapping> parseKeyboardMapping(std::string_view text)
{
    if (text.size() > maxTextBytes)
        return {std::nullopt, "the file is larger than 1 MB"};

    Lines lines(text);
    std::string_view line;
    KeyboardMapping mapping;

    struct Field
    {
        const char* name;
        int* target;
        long long low;
        long long high;
    };
    // Fields are read in this order, one per non-blank line, each range-checked; the reference
    // frequency comes between these and the octave degree, so it is read on its own.
    const Field before[] = {
        {"map size", &mapping.mapSize, 0, maxNotes},
        {"first note", &mapping.firstNote, 0, keyCount - 1},
        {"last note", &mapping.lastNote, 0, keyCount - 1},
        {"middle note", &mapping.middleNote, 0, keyCount - 1},
        {"reference note", &mapping.referenceNote, 0, keyCount - 1},
    };
    const Field octave{"octave degree", &mapping.octaveDegree, 0, maxNotes};
    const auto readField = [&](const Field& field) -> std::optional<std::string>
    {
        if (!lines.next(line, true))
            return "the file ends before the " + std::string(field.name);
        const auto token = firstToken(line);
        const auto value = parseInteger(token);
        if (!value || *value < field.low || *value > field.high)
            return linePrefix(lines.lineNumber()) + "the " + field.name + " must be a whole number from " +
                   std::to_string(field.low) + " to " + std::to_string(field.high) + ", not " + quoted(token);
        *field.target = (int)*value;
        return std::nullopt;
    };

    for (const auto& field : before)
    {
        if (auto error = readField(field))
            return {std::nullopt, *error};
        // Runs as soon as the last note is read, when the first note is already set; e.g. first
        // 60, last 48 fails at the last note's line.
        if (field.target == &mapping.lastNote && mapping.lastNote < mapping.firstNote)
            return {std::nullopt, linePrefix(lines.lineNumber()) + "the last note lies below the first note"};
    }

    if (!lines.next(line, true))
        return {std::nullopt, "the file ends before the reference frequency"};
    const auto frequencyToken = firstToken(line);
    const auto frequency = parseDecimal(frequencyToken);
    // parseDecimal already refuses non-finite values; zero and negatives are refused here.
    if (!frequency || *frequency <= 0.0)
        return {std::nullopt, linePrefix(lines.lineNumber()) +
                                  "the reference frequency must be a positive number, not " +
                                  quoted(frequencyToken)};
    mapping.referenceFrequency = *frequency;

    if (auto error = readField(octave))
        return {std::nullopt, *error};

    // A map may list fewer entries than its size: the keys of the rest are unmapped.
    while (lines.next(line, true))
    {
        // Entries may not outnumber the map size, so with a map size of 0 any entry line is an
        // error.
        if ((int)mapping.entries.size() == mapping.mapSize)
            return {std::nullopt, linePrefix(lines.lineNumber()) + "more map entries than the map size of " +
                                      std::to_string(mapping.mapSize)};
        const auto token = firstToken(line);
        // x or X marks an unmapped key; it is stored as -1, which centsOfKey reads as unmapped.
        if (token == "x" || token == "X")
        {
            mapping.entries.push_back(-1);
            continue;
        }
        const auto degree = parseInteger(token);
        // A degree past the scale's note count is allowed: e.g. degree 14 of a 12-note scale is
        // one period plus cents[1].
        if (!degree || *degree < 0 || *degree > largestMapEntry)
            return {std::nullopt, linePrefix(lines.lineNumber()) +
                                      "a map entry must be a scale degree or x, not " + quoted(token)};
        mapping.entries.push_back((int)*degree);
    }
    return {std::move(mapping), {}};
}

Scale equalDivisions(int steps)
{
    Scale scale;
    scale.description = std::to_string(steps) + " equal divisions of the octave";
    // Degree i is 1200 * i / steps cents, the last exactly 1200; e.g. 19 steps give 63.158,
    // 126.316, ... 1200. Zero or fewer steps give an empty scale, which makeTable refuses.
    for (int i = 1; i <= steps; ++i)
        scale.cents.push_back(1200.0 * i / steps);
    return scale;
}

Result<FrequencyTable> makeTable(const Scale& scale, const KeyboardMapping* mapping)
{
    if (scale.cents.empty())
        return {std::nullopt, "the scale has no notes"};

    // Only the middle note is set; the keys covered and the map size are KeyboardMapping's
    // defaults.
    KeyboardMapping linear;
    linear.middleNote = standardMiddleNote;
    const auto& keys = mapping != nullptr ? *mapping : linear;

    double referenceFrequency = standardReferenceFrequency;
    double referenceCents = standardReferenceCents;
    // The reference key's own cents anchor the table, so that key gets exactly the reference
    // frequency; an unmapped reference key cannot anchor anything and is an error.
    if (mapping != nullptr)
    {
        const auto cents = centsOfKey(scale, *mapping, mapping->referenceNote);
        if (!cents)
            return {std::nullopt,
                    "the reference note " + std::to_string(mapping->referenceNote) + " is not mapped"};
        referenceFrequency = mapping->referenceFrequency;
        referenceCents = *cents;
    }

    FrequencyTable table{};
    bool anySounds = false;
    for (int key = keys.firstNote; key <= keys.lastNote; ++key)
    {
        const auto cents = centsOfKey(scale, keys, key);
        if (!cents)
            continue;
        // e.g. a 100-cent scale without a mapping: key 69 is 900 cents, so 440 * 2^((900 - 900) /
        // 1200) = 440 Hz.
        const double hz =
            roundedFrequency(referenceFrequency * std::pow(2.0, (*cents - referenceCents) / 1200.0));
        // Unmapped keys and keys outside lowestFrequency..highestFrequency stay 0 in the table.
        if (std::isfinite(hz) && hz >= lowestFrequency && hz <= highestFrequency)
        {
            table[(std::size_t)key] = hz;
            anySounds = true;
        }
    }
    // A table where no key sounds is refused rather than returned.
    if (!anySounds)
        return {std::nullopt, "no key's frequency lies between 1 Hz and 20 kHz"};
    return {table, {}};
}
} // namespace Tuning
