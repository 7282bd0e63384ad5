/*
 * Tests the text shown for parameter values. Each case builds a value source that returns table
 * defaults except for chosen overrides, passes one parameter's normalised value through
 * formatValue, and compares the exact string. Further tests check the widest text used to size
 * popups and the unit and rounding helpers on their own.
 */
#include "ValueReadouts.h"

#include "InstrumentParameters.h"

#include <gtest/gtest.h>

#include <map>

using namespace ParameterIndex;

namespace
{
// Parameters at their defaults unless a case sets them.
ValueReadouts::ValueSource valuesWith(std::map<int, float> overrides)
{
    // The map is captured by value, so the returned source stays valid after the argument goes
    // away; any index not in it falls back to its table default.
    return [overrides](int index)
    {
        const auto found = overrides.find(index);
        return found != overrides.end() ? found->second : instrumentParameters[(size_t)index].defaultValue;
    };
}
} // namespace

TEST(ValueReadouts, EachParameterReadsInItsOwnUnits)
{
    // others holds the values of parameters formatValue reads besides index, such as the other
    // envelope stages or the second pad axis; empty leaves them all at their defaults.
    struct Case
    {
        int index;
        float v;
        const char* text;
        std::map<int, float> others = {};
    };
    // Percent precision follows the unrounded value: 0.5% keeps two decimals, 5.0% one and 10%
    // none, so 0.0999 is 9.99%, formatted with one decimal as 10.0% rather than 10%.
    const Case cases[] = {
        // Percent of the normalised value.
        {mainVolume, 0.7f, "70%"},
        {mainVolume, 0.0f, "0.00%"},
        {mainVolume, 0.005f, "0.50%"},
        {mainVolume, 0.05f, "5.0%"},
        {mainVolume, 0.0999f, "10.0%"},
        {mainVolume, 0.1f, "10%"},
        {mainVolume, 0.999f, "99%"},
        {mainVolume, 1.0f, "100%"},
        {modFeedback, 0.2f, "20%"},
        {highcutReso, 0.5f, "50%"},
        // The envelope shows all four of its values, whichever one moves.
        {adsrAttack, 0.5f, "A: 0.00s, D: 0.08s, S: 70%, R: 0.73s"},
        {adsrRelease,
         0.0f,
         "A: 2.45s, D: 2.45s, S: 100%, R: 2.45s",
         {{adsrAttack, 1.0f}, {adsrDecay, 1.0f}, {adsrSustain, 1.0f}, {adsrRelease, 1.0f}}},
        {adsrSustain, 0.0f, "A: 0.00s, D: 0.08s, S: 0%, R: 0.73s", {{adsrSustain, 0.0f}}},
        // The pads: horizontal, then vertical.
        {osc1Morph, 0.0f, "50%, 25%", {{osc1Width, 0.5f}, {osc1Morph, 0.25f}}},
        {osc2Width, 0.0f, "1.0%, 100%", {{osc2Width, 0.01f}, {osc2Morph, 1.0f}}},
        // Times: milliseconds below a second, one decimal below 100 ms.
        {modAttack, 0.0f, "10.0 ms"},
        {modAttack, 0.25f, "505 ms"},
        {modAttack, 0.5f, "1.000 s"},
        {modAttack, 1.0f, "1.990 s"},
        // Frequencies: never below 20 Hz, kHz from 1000 Hz.
        {highcutFreq, 0.9f, "16.20 kHz"},
        {highcutFreq, 0.0f, "20.00 Hz"},
        {highcutFreq, 1.0f, "20.00 kHz"},
        {delayLowpass, 0.2f, "800 Hz"},
        {delayHighpass, 0.8f, "13 kHz"},
        {delayHighpass, 1.0f, "20 kHz"},
        {wobbleSpeed, 0.5f, "2.50 Hz"},
        // Plain numbers, whole ones rounded half to even.
        {modFreqMult, 0.25f, "1"},
        {delayTempo, 0.333f, "120"},
        {delayLength, 0.6f, "3"},
        {delayLength, 0.5f, "2"},
        {delayLength, 0.7f, "4"},
        {delaySyncToHost, 1.0f, "1"},
    };
    // The failure message names the parameter and value so one failing row can be found in the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(ValueReadouts::formatValue(c.index, c.v, valuesWith(c.others)), c.text)
            << instrumentParameters[(size_t)c.index].name << " at " << c.v;
}

TEST(ValueReadouts, PopupsAreSizedForTheWidestText)
{
    const auto defaults = valuesWith({});
    // The widest time is the value at 1.0, the same text the first test gets for modAttack there.
    EXPECT_EQ(ValueReadouts::widestValueText(modAttack, defaults), "1.990 s");
    EXPECT_EQ(ValueReadouts::widestValueText(osc1Morph, defaults), "100%, 100%");
    EXPECT_EQ(ValueReadouts::widestValueText(adsrDecay, defaults), "A: 2.45s, D: 2.45s, S: 100%, R: 2.45s");
    EXPECT_EQ(ValueReadouts::widestValueText(highcutFreq, defaults), "20.00 kHz");
    EXPECT_EQ(ValueReadouts::widestValueText(delayTempo, defaults), "240");
}

// 999.6 Hz would read 1 kHz if rounded first; the unit is picked from the unrounded value, so it
// stays in Hz and rounds to 1000. whole rounds half to even: 2.5 gives 2, and -0.5 gives 0 with no
// sign.
TEST(ValueReadouts, UnitsChangeBeforeRounding)
{
    EXPECT_EQ(ValueReadouts::frequencyText(999.6f, 0), "1000 Hz");
    EXPECT_EQ(ValueReadouts::frequencyText(1000.0f, 0), "1 kHz");
    EXPECT_EQ(ValueReadouts::timeText(12.5f), "12.50 s");
    EXPECT_EQ(ValueReadouts::timeText(0.9996f), "1000 ms");
    EXPECT_EQ(ValueReadouts::whole(2.5), "2");
    EXPECT_EQ(ValueReadouts::whole(-0.5), "0");
}
