/*
 * Tests how the processor saves and restores its state and how it serves the factory preset
 * library. A host state chunk holds 31 four-byte parameter values, 124 bytes in all. When a preset
 * is current, an 8-byte trailer follows with the hash codes of the category and preset names. A
 * preset payload holds only the values. The PluginState fixture installs the factory library when
 * asked and reads parameters through the host parameter list, while ChangeCounter counts the
 * change messages the processor broadcasts. The tests cover chunks of every length, damaged
 * values, round trips, renders of the factory presets on the demo phrase, and the host program
 * list built from the factory presets.
 */
#include "OrvelundAudioProcessor.h"
#include "PresetTestSupport.h"
#include "RenderScenarios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace presettest;
using namespace ParameterIndex;

namespace
{
// Counts change callbacks. Delivery is asynchronous, so tests call dispatchPendingMessages before
// reading count.
class ChangeCounter : public juce::ChangeListener
{
public:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Builds the trailer the processor appends: the category name's hashCode, then the preset name's,
// as two 32-bit words in native byte order. Tests compare it byte for byte with the processor's
// output.
juce::MemoryBlock trailer(const juce::String& category, const juce::String& preset)
{
    juce::MemoryBlock block;
    const int32_t words[2] = {category.hashCode(), preset.hashCode()};
    block.append(words, sizeof words);
    return block;
}

class PluginState : public PresetFolders
{
protected:
    std::unique_ptr<OrvelundAudioProcessor> makeProcessor(bool withFactory = true)
    {
        // The library is installed only when its folder is not there yet. With false it stays
        // absent, which gives a processor with no factory presets.
        if (withFactory && !factoryRoot().isDirectory())
            installFactoryLibrary();
        return std::make_unique<OrvelundAudioProcessor>(folders());
    }

    static void setAll(OrvelundAudioProcessor& processor, float value)
    {
        // Sets every parameter through setValueNotifyingHost, the way a host or the editor would.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost(value);
    }

    static float value(OrvelundAudioProcessor& processor, int index)
    {
        return processor.getParameters()[index]->getValue();
    }
};
} // namespace

// At construction LEADS/INIT is marked current but is not applied, so every parameter still holds
// its own default.
TEST_F(PluginState, InitialPresetIsSelectedNotLoadedAndNamedInTheState)
{
    auto processor = makeProcessor();
    const auto& current = processor->getPresetStore().getCurrent();
    ASSERT_TRUE(current.valid);
    EXPECT_EQ(current.name, "INIT");
    EXPECT_EQ(processor->getPresetStore().getCategory(current.categoryIndex).displayName, "LEADS");
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(value(*processor, i), instrumentParameters[(size_t)i].defaultValue);

    juce::MemoryBlock state;
    processor->getStateInformation(state);
    // The size is 124 bytes of values plus the 8-byte trailer, which starts at offset 124.
    ASSERT_EQ(state.getSize(), 132u);
    EXPECT_EQ(
        std::memcmp(static_cast<const char*>(state.getData()) + 124, trailer("LEADS", "INIT").getData(), 8),
        0);

    juce::MemoryBlock payload;
    // Passing true writes a preset payload, which has the values and no trailer.
    processor->writeState(payload, true);
    EXPECT_EQ(payload.getSize(), 124u) << "a preset payload has no identity";
}

TEST_F(PluginState, WithoutFactoryLibraryThereIsNoCurrentPreset)
{
    // Without the library nothing is current, though the name still reads INIT, and the saved
    // state carries no trailer.
    auto processor = makeProcessor(false);
    EXPECT_FALSE(processor->getPresetStore().getCurrent().valid);
    EXPECT_EQ(processor->getPresetStore().getCurrent().name, "INIT");
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    EXPECT_EQ(state.getSize(), 124u);
}

TEST_F(PluginState, HostChunksOfEverySize)
{
    // The chunk holds 0.75 everywhere and names "Warm Pad" in "PADS"; the processor starts at 0.25.
    auto chunk = valuesBlock(0.75f);
    chunk.append(trailer("PADS", "Warm Pad").getData(), 8);
    // Zero-fills past the 132 meaningful bytes, so the longest case carries zeros after the
    // trailer.
    chunk.setSize(5000, true);

    struct Case
    {
        int size;
        int valuesRead;     // parameters that take the chunk's value (a partial word reads as 0)
        const char* preset; // the current preset afterwards; nullptr: none
    };
    // Below 124 bytes only whole and partial value words are read, and INIT stays selected. At 128
    // or 131 bytes the values are complete but the trailer is not, so the selection is cleared.
    // From 132 bytes the trailer names Warm Pad.
    const Case cases[] = {{0, 0, "INIT"},        {1, 1, "INIT"},     {3, 1, "INIT"},
                          {100, 25, "INIT"},     {120, 30, "INIT"},  {124, 31, "INIT"},
                          {128, 31, nullptr},    {131, 31, nullptr}, {132, 31, "Warm Pad"},
                          {5000, 31, "Warm Pad"}};
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        ChangeCounter changes;
        processor->addChangeListener(&changes);
        setAll(*processor, 0.25f);
        processor->setStateInformation(chunk.getData(), c.size);

        for (int i = 0; i < 31; ++i)
        {
            float expected = 0.25f;
            // Parameter i occupies bytes 4i to 4i+3, so it takes 0.75 only when (i+1)×4 fits
            // within the size. With size 3, parameter 0 needs 4 bytes and reads 0.0.
            if (i < c.valuesRead)
                expected = (i + 1) * 4 <= c.size ? 0.75f : 0.0f;
            if (i == delayMix && c.valuesRead < 31)
                expected = 0.0f; // a short block silences the delay return
            EXPECT_EQ(value(*processor, i), expected) << "size " << c.size << ", parameter " << i;
        }
        const auto& current = processor->getPresetStore().getCurrent();
        EXPECT_EQ(current.valid, c.preset != nullptr) << "size " << c.size;
        if (c.preset != nullptr)
        {
            EXPECT_EQ(current.name, c.preset) << "size " << c.size;
        }

        processor->dispatchPendingMessages(); // delivers the asynchronous change message now
        // Every restore sends exactly one change message, whatever the size, 0 included.
        EXPECT_EQ(changes.count, 1) << "one change message for size " << c.size;
        processor->removeChangeListener(&changes);
    }
}

