/*
 * Tests that the learned controller map and the microtuning are saved with the host state and
 * restored from it. They go in an extension block after the 124 bytes of values and the 8-byte
 * preset trailer. Chunks written without the block reset both to the built-in map and the standard
 * tuning, while presets leave them alone. Damaged or invalid blocks drop the map, the tuning or
 * both, yet the values still load. Further tests cover loading Scala scales and keyboard mappings
 * from texts and files, and check that an explicit twelve-step tuning renders the same samples as
 * the default. The SessionSetup fixture builds prepared processors on temporary preset folders.
 */
#include "OrvelundAudioProcessor.h"
#include "PresetTestSupport.h"
#include "RenderScenarios.h"
#include "StateExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace presettest;
using namespace ParameterIndex;

namespace
{
// Twelve equal steps written out in cents, which must render exactly like the default tuning.
const juce::String twelveInCents =
    "12-TET\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n1200.0\n";
// Seven ratios with 3/2 as degree 4, so under the default mapping note 64 (60 + 4) sounds at 3/2
// of middle C.
const juce::String justMajor = "! just.scl\nJust major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
// A4 at 432 Hz, every key mapped.
const juce::String a432 = "! a432.kbm\n0\n0\n127\n60\n69\n432.0\n0\n";
// Only the white keys, for a seven-note scale.
const juce::String whiteKeys = "12\n0\n127\n60\n60\n261.6255653006\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";

// Builds a scale of steps equal divisions of 1200 cents with six decimals. For 19 steps the last
// line is 1200.000000, so note 79 (60 + 19) sounds one octave above note 60.
juce::String equalScale(int steps)
{
    juce::String text;
    text << steps << " equal steps\n" << steps << "\n";
    for (int i = 1; i <= steps; ++i)
        text << juce::String(1200.0 * i / steps, 6) << "\n";
    return text;
}

// Eight zero bytes, the trailer the tests expect when no preset is current.
juce::MemoryBlock zeroTrailer()
{
    juce::MemoryBlock block;
    block.setSize(8, true);
    return block;
}

// Differs from the built-in map in three entries: controllers 35 and 7 are unbound and controller
// 74 moves modFeedback.
OrvelundAudioProcessor::ControllerMap learnedMap()
{
    auto map = OrvelundAudioProcessor::builtInControllerMap();
    map[35] = -1;
    map[74] = (int8_t)modFeedback;
    map[7] = -1;
    return map;
}

class SessionSetup : public PresetFolders
{
protected:
    // The factory library is installed only when asked for and not yet present, so it persists
    // across later calls in the same fixture.
    std::unique_ptr<OrvelundAudioProcessor> makeProcessor(bool withFactory)
    {
        if (withFactory && !factoryRoot().isDirectory())
            installFactoryLibrary();
        auto processor = std::make_unique<OrvelundAudioProcessor>(folders());
        processor->prepareToPlay(44100.0, 64);
        return processor;
    }

    static void setAll(OrvelundAudioProcessor& processor, float value)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost(value);
    }

    // Compares exactly, since every value written here must come back unchanged.
    static void expectAll(OrvelundAudioProcessor& processor, float value, const std::string& what)
    {
        for (int i = 0; i < 31; ++i)
            EXPECT_EQ(processor.getParameters()[i]->getValue(), value) << what << ", parameter " << i;
    }

    // The built-in setup is the built-in controller map plus the standard tuning, named 12-TET
    // with A4 at 440 Hz.
    static void expectBuiltInSetup(OrvelundAudioProcessor& processor, const std::string& what)
    {
        EXPECT_EQ(processor.getControllerMap(), OrvelundAudioProcessor::builtInControllerMap()) << what;
        EXPECT_TRUE(processor.getTuning().isStandard()) << what;
        EXPECT_EQ(processor.getTuningName(), "12-TET") << what;
        EXPECT_EQ(processor.getChannel().getNoteFrequency(69), 440.0) << what;
    }

    static juce::File writeText(const juce::File& file, const juce::String& text)
    {
        EXPECT_TRUE(file.replaceWithText(text));
        return file;
    }

    // Renders a single 64-sample block holding one note-on and returns the active voice count,
    // which is 0 when the key starts nothing.
    static int voicesAfterNote(OrvelundAudioProcessor& processor, int note)
    {
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), 0);
        const juce::ScopedLock lock(processor.getCallbackLock());
        processor.processBlock(buffer, midi);
        return processor.getChannel().getActiveVoiceCount();
    }
};
} // namespace

