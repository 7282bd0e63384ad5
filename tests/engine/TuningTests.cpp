/*
 * Checks that Scala scale files and keyboard mappings parse into 128-note frequency tables, that
 * an InstrumentChannel given such a table starts its voices at those frequencies, and that
 * malformed files are refused with a line and a reason. The build helper chains
 * Tuning::parseScale, the optional Tuning::parseKeyboardMapping and Tuning::makeTable, and
 * EngineDriver plays notes against the resulting table. Without a mapping, the cases show note 60
 * sounding at middle C as the scale's first degree.
 */
#include "EngineDriver.h"
#include "Tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double middleC = 261.6255653006;

// A scale's and an optional mapping's table, or the first error on the way.
Tuning::Result<Tuning::FrequencyTable> build(const std::string& scl, const std::string& kbm = {})
{
    const auto scale = Tuning::parseScale(scl);
    if (!scale)
        return {std::nullopt, "scl: " + scale.error};
    if (kbm.empty())
        return Tuning::makeTable(*scale.value, nullptr);
    const auto mapping = Tuning::parseKeyboardMapping(kbm);
    if (!mapping)
        return {std::nullopt, "kbm: " + mapping.error};
    return Tuning::makeTable(*scale.value, &*mapping.value);
}

// n equal steps to the octave, written in cents as Scala files usually are.
std::string equalScale(int steps)
{
    // The header holds a comment line, a description, the count and another comment line; for 12
    // steps the pitches are 100 to 1200 cents, printed to ten decimals.
    std::string text =
        "! equal.scl\n" + std::to_string(steps) + " equal steps\n " + std::to_string(steps) + "\n!\n";
    for (int i = 1; i <= steps; ++i)
    {
        char line[64];
        std::snprintf(line, sizeof line, " %.10f\n", 1200.0 * i / steps);
        text += line;
    }
    return text;
}

const std::string twelveInCents =
    "12-TET\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n1200.0\n";
const std::string justMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
} // namespace

TEST(Tuning, TwelveEqualStepsGiveTheStandardTableBitForBit)
{
    const auto standard = Tuning::standardTable();
    // Today's tuning, which every existing session and golden render was made with.
    EXPECT_EQ(standard[69], 440.0);
    EXPECT_EQ(standard[60], middleC);
    EXPECT_EQ(standard[0], 8.1757989156);
    EXPECT_EQ(standard[127], 12543.853951416);
    InstrumentChannel channel;
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ(channel.getNoteFrequency(n), standard[(size_t)n])
            << "the engine starts in the standard tuning";

    // Mapping fields in order, as the error cases' line numbers show: map size, first and last
    // note, middle note, reference note, reference frequency, octave degree, then one entry per
    // key. This one maps each key to its own degree; linearOnA has a map size of 0, which the
    // cases treat as a linear mapping.
    const std::string mappingOnA = "12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
    const std::string linearOnA = "0\n0\n127\n60\n69\n440\n0\n";
    // Each of these routes must land on the standard table exactly, since EXPECT_EQ compares the
    // doubles with no tolerance.
    for (const auto& [scl, kbm] :
         {std::pair{twelveInCents, std::string{}}, std::pair{twelveInCents, mappingOnA},
          std::pair{twelveInCents, linearOnA}, std::pair{equalScale(12), linearOnA}})
    {
        const auto table = build(scl, kbm);
        ASSERT_TRUE(table) << table.error;
        for (int n = 0; n < 128; ++n)
            EXPECT_EQ((*table.value)[(size_t)n], standard[(size_t)n]) << "note " << n << " with " << kbm;
    }
}

