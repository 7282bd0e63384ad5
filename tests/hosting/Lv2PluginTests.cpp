/*
 * Drives the plug-in through its LV2 descriptor with Lv2TestHost and checks three paths: control
 * port values becoming normalised parameter values, MIDI and tempo objects from the events port
 * reaching the processor, and the state interface saving and restoring the processor's chunk.
 * StoredState plays the host's side of that interface, keeping each stored property's bytes and
 * type by URID so that restore reads back exactly what save wrote. Each test makes fresh hosts and
 * runs a block after setting ports before it checks anything.
 */
#include "Lv2TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ParameterIndex;

namespace
{
// The largest absolute sample of the last block over both channels, so 0 means the block was
// silent.
float peakOf(const Lv2TestHost& host)
{
    float peak = 0.0f;
    for (size_t i = 0; i < Lv2TestHost::blockSize; ++i)
        peak = std::max({peak, std::abs(host.left[i]), std::abs(host.right[i])});
    return peak;
}

// A state as an LV2 host keeps it: properties by key, with their types.
struct StoredState
{
    struct Property
    {
        uint32_t type;
        std::vector<char> bytes;
    };
    std::map<uint32_t, Property> properties;

    static LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                                  uint32_t type, uint32_t)
    {
        const auto* bytes = static_cast<const char*>(value);
        // A second store under the same key replaces the first, and the bytes are copied so they
        // outlive the plug-in's buffer.
        static_cast<StoredState*>(handle)->properties[key] = {type, std::vector<char>(bytes, bytes + size)};
        return LV2_STATE_SUCCESS;
    }

    static const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                uint32_t* flags)
    {
        auto& properties = static_cast<StoredState*>(handle)->properties;
        const auto found = properties.find(key);
        // An absent key gives nullptr without touching the out-parameters, which the plug-in must
        // read as no such property.
        if (found == properties.end())
            return nullptr;
        *size = found->second.bytes.size();
        *type = found->second.type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        // The pointer stays valid while the map entry lives, that is for the whole restore call.
        return found->second.bytes.data();
    }
};

// The processor's own state bytes, compared before and after a restore to see whether anything
// changed.
juce::MemoryBlock chunkOf(OrvelundAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    return chunk;
}
} // namespace

TEST(Lv2Plugin, ControlPortsSetParametersInTheirUnits)
{
    Lv2TestHost host;
    host.run();
    struct Case
    {
        int index;
        float port;
        float expected; // the parameter's normalised value
    };
    // Each expected value follows from the parameter's own mapping: mainVolume's port 25 is 0.25,
    // and modAttack's port 0.5 maps linearly to (0.5 - 0.01) / 1.98.
    for (const auto& c :
         {Case{mainVolume, 25.0f, 0.25f}, Case{delayTempo, 90.0f, 30.0f / 180.0f},
          Case{modFreqMult, 2.0f, 0.5f}, Case{delayLength, 4.0f, 0.8f}, Case{delaySyncToHost, 1.0f, 1.0f},
          Case{modAttack, 0.5f, (0.5f - 0.01f) / 1.98f}, Case{adsrRelease, std::sqrt(6.0f) / 2.0f, 0.5f},
          Case{highcutFreq, 5000.0f, 0.5f}, Case{wobbleSpeed, 1.0f, 0.2f}, Case{chorus, 250.0f, 1.0f}})
    {
        // Writing the array element is enough, because the host connected each parameter's port to
        // controls at the same index.
        host.controls[(size_t)c.index] = c.port;
        host.run();
        EXPECT_NEAR(host.processor().getHostParameter(c.index).get(), c.expected, 1e-6f)
            << instrumentParameters[(size_t)c.index].id;
    }

    // A port that is not a number changes nothing; one that shows the parameter's own value (the
    // window's change coming back) leaves the exact value, not its rounding through the unit.
    host.controls[mainVolume] = std::numeric_limits<float>::quiet_NaN();
    host.run();
    // The NaN port leaves the 0.25 set by the first case above, so that case must stay first for
    // this to hold.
    EXPECT_FLOAT_EQ(host.processor().getHostParameter(mainVolume).get(), 0.25f);
    auto& decay = host.processor().getHostParameter(adsrDecay);
    decay.setValueNotifyingHost(0.123456789f);
    const float exact = decay.get();
    // The exact value converted to port units and then read back must keep the same float, not the
    // value rounded through the unit.
    host.controls[adsrDecay] = ParameterText::toPort(adsrDecay, exact);
    host.run();
    EXPECT_EQ(decay.get(), exact);
}

TEST(Lv2Plugin, PlaysMidiAndFollowsTheHostsTempoFromTheEventsPort)
{
    Lv2TestHost host;
    host.run();
    EXPECT_EQ(peakOf(host), 0.0f);
    // A note-on (0x90) for key 60 at velocity 100 at frame 10, with a tempo object at frame 0
    // whose speed of 1 marks the transport as rolling.
    host.addMidi(10, {0x90, 60, 100});
    host.addTempo(0, 96.0f, 1.0f);
    for (int block = 0; block < 8; ++block)
        host.run();
    EXPECT_GT(peakOf(host), 0.01f) << "the note sounds";
    // After the blocks, the play head reports the 96 bpm and the playing flag taken from the
    // events port.
    const auto position = host.processor().getPlayHead()->getPosition();
    ASSERT_TRUE(position.hasValue());
    EXPECT_EQ(position->getBpm().orFallback(0.0), 96.0);
    EXPECT_TRUE(position->getIsPlaying());
}