TEST_F(SessionSetup, MapAndTuningTravelWithTheHostState)
{
    const TuningSource tuning{"just.scl", justMajor, "a432.kbm", a432};
    struct Case
    {
        bool presetCurrent;
        bool learned;
        bool retuned;
    };
    // Without a current preset first: the factory library, once installed, stays.
    const Case cases[] = {{false, false, false}, {false, true, true}, {false, false, true},
                          {true, false, false},  {true, true, false}, {true, false, true}};
    for (const auto& c : cases)
    {
        const auto what = "preset " + std::to_string(c.presetCurrent) + ", learned " +
                          std::to_string(c.learned) + ", retuned " + std::to_string(c.retuned);
        auto source = makeProcessor(c.presetCurrent);
        setAll(*source, 0.3f);
        if (c.learned)
        {
            ASSERT_TRUE(source->setControllerMap(learnedMap()));
        }
        if (c.retuned)
        {
            ASSERT_EQ(source->setTuning(tuning), "");
        }
        juce::MemoryBlock state;
        source->getStateInformation(state);

        const bool extended = c.learned || c.retuned;
        // Without a block, the chunk is the 124 bytes of values, plus an 8-byte preset trailer
        // when a preset is current, giving 132.
        if (!extended)
        {
            EXPECT_EQ(state.getSize(), c.presetCurrent ? 132u : 124u) << what << ": today's chunk";
        }
        else
        {
            ASSERT_GT(state.getSize(), 132u) << what;
            // Without a current preset, a zero trailer still fills bytes 124 to 131, so the
            // extension block always starts at the same offset.
            if (!c.presetCurrent)
            {
                EXPECT_EQ(
                    std::memcmp(static_cast<const char*>(state.getData()) + 124, zeroTrailer().getData(), 8),
                    0)
                    << what << ": a trailer naming no preset goes before the block";
            }
        }

        // The instance it goes into has a map and a tuning of its own, which the state replaces.
        auto target = makeProcessor(c.presetCurrent);
        // The target starts with controllers 20 and 90 swapped and 19 equal steps, so each case
        // shows the state replacing both, including with the built-ins.
        auto otherMap = OrvelundAudioProcessor::builtInControllerMap();
        std::swap(otherMap[20], otherMap[90]);
        ASSERT_TRUE(target->setControllerMap(otherMap));
        ASSERT_EQ(target->setTuning({"19.scl", equalScale(19), {}, {}}), "");
        target->setStateInformation(state.getData(), (int)state.getSize());

        expectAll(*target, 0.3f, what);
        EXPECT_EQ(target->getControllerMap(), source->getControllerMap()) << what;
        EXPECT_EQ(target->getTuning(), source->getTuning()) << what;
        for (int note = 0; note < 128; ++note)
            EXPECT_EQ(target->getChannel().getNoteFrequency(note),
                      source->getChannel().getNoteFrequency(note))
                << what << ", note " << note;
        EXPECT_EQ(target->getPresetStore().getCurrent().valid, c.presetCurrent) << what;

        juce::MemoryBlock again;
        target->getStateInformation(again);
        // Saving the restored instance must reproduce the chunk byte for byte, trailer and block
        // included.
        EXPECT_EQ(again, state) << what << ": saved again, byte for byte";
    }
}

TEST_F(SessionSetup, ChunksFromBeforeGiveTheBuiltInMapAndTheStandardTuning)
{
    auto processor = makeProcessor(true);
    auto withTrailer = valuesBlock(0.75f);
    // The trailer here holds the hash codes of two names as two 32-bit words, making the chunk 124
    // + 8 = 132 bytes.
    const int32_t hashes[2] = {juce::String("PADS").hashCode(), juce::String("Warm Pad").hashCode()};
    withTrailer.append(hashes, sizeof hashes);
    auto padded = withTrailer;
    padded.setSize(5000, true);

    for (const auto& [what, chunk] :
         {std::pair{"124 bytes", valuesBlock(0.75f)}, std::pair{"132 bytes", withTrailer},
          std::pair{"padded with zeros", padded}})
    {
        // The learned map and just tuning are set again before each chunk, so each chunk must
        // reset them on its own.
        ASSERT_TRUE(processor->setControllerMap(learnedMap()));
        ASSERT_EQ(processor->setTuning({"just.scl", justMajor, {}, {}}), "");
        processor->setStateInformation(chunk.getData(), (int)chunk.getSize());
        expectAll(*processor, 0.75f, what);
        expectBuiltInSetup(*processor, what);
    }
}

