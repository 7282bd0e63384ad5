#include "ParameterText.h"
#include "PluginHosting.h"
#include "RenderScenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

// The built VST3 and LV2 bundles, loaded through JUCE's own plug-in hosting, must behave as the
// processor does when called directly.
namespace
{
class PluginFormat : public ::testing::TestWithParam<Format>
{
};

// Parameter changes travel between an LV2 host and its plug-in only while it processes.
void processOneBlock(juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    plugin.processBlock(buffer, midi);
}

float valueFor(int index)
{
    return (float)(index + 1) / 32.0f;
}

// A preset file of the build's factory library, by category folder and place in it.
juce::File factoryPresetFile(const juce::String& category, int index)
{
    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator(
             juce::File(ORVELUND_FACTORY_PRESETS_DIR).getChildFile(category), false, "*.orvelundpreset"))
        files.add(entry.getFile());
    files.sort();
    return files[index];
}

// What the instrument holds after a host set normalised value v: an LV2 host sets the control
// port, whose steps and units the value passes through.
float throughHost(Format format, int index, float v)
{
    if (format == Format::vst3)
        return v;
    return *ParameterText::fromPort(index, ParameterText::toPort(index, v));
}

// The factory library's programs as the processor names them, from the build's own files.
std::vector<std::string> factoryProgramNames()
{
    const auto root = juce::File::createTempFile("orvelund-programs");
    const auto folders = SupportFolders::fromRoots(root.getChildFile("user"), root.getChildFile("shared"));
    juce::File(ORVELUND_FACTORY_PRESETS_DIR).copyDirectoryTo(folders.factoryPresetsFolder());
    std::vector<std::string> names;
    {
        OrvelundAudioProcessor processor(folders);
        for (int i = 0; i < processor.getNumPrograms(); ++i)
            names.push_back(processor.getProgramName(i).toStdString());
    }
    root.deleteRecursively();
    return names;
}
} // namespace

TEST_P(PluginFormat, LoadsAsTheInstrument)
{
    auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr) << formatName(GetParam());
    const auto description = plugin->getPluginDescription();
    EXPECT_EQ(description.name, "Orvelund");
    EXPECT_EQ(description.manufacturerName, "Mossbrink");
    if (GetParam() == Format::vst3) // JUCE's LV2 hosting does not read versions
    {
        EXPECT_EQ(description.version, "1.3.1");
    }
    EXPECT_TRUE(description.isInstrument);
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_EQ(plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);
}

TEST_P(PluginFormat, ListsTheFactoryLibraryAsPrograms)
{
    auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    const auto expected = factoryProgramNames();
    ASSERT_EQ(expected.size(), 48u);
    EXPECT_EQ(expected[1], "LEADS: Glass Lead");
    if (GetParam() == Format::lv2)
    {
        // JUCE's LV2 hosting lists the bundle's presets as programs, in an order of its own.
        std::vector<std::string> listed;
        int subSine = -1;
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
        {
            listed.push_back(plugin->getProgramName(i).toStdString());
            if (listed.back() == expected[9])
                subSine = i;
        }
        auto sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, sorted);
        ASSERT_GE(subSine, 0);
        // Chosen in the host, the preset brings its values and makes itself the current preset.
        plugin->setCurrentProgram(subSine);
        processOneBlock(*plugin);
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        const auto chunk = chunkFromState(GetParam(), state);
        ASSERT_EQ(chunk.getSize(), 132u);
        juce::MemoryBlock file;
        ASSERT_TRUE(factoryPresetFile("02_BASSES", 1).loadFileAsData(file));
        EXPECT_EQ(std::memcmp(chunk.getData(), static_cast<const char*>(file.getData()) + 16, 124), 0);
        const int32_t identity[] = {juce::String("BASSES").hashCode(), juce::String("Sub Sine").hashCode()};
        EXPECT_EQ(std::memcmp(static_cast<const char*>(chunk.getData()) + 124, identity, 8), 0);
        for (int i = 0; i < 31; ++i)
            EXPECT_NEAR(instrumentParameterValue(*plugin, i),
                        throughHost(GetParam(), i, static_cast<const float*>(chunk.getData())[i]), 1e-6f)
                << "the host's control " << i << " shows the preset's value";
        return;
    }
    // As a VST3 host reads them: the program list of the edit controller's units. (The reading
    // connects an edit controller of its own, which JUCE does not let go of cleanly: the
    // instance is not used again.)
    EXPECT_EQ(vst3ProgramNames(*plugin), expected);

    // A program chosen through the host sets the parameters to that preset's values, and JUCE's
    // program parameter that comes with the list neither moves the automatable parameters nor
    // changes the state chunk's layout. (The plug-in reports the new values to the host from its
    // own message thread, as output parameter changes, which JUCE's hosting passes to the edit
    // controller but not to its own parameter objects: the state shows what the plug-in holds.)
    plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(plugin->getParameters()[i], findInstrumentParameter(*plugin, i));
    plugin->setCurrentProgram(9);
    processOneBlock(*plugin);
    EXPECT_EQ(plugin->getCurrentProgram(), 9);
    juce::MemoryBlock file;
    ASSERT_TRUE(factoryPresetFile("02_BASSES", 1).loadFileAsData(file));
    ASSERT_EQ(file.getSize(), 140u);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    const auto chunk = chunkFromState(GetParam(), state);
    ASSERT_EQ(chunk.getSize(), 132u) << "the values and the preset's identity";
    EXPECT_EQ(std::memcmp(chunk.getData(), static_cast<const char*>(file.getData()) + 16, 124), 0)
        << "the values of " << expected[9];
    const int32_t identity[] = {juce::String("BASSES").hashCode(), juce::String("Sub Sine").hashCode()};
    EXPECT_EQ(std::memcmp(static_cast<const char*>(chunk.getData()) + 124, identity, 8), 0);
}