TEST(Tuning, ScalesAndMappingsGiveTheFrequenciesNotesStartAt)
{
    struct Case
    {
        const char* name;
        std::string scl;
        std::string kbm;
        std::vector<std::pair<int, double>> notes; // 0: silent
    };
    // One step of 19 equal steps: 19 notes above 60 (note 79) is the octave, and note 50 lies 10
    // steps below.
    const double step19 = std::exp2(1.0 / 19.0);
    // In the just scale, note 64 is the fourth degree, 3/2, and note 59 wraps to 15/8 an octave
    // down, 15/16. In the white-keys map, x marks an unmapped key and octave degree 7 makes key 72
    // twice key 60. The short map gives only entries 0 to 10, so key 71 has none; key 48 lies an
    // octave and nine semitones below 440 Hz, 110 * 2^(3/12). With five steps to the octave, note
    // 98 is 7.6 octaves above middle C, about 50.7 kHz.
    const Case cases[] = {
        {"19 equal steps",
         equalScale(19),
         {},
         {{60, middleC},
          {61, middleC * step19},
          {79, 2 * middleC},
          {41, middleC / 2},
          {50, middleC / std::pow(step19, 10)}}},
        {"just ratios",
         justMajor,
         {},
         {{60, middleC},
          {61, middleC * 9 / 8},
          {64, middleC * 3 / 2},
          {67, 2 * middleC},
          {59, middleC * 15 / 16}}},
        {"cents that fall, with comments, labels and CRLF",
         "! falling.scl\r\n!\r\nA falling scale\r\n 3\r\n!\r\n 150.0 up\r\n-50.0 down\r\n 1200.0\r\n",
         {},
         {{61, middleC * std::exp2(150.0 / 1200)},
          {62, middleC * std::exp2(-50.0 / 1200)},
          {63, 2 * middleC}}},
        {"another reference note and frequency",
         twelveInCents,
         "! 432.kbm\n0\n0\n127\n60\n69\n432.0\n0\n",
         {{69, 432.0}, {81, 864.0}, {60, 432.0 * std::exp2(-9.0 / 12)}}},
        {"a just scale from its own key",
         justMajor,
         "0\n0\n127\n62\n62\n300\n7\n",
         {{62, 300.0}, {66, 450.0}, {69, 600.0}, {61, 300.0 * 15 / 16}}},
        {"white keys only, the octave repeating every 12 keys",
         justMajor,
         "12\n0\n127\n60\n60\n261.6255653006\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n",
         {{60, middleC},
          {61, 0.0},
          {62, middleC * 9 / 8},
          {67, middleC * 3 / 2},
          {72, 2 * middleC},
          {70, 0.0}}},
        {"a short map leaves its last keys unmapped; keys outside first..last are silent",
         twelveInCents,
         "12\n48\n72\n60\n69\n440\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
         {{69, 440.0}, {71, 0.0}, {47, 0.0}, {48, 110.0 * std::exp2(3.0 / 12)}, {73, 0.0}}},
        {"keys beyond 20 kHz are silent",
         equalScale(5),
         {},
         {{60, middleC}, {65, 2 * middleC}, {98, 0.0}, {127, 0.0}}},
    };

    for (const auto& c : cases)
    {
        const auto table = build(c.scl, c.kbm);
        ASSERT_TRUE(table) << c.name << ": " << table.error;
        EngineDriver engine;
        engine.channel.setNoteFrequencies(*table.value);
        for (const auto& [note, hz] : c.notes)
        {
            // The table is handed to the channel and read back within a relative error of 1e-12.
            EXPECT_NEAR(engine.channel.getNoteFrequency(note), hz, hz * 1e-12) << c.name << ", note " << note;
            engine.noteOn(note);
            // The note is rendered for one frame before its voice is looked up.
            engine.block(1);
            const auto* voice = engine.voiceFor(note);
            if (hz == 0.0)
            {
                EXPECT_EQ(voice, nullptr) << c.name << ": an unmapped key starts no note, note " << note;
                continue;
            }
            ASSERT_NE(voice, nullptr) << c.name << ", note " << note;
            // A started voice's parameter 0 carries the note's frequency, rounded to float.
            EXPECT_EQ(voice->getVoiceParameter(0), (float)engine.channel.getNoteFrequency(note))
                << c.name << ", note " << note;
        }
    }
}

TEST(Tuning, AKeyUnmappedWhileHeldStillReleasesItsNote)
{
    EngineDriver engine;
    engine.noteOn(60);
    engine.block(1);
    auto* voice = engine.voiceFor(60);
    ASSERT_NE(voice, nullptr);

    auto table = Tuning::standardTable();
    // A frequency of 0 unmaps key 60 while its note still sounds; the key-off must still find and
    // release that voice, and a later key-on must start nothing.
    table[60] = 0.0;
    engine.channel.setNoteFrequencies(table);
    engine.noteOff(60);
    engine.block(1);
    EXPECT_FALSE(voice->isKeyDown());
    EXPECT_EQ(engine.voiceFor(60), nullptr);

    engine.noteOn(60);
    engine.block(1);
    EXPECT_EQ(engine.voiceFor(60), nullptr);
}

