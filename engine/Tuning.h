#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Microtuning from the Scala formats: a scale (.scl) and an optional keyboard mapping (.kbm) make
// the frequency of each of the 128 MIDI keys. Parsing and table making run on the message thread
// and may allocate; the engine only ever reads the finished table.
namespace Tuning
{
constexpr int keyCount = 128;
// Hz per key; 0 marks a key that plays nothing.
using FrequencyTable = std::array<double, keyCount>;

// Tunings are small text files: anything larger is refused unread.
constexpr std::size_t maxTextBytes = 1 << 20;
constexpr int maxNotes = 1000;
// A key whose frequency falls outside this range is left silent rather than clamped: clamping
// would give several keys one pitch. A tuning that leaves every key silent is refused.
constexpr double lowestFrequency = 1.0;
constexpr double highestFrequency = 20000.0;

// The standard tuning: twelve equal steps, A4 (note 69) = 440 Hz, each entry rounded to 10
// decimals. Every tuning's table is rounded the same way.
FrequencyTable standardTable();

// A scale: the pitch of degrees 1..n in cents above degree 0 (1/1). The last is the period,
// the interval at which the scale repeats. Pitches need not increase.
struct Scale
{
    std::string description;
    std::vector<double> cents;
};

// Which scale degree each key plays and where the scale sits.
struct KeyboardMapping
{
    int mapSize = 0; // keys per repetition of the map; 0: each key is the next degree
    int firstNote = 0;
    int lastNote = keyCount - 1; // keys outside first..last are silent
    int middleNote = 60;         // the key of degree 0 (map entry 0)
    int referenceNote = 69;
    double referenceFrequency = 440.0;
    int octaveDegree = 0;     // the degree one map repetition moves by; 0: the scale's period
    std::vector<int> entries; // the degree of each map position; -1 unmapped
};

// A parse or build outcome: a value, or a message such as "line 5: ...".
template <typename T>
struct Result
{
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

Result<Scale> parseScale(std::string_view text);
Result<KeyboardMapping> parseKeyboardMapping(std::string_view text);

// n equal divisions of the octave, for a keyboard mapping given without a scale.
Scale equalDivisions(int steps);

// Without a mapping, degree 0 sits on note 60 at middle C of the standard tuning
// (261.6255653006 Hz) and each key is the next degree.
Result<FrequencyTable> makeTable(const Scale& scale, const KeyboardMapping* mapping);
} // namespace Tuning