TEST(Lv2Plugin, StateIsTheProcessorsChunkAndSessionsOfTheEarlierWrapperStillLoad)
{
    Lv2TestHost first;
    // Each value (i + 1) / 40 is distinct, so a parameter read back at the wrong place in the
    // chunk would show.
    for (int i = 0; i < instrumentParameterCount; ++i)
        first.processor().getHostParameter(i).setValueNotifyingHost((float)(i + 1) / 40.0f);
    StoredState saved;
    const auto* state = static_cast<const LV2_State_Interface*>(
        Lv2PluginInstance::descriptor.extension_data(LV2_STATE__interface));
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->save(&first.plugin(), StoredState::store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    const auto key = first.urid((Lv2Identity::stateKey).toRawUTF8());
    // Save writes exactly one property, under stateKey and typed atom Chunk, and its bytes equal
    // getStateInformation.
    ASSERT_EQ(saved.properties.size(), 1u);
    EXPECT_EQ(saved.properties[key].type, first.urid(LV2_ATOM__Chunk));
    const auto chunk = chunkOf(first.processor());
    EXPECT_EQ(juce::MemoryBlock(saved.properties[key].bytes.data(), saved.properties[key].bytes.size()),
              chunk);

    Lv2TestHost second;
    // Restoring those bytes into a second instance gives back the identical chunk.
    ASSERT_EQ(state->restore(&second.plugin(), StoredState::retrieve, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    EXPECT_EQ(chunkOf(second.processor()), chunk);

    // A session saved with JUCE's wrapper: its chunk as JUCE's own Base64 text (from the state
    // that wrapper wrote, values (i + 1) / 32).
    const auto fixture = juce::File(ORVELUND_JUCE_LV2_STATE).loadFileAsString();
    // Takes the quoted text after the StateString key up to the next quote; the assert catches a
    // fixture without it.
    const auto text = fixture.fromFirstOccurrenceOf(":StateString> \"", false, false)
                          .upToFirstOccurrenceOf("\"", false, false);
    ASSERT_TRUE(text.isNotEmpty());
    StoredState old;
    // The legacy text goes under juceStateKey as an atom String, with its terminating zero byte
    // included by the + 1.
    old.properties[second.urid(Lv2Identity::juceStateKey.toRawUTF8())] = {
        second.urid(LV2_ATOM__String),
        std::vector<char>(text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8() + 1)};
    Lv2TestHost third;
    ASSERT_EQ(state->restore(&third.plugin(), StoredState::retrieve, &old, 0, nullptr), LV2_STATE_SUCCESS);
    for (int i = 0; i < instrumentParameterCount; ++i)
        EXPECT_EQ(third.processor().getHostParameter(i).get(), (float)(i + 1) / 32.0f) << "parameter " << i;
    // Running a block after restore must not overwrite the restored values with the ports'
    // defaults.
    third.run();
    EXPECT_EQ(third.processor().getHostParameter(mainVolume).get(), 1.0f / 32.0f)
        << "ports the host never set leave the restored values";

    // What cannot be read changes nothing and says why.
    struct Case
    {
        const char* what;
        const char* key;
        const char* type;
        std::string bytes;
        LV2_State_Status expected;
    };
    const auto chunkType = LV2_ATOM__Chunk;
    for (const auto& c :
         {Case{"no property", "urn:nothing", chunkType, "x", LV2_STATE_ERR_NO_PROPERTY},
          Case{"chunk of another type", nullptr, LV2_ATOM__Int, "1234", LV2_STATE_ERR_BAD_TYPE},
          Case{"old text that is no Base64", "old", LV2_ATOM__String, "###", LV2_STATE_ERR_UNKNOWN}})
    {
        Lv2TestHost host;
        StoredState bad;
        // A null key stands for the current state key, "old" for the legacy key, and any other
        // string is mapped as a URI.
        const auto badKey = c.key == nullptr              ? host.urid(Lv2Identity::stateKey.toRawUTF8())
                            : std::string(c.key) == "old" ? host.urid(Lv2Identity::juceStateKey.toRawUTF8())
                                                          : host.urid(c.key);
        bad.properties[badKey] = {host.urid(c.type), std::vector<char>(c.bytes.begin(), c.bytes.end() + 1)};
        const auto before = chunkOf(host.processor());
        // A missing property gives NO_PROPERTY, the wrong type under the state key gives BAD_TYPE,
        // and unreadable legacy text gives UNKNOWN.
        EXPECT_EQ(state->restore(&host.plugin(), StoredState::retrieve, &bad, 0, nullptr), c.expected)
            << c.what;
        // A failed restore must leave the chunk byte for byte as it was.
        EXPECT_EQ(chunkOf(host.processor()), before) << c.what;
    }
}