// What a VST3 host shows for each value and reads back from a typed one.
TEST(PluginFormatVst3, ParametersShowTheirValuesInTheirUnits)
{
    auto plugin = loadPlugin(Format::vst3);
    ASSERT_NE(plugin, nullptr);
    for (int i = 0; i < 31; ++i)
    {
        auto* parameter = findInstrumentParameter(*plugin, i);
        ASSERT_NE(parameter, nullptr);
        for (const float v : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
        {
            const auto text = ParameterText::toText(i, v);
            EXPECT_EQ(parameter->getText(v, 1024), text) << instrumentParameters[(size_t)i].id;
            EXPECT_NEAR(parameter->getValueForText(text), *ParameterText::fromText(i, text), 1e-6f)
                << instrumentParameters[(size_t)i].id << ": " << text;
        }
    }
}

TEST_P(PluginFormat, PublishesTheThirtyOneParameters)
{
    auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    ASSERT_GE(parameters.size(), 31);
    for (int i = 0; i < 31; ++i)
    {
        const auto& descriptor = instrumentParameters[(size_t)i];
        auto* parameter = findInstrumentParameter(*plugin, i);
        ASSERT_NE(parameter, nullptr) << descriptor.name;
        if (GetParam() == Format::vst3)
        {
            EXPECT_EQ(parameters[i], parameter) << "VST3 keeps the index order";
        }
        EXPECT_EQ(parameter->getName(100), descriptor.name);
        EXPECT_NEAR(instrumentParameterValue(*plugin, i), throughHost(GetParam(), i, descriptor.defaultValue),
                    1e-6f)
            << descriptor.id;
        EXPECT_TRUE(parameter->isAutomatable()) << descriptor.id;
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
        ASSERT_NE(withId, nullptr);
        if (GetParam() == Format::vst3)
        {
            // VST3 identifies parameters by a hash of their ID.
            const auto hash = (uint32_t)juce::String(descriptor.id).hashCode() & 0x7fffffffu;
            EXPECT_EQ(withId->getParameterID(), juce::String(hash)) << descriptor.id;
        }
        else
        {
            // LV2 publishes parameters as control ports whose symbols are the IDs, escaped.
            EXPECT_EQ(withId->getParameterID(), "sym:" + juce::String(descriptor.id).replace(" ", "_20"));
        }
    }
    if (GetParam() == Format::vst3) // LV2 hosts format values themselves
    {
        EXPECT_EQ(parameters[0]->getCurrentValueAsText(), "70%");
    }
}

TEST_P(PluginFormat, RendersTheSameSamplesAsTheProcessor)
{
    for (const auto& golden : goldenScenarios())
    {
        if (golden.settings.sampleRate != 44100.0)
            continue;
        const auto scenario = withControllersAtBlockStarts(golden);
        auto plugin = loadPlugin(GetParam());
        ASSERT_NE(plugin, nullptr);
        const auto hosted = renderScenario(scenario, *plugin);
        const auto direct = renderScenario(scenario);
        ASSERT_EQ(hosted.size(), direct.size());
        const auto [worst, where] = largestDifference(hosted, direct);
        EXPECT_LE(worst, 1e-6f) << formatName(GetParam()) << " " << scenario.name << " differs at frame "
                                << where / 2 << " by " << worst << " (" << hosted[where] << " vs "
                                << direct[where] << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PluginFormat, ::testing::Values(Format::vst3, Format::lv2),
                         [](const auto& testInfo) { return formatName(testInfo.param); });

TEST_P(PluginFormat, StateRoundTripsThroughTheHostAndIntoTheOtherFormat)
{
    const auto format = GetParam();
    const auto other = format == Format::vst3 ? Format::lv2 : Format::vst3;

    auto source = loadPlugin(format);
    ASSERT_NE(source, nullptr);
    for (int i = 0; i < 31; ++i)
        setInstrumentParameter(*source, i, valueFor(i));
    processOneBlock(*source);
    juce::MemoryBlock state;
    source->getStateInformation(state);
    const auto chunk = chunkFromState(format, state);
    ASSERT_GE(chunk.getSize(), 124u);
    const auto* values = static_cast<const float*>(chunk.getData());
    for (int i = 0; i < 31; ++i)
        EXPECT_NEAR(values[i], throughHost(format, i, valueFor(i)), 1e-6f)
            << "the chunk is the parameter block";

    // Into a fresh instance of the same format, and into one of the other format.
    for (const auto target : {format, other})
    {
        auto restored = loadPlugin(target);
        ASSERT_NE(restored, nullptr);
        juce::MemoryBlock fresh;
        restored->getStateInformation(fresh);
        const auto restoredState = target == format ? state : stateWithChunk(target, fresh, chunk);
        restored->setStateInformation(restoredState.getData(), (int)restoredState.getSize());
        processOneBlock(*restored);
        // The host's controls show the restored values; an LV2 host's come with the state it
        // saved, so a chunk carried over from the other format shows in the plug-in's own state.
        if (target == format)
        {
            for (int i = 0; i < 31; ++i)
                EXPECT_NEAR(instrumentParameterValue(*restored, i), throughHost(target, i, values[i]), 1e-6f)
                    << formatName(format) << " to " << formatName(target) << ", parameter " << i;
        }

        // Saved again, it is the same chunk: the same values and the same current preset.
        juce::MemoryBlock saved;
        restored->getStateInformation(saved);
        const auto again = chunkFromState(target, saved);
        EXPECT_EQ(again, chunk) << formatName(format) << " to " << formatName(target);
        for (int i = 0; i < 31 && again.getSize() >= 124; ++i)
            EXPECT_EQ(static_cast<const float*>(again.getData())[i], values[i]) << "parameter " << i;
    }
}

// A host that saves a state, goes on changing things and restores the state at once, without a
// block in between, shows the saved values in its own controls, and the plug-in then holds them.
TEST_P(PluginFormat, ARestoredStateShowsInTheHostsControlsWithoutProcessing)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> anyValue(0.0f, 1.0f);
        std::vector<int> order(31);
        std::iota(order.begin(), order.end(), 0);
        auto plugin = loadPlugin(GetParam());
        ASSERT_NE(plugin, nullptr);

        std::vector<float> saved(31);
        std::shuffle(order.begin(), order.end(), random);
        for (const int i : order)
            setInstrumentParameter(*plugin, i, saved[(size_t)i] = anyValue(random));
        processOneBlock(*plugin);
        juce::MemoryBlock state;
        plugin->getStateInformation(state);

        std::shuffle(order.begin(), order.end(), random);
        for (const int i : order)
            setInstrumentParameter(*plugin, i, anyValue(random));
        plugin->setStateInformation(state.getData(), (int)state.getSize());
        for (int i = 0; i < 31; ++i)
            EXPECT_NEAR(instrumentParameterValue(*plugin, i), throughHost(GetParam(), i, saved[(size_t)i]),
                        1e-6f)
                << formatName(GetParam()) << ", seed " << seed << ", parameter " << i;

        processOneBlock(*plugin);
        juce::MemoryBlock again;
        plugin->getStateInformation(again);
        const auto chunk = chunkFromState(GetParam(), again);
        ASSERT_GE(chunk.getSize(), 124u);
        // An LV2 port names a step of a stepped parameter, which any value of the step stands for.
        for (int i = 0; i < 31; ++i)
        {
            const float held = static_cast<const float*>(chunk.getData())[i];
            const float port = ParameterText::toPort(i, saved[(size_t)i]);
            if (GetParam() == Format::lv2)
                EXPECT_NEAR(ParameterText::toPort(i, held), port, 1e-5f * std::max(1.0f, std::abs(port)))
                    << "seed " << seed << ": the plug-in holds parameter " << i;
            else
                EXPECT_NEAR(held, saved[(size_t)i], 1e-6f)
                    << "seed " << seed << ": the plug-in holds parameter " << i;
        }
    }
}