TEST(Tuning, MalformedFilesAreRefusedWithWhereAndWhy)
{
    const std::string mappingHead = "12\n0\n127\n60\n69\n440\n12\n";
    struct Case
    {
        std::string scl;
        std::string kbm;
        const char* error;
    };
    // 1.0e999 overflows, so it is refused as not a number of cents; the huge case's padding alone
    // is Tuning::maxTextBytes long, and the header pushes it over. The last mapping covers only
    // key 0, placed 127 semitones below 440 Hz at about 0.29 Hz, so no key lies in range.
    const Case cases[] = {
        {"", {}, "scl: the file is empty"},
        {"no notes\n0\n", {}, "scl: line 2: the scale has no notes"},
        {"no count\n", {}, "scl: the file ends before the number of notes"},
        {"bad count\ntwelve\n", {}, "scl: line 2: not a number of notes: \"twelve\""},
        {"huge count\n1001\n", {}, "scl: line 2: more than 1000 notes"},
        {"! c\nbad pitch\n2\n100.0\nabc\n", {}, "scl: line 5: not a ratio or a number of cents: \"abc\""},
        {"bad cents\n1\n12.5.0\n", {}, "scl: line 3: not a number of cents: \"12.5.0\""},
        {"zero ratio\n1\n0/1\n", {}, "scl: line 3: the ratio \"0/1\" is not positive"},
        {"zero denominator\n1\n3/0\n", {}, "scl: line 3: the ratio \"3/0\" is not positive"},
        {"negative ratio\n1\n-3/2\n", {}, "scl: line 3: the ratio \"-3/2\" is not positive"},
        {"overflowing ratio\n1\n99999999999999999999/1\n",
         {},
         "scl: line 3: the ratio \"99999999999999999999/1\" has a number too large"},
        {"endless cents\n1\n1.0e999\n", {}, "scl: line 3: not a number of cents: \"1.0e999\""},
        {"cents past any frequency\n1\n99999999999.0\n",
         {},
         "scl: line 3: the pitch \"99999999999.0\" is out of range"},
        {"more than stated\n1\n2/1\n3/1\n", {}, "scl: line 4: more pitch lines than the 1 the file states"},
        {"fewer than stated\n3\n2/1\n", {}, "scl: the file ends after 1 of the 3 pitch lines it states"},
        {"huge\n1\n2/1\n" + std::string(Tuning::maxTextBytes, '!'), {}, "scl: the file is larger than 1 MB"},
        {twelveInCents, "12\n0\n", "kbm: the file ends before the last note"},
        {twelveInCents, "12\n0\n128\n",
         "kbm: line 3: the last note must be a whole number from 0 to 127, not \"128\""},
        {twelveInCents, "12\n64\n63\n", "kbm: line 3: the last note lies below the first note"},
        {twelveInCents, "12\n0\n127\n60\n69\nA440\n12\n",
         "kbm: line 6: the reference frequency must be a positive number, not \"A440\""},
        {twelveInCents, "12\n0\n127\n60\n69\n-440\n12\n",
         "kbm: line 6: the reference frequency must be a positive number"},
        {twelveInCents, mappingHead + "0\ny\n",
         "kbm: line 9: a map entry must be a scale degree or x, not \"y\""},
        {twelveInCents, "1\n0\n127\n60\n69\n440\n1\n0\n0\n",
         "kbm: line 9: more map entries than the map size of 1"},
        {twelveInCents, "12\n0\n127\n60\n69\n440\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\nx\n",
         "the reference note 69 is not mapped"},
        {twelveInCents, "0\n0\n0\n60\n127\n440\n0\n", "no key's frequency lies between 1 Hz and 20 kHz"},
    };
    for (const auto& c : cases)
    {
        // The expected text is matched as a substring, so a case may give only the tail of the
        // message, as the last two cases and the -440 case do.
        const auto table = build(c.scl, c.kbm);
        EXPECT_FALSE(table) << c.error;
        EXPECT_NE(table.error.find(c.error), std::string::npos) << table.error;
    }
}