TEST_F(PluginState, ATrailerNamingAMissingPresetRestoresValuesAndClearsTheSelection)
{
    auto processor = makeProcessor();
    auto chunk = valuesBlock(0.5f);
    // The hashes name no installed preset. The values still load, and the selection is cleared
    // rather than left at INIT.
    chunk.append(trailer("PADS", "No Such Pad").getData(), 8);
    processor->setStateInformation(chunk.getData(), (int)chunk.getSize());
    EXPECT_EQ(value(*processor, modFeedback), 0.5f);
    EXPECT_FALSE(processor->getPresetStore().getCurrent().valid);
}

TEST_F(PluginState, DamagedValuesEndInRangeAndFinite)
{
    // Out-of-range values, infinities included, are clamped; NaN, which has no place in the
    // range, takes the default. Alike through the host's state chunk and through a preset file.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        int index;
        float stored;
        float expected;
    };
    const Case cases[] = {
        {chorus, std::numeric_limits<float>::quiet_NaN(), instrumentParameters[chorus].defaultValue},
        {modFeedback, infinity, 1.0f},
        {wobbleDepth, -infinity, 0.0f},
        {highcutFreq, 7.0f, 1.0f},
        {highcutReso, -3.0f, 0.0f},
    };
    // The damaged floats are written straight into the value block at each parameter's index.
    auto values = valuesBlock(0.5f);
    for (const auto& c : cases)
        static_cast<float*>(values.getData())[c.index] = c.stored;

    auto fromChunk = makeProcessor();
    fromChunk->setStateInformation(values.getData(), (int)values.getSize());

    auto fromPreset = makeProcessor();
    const auto file = userPresets().getChildFile("Damaged.orvelundpreset");
    // The same block goes through the preset-file encoder and the store's reader, so both paths
    // meet identical damaged values.
    writeFile(file, PresetFileFormat::encodePresetFile(values));
    const auto payload = fromPreset->getPresetStore().readPresetFile(file);
    ASSERT_TRUE(payload.has_value());
    fromPreset->readState(payload->getData(), (int)payload->getSize(), true);

    for (auto* processor : {fromChunk.get(), fromPreset.get()})
        for (const auto& c : cases)
            EXPECT_EQ(value(*processor, c.index), c.expected)
                << (processor == fromChunk.get() ? "state chunk" : "preset file") << ", stored " << c.stored;
}