TEST_F(SessionSetup, PresetsLeaveTheMapAndTheTuningAlone)
{
    auto processor = makeProcessor(true);
    ASSERT_TRUE(processor->setControllerMap(learnedMap()));
    const TuningSource tuning{"just.scl", justMajor, {}, {}};
    ASSERT_EQ(processor->setTuning(tuning), "");

    juce::MemoryBlock payload;
    processor->writeState(payload, true);
    // writeState with true leaves out the map and the tuning.
    EXPECT_EQ(payload.getSize(), 124u) << "a preset is the sound alone";

    const auto preset = valuesBlock(0.75f);
    processor->readState(preset.getData(), (int)preset.getSize(), true);
    // Neither reading a preset payload nor switching program touches the map or the tuning.
    processor->setCurrentProgram(3);
    EXPECT_EQ(processor->getControllerMap(), learnedMap());
    EXPECT_EQ(processor->getTuning(), tuning);
}

TEST_F(SessionSetup, DamagedBlocksAreIgnoredAndTheValuesStillLoad)
{
    const TuningSource tuning{"just.scl", justMajor, "white.kbm", whiteKeys};
    // Builds values at 0.75, the zero trailer, then the extension block with the given map and
    // tuning.
    const auto chunkWith = [](const OrvelundAudioProcessor::ControllerMap& map, const TuningSource& source)
    {
        auto chunk = valuesBlock(0.75f);
        chunk.append(zeroTrailer().getData(), 8);
        StateExtension::append(chunk, {map, source});
        return chunk;
    };
    const auto good = chunkWith(learnedMap(), tuning);
    constexpr int block = StateExtension::offset;
    // The first text starts after the header, 128 map bytes, a 4-byte length, the 8 bytes of
    // "just.scl", and the scale text's 4-byte length.
    constexpr int firstText = block + StateExtension::headerSize + 128 + 4 + 8 + 4; // after "just.scl"
    // Writes the word little-endian; for example 0x7FFFFFFF becomes the bytes FF FF FF 7F.
    const auto setWord = [](juce::MemoryBlock& chunk, int offset, uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
            chunk[(size_t)(offset + i)] = (char)((word >> (8 * i)) & 0xFF);
    };
    // This is the length word stored at block + 8: the bytes after the header, which the cases
    // push 1 past or 1 short.
    const auto lengthWord = (uint32_t)(good.getSize() - (size_t)block - (size_t)StateExtension::headerSize);

    struct Case
    {
        const char* what;
        std::function<juce::MemoryBlock()> chunk;
        bool mapKept;
        bool tuningKept;
    };
    // Damage to the block's structure drops both map and tuning. An invalid map alone drops only
    // the map, and a tuning that does not parse drops only the tuning.
    const Case cases[] = {
        {"intact", [&] { return good; }, true, true},
        {"cut in the header",
         [&]
         {
             auto c = good;
             c.setSize((size_t)block + 6);
             return c;
         },
         false, false},
        {"cut in the map",
         [&]
         {
             auto c = good;
             c.setSize((size_t)block + 60);
             return c;
         },
         false, false},
        {"cut in the last text",
         [&]
         {
             auto c = good;
             c.setSize(good.getSize() - 1);
             return c;
         },
         false, false},
        {"a length past the chunk",
         [&]
         {
             auto c = good;
             setWord(c, block + 8, lengthWord + 1);
             return c;
         },
         false, false},
        {"a length short of the fields",
         [&]
         {
             auto c = good;
             setWord(c, block + 8, lengthWord - 1);
             return c;
         },
         false, false},
        {"a huge length",
         [&]
         {
             auto c = good;
             setWord(c, block + 8, 0xFFFFFFF0u);
             return c;
         },
         false, false},
        {"a text length past the block",
         [&]
         {
             auto c = good;
             setWord(c, block + 12 + 128, 0x7FFFFFFFu);
             return c;
         },
         false, false},
        {"another magic",
         [&]
         {
             auto c = good;
             c[(size_t)block] = 'o';
             return c;
         },
         false, false},
        {"another version",
         [&]
         {
             auto c = good;
             setWord(c, block + 4, 2);
             return c;
         },
         false, false},
        {"text that is not UTF-8",
         [&]
         {
             auto c = good;
             c[(size_t)firstText] = (char)0xFF;
             return c;
         },
         false, false},
        {"an overlong UTF-8 form",
         [&]
         {
             auto c = good;
             c[(size_t)firstText] = (char)0xC1;
             c[(size_t)firstText + 1] = (char)0x81;
             return c;
         },
         false, false},
        {"a zero byte in a text",
         [&]
         {
             auto c = good;
             c[(size_t)firstText] = 0;
             return c;
         },
         false, false},
        {"junk after the values and trailer",
         [&]
         {
             auto c = good;
             c.fillWith(0x5A);
             std::memcpy(c.getData(), valuesBlock(0.75f).getData(), 124);
             return c;
         },
         false, false},
        {"a map that binds the sustain pedal",
         [&]
         {
             auto map = learnedMap();
             map[64] = (int8_t)chorus;
             map[41] = -1;
             return chunkWith(map, tuning);
         },
         false, true},
        {"a map naming no parameter",
         [&]
         {
             auto map = learnedMap();
             // 77 names no parameter, since there are only 31.
             map[3] = 77;
             return chunkWith(map, tuning);
         },
         false, true},
        {"a scale that does not parse",
         [&] {
             return chunkWith(learnedMap(), {"bad.scl", "bad\n1\n0/1\n", {}, {}});
         },
         true, false},
        {"a mapping that does not parse",
         [&] {
             return chunkWith(learnedMap(), {"just.scl", justMajor, "bad.kbm", "7\n"});
         },
         true, false},
    };

    auto processor = makeProcessor(false);
    auto otherMap = OrvelundAudioProcessor::builtInControllerMap();
    std::swap(otherMap[20], otherMap[90]);
    // Each case starts from the other map, 19 steps and values of 0.25, so whatever the chunk
    // restores is visible.
    for (const auto& c : cases)
    {
        const auto chunk = c.chunk();
        ASSERT_TRUE(processor->setControllerMap(otherMap));
        ASSERT_EQ(processor->setTuning({"19.scl", equalScale(19), {}, {}}), "");
        setAll(*processor, 0.25f);
        processor->setStateInformation(chunk.getData(), (int)chunk.getSize());

        expectAll(*processor, 0.75f, c.what);
        EXPECT_EQ(processor->getControllerMap(),
                  c.mapKept ? learnedMap() : OrvelundAudioProcessor::builtInControllerMap())
            << c.what;
        EXPECT_EQ(processor->getTuning(), c.tuningKept ? tuning : TuningSource{}) << c.what;
        // whiteKeys maps no black key, so note 61 has frequency 0 exactly when the tuning
        // survived.
        EXPECT_EQ(processor->getChannel().getNoteFrequency(61) == 0.0, c.tuningKept)
            << c.what << ": the kept tuning leaves the black keys unmapped";
        // Note 60 is mapped both by whiteKeys and by the standard tuning, so one voice starts in
        // every case.
        EXPECT_EQ(voicesAfterNote(*processor, 60), 1) << c.what << ": the instrument still plays";
        // Frees the voice so the next case's count starts from zero.
        processor->getChannel().silenceAllVoices();
    }
}