TEST_F(PluginState, LoadingAPresetPayloadNeverChangesTheCurrentRecord)
{
    auto processor = makeProcessor();
    const auto before = processor->getPresetStore().getCurrent();
    auto payload = valuesBlock(0.5f);
    payload.append(trailer("PADS", "Warm Pad").getData(), 8);
    // Loading a payload with true applies only the values. Even a trailer naming Warm Pad leaves
    // the current preset's name and path as they were.
    processor->readState(payload.getData(), (int)payload.getSize(), true);
    EXPECT_EQ(value(*processor, modFeedback), 0.5f);
    EXPECT_EQ(processor->getPresetStore().getCurrent().name, before.name);
    EXPECT_EQ(processor->getPresetStore().getCurrent().path, before.path);
}

TEST_F(PluginState, StateRoundTripsIntoAFreshProcessor)
{
    auto source = makeProcessor();
    for (int i = 0; i < 31; ++i)
        source->getParameters()[i]->setValueNotifyingHost((float)i / 31.0f);
    const auto& store = source->getPresetStore();
    ASSERT_TRUE(source->getPresetStore().selectPreset(store.getCurrent().categoryIndex + 1, 2));
    juce::MemoryBlock state;
    source->getStateInformation(state);

    auto restored = makeProcessor();
    restored->setStateInformation(state.getData(), (int)state.getSize());
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(value(*restored, i), value(*source, i));
    EXPECT_EQ(restored->getPresetStore().getCurrent().path, source->getPresetStore().getCurrent().path);
}

// The factory library as installed: enough presets, all in the instrument's range, each sounding
// and distinct from the others, none clipping on the demo phrase.
class FactoryLibrary : public PluginState
{
};

TEST_F(FactoryLibrary, HasSixCategoriesOfPlayablePresets)
{
    auto processor = makeProcessor();
    const auto& store = processor->getPresetStore();
    // One category is left out of this count, and the loop skips isUser categories. Together they
    // ask for six factory categories of at least six presets each, and at least 48 presets in
    // total.
    ASSERT_GE(store.getNumCategories() - 1, 6);
    int count = 0;
    for (const auto& category : store.getCategories())
        if (!category.isUser)
        {
            EXPECT_GE(category.presets.size(), 6u) << category.displayName;
            count += (int)category.presets.size();
        }
    EXPECT_GE(count, 48);
    EXPECT_EQ(store.getCategory(0).displayName, "LEADS");
    EXPECT_EQ(store.getCategory(0).presets[0].name, "INIT");

    // INIT is the default sound.
    const auto payload = store.readPresetFile(juce::File(store.getCategory(0).presets[0].path));
    ASSERT_TRUE(payload);
    // INIT's stored values must equal each parameter's default exactly.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(static_cast<const float*>(payload->getData())[i],
                  instrumentParameters[(size_t)i].defaultValue);
}

TEST_F(FactoryLibrary, EveryPresetSoundsDistinctAndUnclippedOnTheDemo)
{
    auto catalogue = makeProcessor();
    const auto demo = demoScenario();
    std::vector<std::pair<juce::String, std::vector<float>>> renders;
    for (const auto& category : catalogue->getPresetStore().getCategories())
        for (const auto& preset : category.presets)
        {
            const auto label = category.displayName + "/" + preset.name;
            const auto payload = catalogue->getPresetStore().readPresetFile(juce::File(preset.path));
            ASSERT_TRUE(payload) << label;
            // Stored values are checked raw, before readState would clamp them, so a preset file
            // out of range fails here.
            for (int i = 0; i < 31; ++i)
            {
                const float v = static_cast<const float*>(payload->getData())[i];
                EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << label << " parameter " << i;
            }

            // A fresh processor for each preset keeps state from one render out of the next.
            OrvelundAudioProcessor processor(folders());
            processor.readState(payload->getData(), (int)payload->getSize(), true);
            auto samples = renderScenario(demo, processor);
            float peak = 0.0f;
            double energy = 0.0;
            for (float s : samples)
            {
                // ASSERT ends the whole test at the first non-finite sample, before peak or energy
                // use it.
                ASSERT_TRUE(std::isfinite(s)) << label;
                peak = std::max(peak, std::abs(s));
                energy += (double)s * s;
            }
            EXPECT_LE(peak, 1.0f) << label;
            // An RMS above 0.01 means the preset makes sound on the demo phrase.
            EXPECT_GT(std::sqrt(energy / (double)samples.size()), 0.01) << label << " is nearly silent";
            // The mean absolute difference from every earlier render must exceed 1e-3. This
            // compares each pair once, n(n-1)/2 comparisons for n presets.
            for (const auto& [other, otherSamples] : renders)
            {
                double difference = 0.0;
                for (size_t k = 0; k < samples.size(); ++k)
                    difference += std::abs(samples[k] - otherSamples[k]);
                EXPECT_GT(difference / (double)samples.size(), 1e-3) << label << " sounds like " << other;
            }
            renders.emplace_back(label, std::move(samples));
        }
}