TEST_F(SessionSetup, TuningsFromTextsAndFiles)
{
    auto processor = makeProcessor(false);
    auto& p = *processor;
    const auto frequency = [&p](int note) { return p.getChannel().getNoteFrequency(note); };
    constexpr double middleC = 261.6255653006;

    ASSERT_EQ(p.setTuning({"19.scl", equalScale(19), {}, {}}), "");
    EXPECT_EQ(p.getTuningName(), "19.scl");
    // Note 79 is 19 steps above note 60, so it sounds at 2 × middle C, and note 61 one step up, at
    // 2^(1/19).
    EXPECT_NEAR(frequency(79), 2 * middleC, 1e-9);
    EXPECT_NEAR(frequency(61), middleC * std::exp2(1.0 / 19), 1e-6);

    // Refused tunings say why, naming the file, and leave the tuning as it was.
    struct Refusal
    {
        TuningSource source;
        const char* message;
    };
    for (const auto& r :
         {Refusal{{"zero.scl", "zero\n1\n0/1\n", {}, {}},
                  "zero.scl: line 3: the ratio \"0/1\" is not positive"},
          Refusal{{"empty.scl", "", {}, {}}, "empty.scl: the file is empty"},
          Refusal{{{}, {}, "short.kbm", "12\n0\n"}, "short.kbm: the file ends before the last note"},
          Refusal{{"just.scl", justMajor, "black.kbm", "12\n0\n127\n60\n61\n440\n7\n0\nx\n"},
                  "black.kbm: the reference note 61 is not mapped"}})
    {
        // Each refusal returns a message led by the file name and leaves the 19-step tuning in
        // place.
        EXPECT_EQ(p.setTuning(r.source), r.message);
        EXPECT_EQ(p.getTuningName(), "19.scl");
        EXPECT_NEAR(frequency(79), 2 * middleC, 1e-9);
    }

    const auto scl = writeText(root.getChildFile("just.scl"), justMajor);
    const auto kbm = writeText(root.getChildFile("a432.kbm"), a432);
    ASSERT_EQ(p.loadScalaFile(scl), "");
    EXPECT_EQ(p.getTuningName(), "just.scl");
    // Note 64 is degree 4 of the just scale, so it sounds at middle C × 3/2.
    EXPECT_NEAR(frequency(64), middleC * 3 / 2, 1e-9);
    ASSERT_EQ(p.loadKeyboardMappingFile(kbm), "");
    EXPECT_EQ(p.getTuningName(), "just.scl + a432.kbm") << "the mapping goes with the scale";
    EXPECT_NEAR(frequency(69), 432.0, 1e-9);
    // The mapping puts 432 Hz on note 69, and note 73, four degrees up, sounds at 432 × 3/2 = 648
    // Hz.
    EXPECT_NEAR(frequency(73), 432.0 * 3 / 2, 1e-9);

    p.resetTuning();
    EXPECT_EQ(p.getTuningName(), "12-TET");
    ASSERT_EQ(p.loadKeyboardMappingFile(kbm), "");
    EXPECT_EQ(p.getTuningName(), "12-TET + a432.kbm") << "a mapping alone maps twelve equal steps";
    // Note 81 is an octave above the 432 Hz reference, giving 864, and note 72 is three equal
    // steps up, at 432 × 2^(3/12).
    EXPECT_NEAR(frequency(81), 864.0, 1e-9);
    EXPECT_NEAR(frequency(72), 432.0 * std::exp2(3.0 / 12), 1e-9);

    // Files that cannot be used leave the tuning as it was.
    juce::MemoryBlock huge;
    // One byte past Tuning::maxTextBytes is enough to make the file be refused.
    huge.setSize(Tuning::maxTextBytes + 1, true);
    const auto hugeFile = root.getChildFile("huge.scl");
    ASSERT_TRUE(hugeFile.replaceWithData(huge.getData(), huge.getSize()));
    EXPECT_EQ(p.loadScalaFile(hugeFile), "huge.scl: the file is larger than 1 MB");
    EXPECT_TRUE(p.loadScalaFile(root.getChildFile("missing.scl")).startsWith("cannot find"));
    EXPECT_EQ(p.loadScalaFile(writeText(root.getChildFile("bad.scl"), "bad\n2\n3/2\n")),
              "bad.scl: the file ends after 1 of the 2 pitch lines it states");
    // None of the three failed loads changed the tuning set just before.
    EXPECT_EQ(p.getTuningName(), "12-TET + a432.kbm");

    // Older files are often Latin-1.
    const char latin1[] = "Gamme d'\xE9t\xE9\n1\n2/1\n";
    const auto latin1File = root.getChildFile("ete.scl");
    // These bytes are not valid UTF-8, and the loaded scale text must match the UTF-8 form given
    // below.
    ASSERT_TRUE(latin1File.replaceWithData(latin1, sizeof latin1 - 1));
    p.resetTuning();
    ASSERT_EQ(p.loadScalaFile(latin1File), "");
    EXPECT_TRUE(p.getTuning().sclText.startsWith(juce::String::fromUTF8("Gamme d'\xC3\xA9t\xC3\xA9")));

    // Unmapped keys start nothing.
    ASSERT_EQ(p.setTuning({"just.scl", justMajor, "white.kbm", whiteKeys}), "");
    // Note 61 is a black key that whiteKeys leaves unmapped, so it starts no voice, while note 62
    // starts one.
    EXPECT_EQ(voicesAfterNote(p, 61), 0);
    EXPECT_EQ(voicesAfterNote(p, 62), 1);
}

TEST_F(SessionSetup, TwelveEqualStepsRenderTodaysSamplesAndOtherScalesDoNot)
{
    const auto scenario = demoScenario();
    const auto render = [&](const TuningSource& tuning)
    {
        OrvelundAudioProcessor processor(folders());
        EXPECT_EQ(processor.setTuning(tuning), "");
        return renderScenario(scenario, processor);
    };
    const auto standard = render({});
    ASSERT_FALSE(standard.empty());
    // Twelve steps spelled out in cents, or a mapping that puts 440 Hz on note 69, must give
    // exactly the default samples.
    EXPECT_EQ(render({"12-TET.scl", twelveInCents, {}, {}}), standard);
    EXPECT_EQ(render({{}, {}, "a440.kbm", "0\n0\n127\n60\n69\n440\n0\n"}), standard);
    // A 19-step scale must change some sample of the same scenario by more than 0.01.
    EXPECT_GT(largestDifference(render({"19.scl", equalScale(19), {}, {}}), standard).largest, 0.01f);
}