// The host's program list is the factory library: choosing a program is choosing that preset in
// the browser.
TEST_F(PluginState, ProgramsAreTheFactoryPresetsInTheBrowsersOrder)
{
    // Programs follow the browser order over factory categories only, each named as category, a
    // colon and the preset name.
    auto processor = makeProcessor();
    const auto& store = processor->getPresetStore();
    std::vector<juce::String> names;
    for (const auto& category : store.getCategories())
        if (!category.isUser)
            for (const auto& preset : category.presets)
                names.push_back(category.displayName + ": " + preset.name);
    ASSERT_EQ(processor->getNumPrograms(), (int)names.size());
    for (int i = 0; i < processor->getNumPrograms(); ++i)
        EXPECT_EQ(processor->getProgramName(i), names[(size_t)i]);
    EXPECT_EQ(processor->getProgramName(1), "LEADS: Glass Lead");
    EXPECT_EQ(processor->getCurrentProgram(), 0) << "LEADS: INIT is selected at the start";

    // Program 9 is the second bass; the browser's way of loading it gives the same chunk.
    ChangeCounter changes;
    processor->addChangeListener(&changes);
    // Selecting program 9 both selects and loads that preset. Its state chunk, trailer included,
    // must equal the chunk made by reading the file and selecting it as the browser does.
    processor->setCurrentProgram(9);
    const auto& chosen = store.getCurrent();
    ASSERT_TRUE(chosen.valid);
    EXPECT_EQ(store.getCategory(chosen.categoryIndex).displayName + ": " + chosen.name, names[9]);
    EXPECT_EQ(processor->getCurrentProgram(), 9);
    juce::MemoryBlock viaProgram;
    processor->getStateInformation(viaProgram);

    auto browsed = makeProcessor();
    const auto payload = browsed->getPresetStore().readPresetFile(juce::File(chosen.path));
    ASSERT_TRUE(payload.has_value());
    browsed->readState(payload->getData(), (int)payload->getSize(), true);
    browsed->getPresetStore().selectPreset(chosen.categoryIndex, chosen.index);
    juce::MemoryBlock viaBrowser;
    browsed->getStateInformation(viaBrowser);
    EXPECT_EQ(viaProgram, viaBrowser);
    processor->dispatchPendingMessages();
    // One change message lets the editor refresh its controls and its preset bar.
    EXPECT_EQ(changes.count, 1) << "the editor refreshes its controls and the preset bar";
    processor->removeChangeListener(&changes);

    // The program a host announces again changes nothing, so edits made since stay; numbers
    // outside the list are ignored.
    processor->getParameters()[mainVolume]->setValueNotifyingHost(0.123f);
    // Program 9 is already current, and -1 and getNumPrograms() lie outside the list, so none of
    // these calls reloads a preset and mainVolume keeps 0.123.
    for (const int program : {9, -1, processor->getNumPrograms()})
        processor->setCurrentProgram(program);
    EXPECT_FLOAT_EQ(value(*processor, mainVolume), 0.123f);
}

TEST_F(PluginState, WithoutFactoryLibraryTheOneProgramIsTheDefault)
{
    auto processor = makeProcessor(false);
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getProgramName(0), "Default");
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    // Selecting the single Default program leaves parameters at their defaults.
    processor->setCurrentProgram(0);
    EXPECT_FLOAT_EQ(value(*processor, mainVolume), instrumentParameters[mainVolume].defaultValue);
}
