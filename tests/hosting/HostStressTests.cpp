#include "OrvelundAudioProcessor.h"
#include "PluginHosting.h"
#include "PresetTestSupport.h"
#include "RenderScenarios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

// Hosts call plug-ins in ways no format documentation lists. Each case here drives the processor (and
// the built bundles through JUCE's hosting) with a seeded stream of odd calls, checks every
// sample it gets back, and then checks that a plain note still sounds exactly as it does on a
// fresh instance.
using namespace ParameterIndex;

namespace
{
enum class Target
{
    direct,
    vst3,
    lv2
};

std::string targetName(Target target)
{
    return target == Target::direct ? "Direct"
                                    : formatName(target == Target::vst3 ? Format::vst3 : Format::lv2);
}

std::unique_ptr<juce::AudioProcessor> create(Target target)
{
    if (target == Target::direct)
        return std::make_unique<OrvelundAudioProcessor>();
    return loadPlugin(target == Target::vst3 ? Format::vst3 : Format::lv2);
}

// Appends an event of any bytes at any position, bypassing MidiBuffer::addEvent, which refuses
// what does not start with a status byte: hosts have been seen to pass on such fragments.
void appendRawEvent(juce::MidiBuffer& midi, int samplePosition, const std::vector<uint8_t>& bytes)
{
    const auto size = (uint16_t)bytes.size();
    midi.data.addArray(reinterpret_cast<const uint8_t*>(&samplePosition), (int)sizeof samplePosition);
    midi.data.addArray(reinterpret_cast<const uint8_t*>(&size), (int)sizeof size);
    midi.data.addArray(bytes.data(), (int)bytes.size());
}

// Renders one block and fails on the first sample that is not finite.
::testing::AssertionResult processFinite(juce::AudioProcessor& processor, int numSamples,
                                         juce::MidiBuffer& midi, int channels = 2)
{
    juce::AudioBuffer<float> buffer(channels, numSamples);
    buffer.clear();
    {
        const juce::ScopedLock lock(processor.getCallbackLock());
        processor.processBlock(buffer, midi);
    }
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            if (!std::isfinite(buffer.getSample(c, i)))
                return ::testing::AssertionFailure()
                       << "sample " << i << " of channel " << c << " in a block of " << numSamples << " is "
                       << buffer.getSample(c, i);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult processFinite(juce::AudioProcessor& processor, int numSamples)
{
    juce::MidiBuffer midi;
    return processFinite(processor, numSamples, midi);
}

juce::MidiBuffer notes(std::initializer_list<int> numbers, int samplePosition = 0)
{
    juce::MidiBuffer midi;
    for (const int note : numbers)
        midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), samplePosition);
    return midi;
}

float peakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// Brings an instance back to a known sound (defaults, no delay return, no chorus sweep, no
// pedal, bend or wheel, nothing sounding) and renders 0.2 s of one note at 44.1 kHz. A working
// instance gives exactly what a fresh one gives, whatever it went through before.
std::vector<float> probeNote(juce::AudioProcessor& processor)
{
    processor.prepareToPlay(44100.0, 512);
    // Each value is set away and back: a hosted LV2 plug-in's controls are the host's ports, and
    // a port the host already holds at the value (while a MIDI controller or a state moved the
    // parameter behind it) changes nothing when set to it again. Each step reaches the plug-in
    // with an empty block.
    for (const bool away : {true, false})
    {
        for (int i = 0; i < 31; ++i)
        {
            const float value =
                (i == delayMix || i == chorus) ? 0.0f : instrumentParameters[(size_t)i].defaultValue;
            setInstrumentParameter(processor, i, away ? (value < 0.5f ? 1.0f : 0.0f) : value);
        }
        juce::AudioBuffer<float> none(2, 0);
        juce::MidiBuffer noMidi;
        const juce::ScopedLock lock(processor.getCallbackLock());
        processor.processBlock(none, noMidi);
    }
    juce::MidiBuffer reset;
    reset.addEvent(juce::MidiMessage::controllerEvent(1, 120, 0), 0);
    reset.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), 0);
    reset.addEvent(juce::MidiMessage::controllerEvent(1, 1, 0), 0);
    reset.addEvent(juce::MidiMessage::pitchWheel(1, 8192), 0);
    std::vector<float> left;
    // Each block re-aims the parameter ramps, which then cover half the remaining way: 40 blocks
    // bring any value to its default within float precision.
    constexpr int settleBlocks = 40;
    for (int block = 0; block < settleBlocks + 20; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi = reset;
        if (block == settleBlocks)
            midi = notes({69});
        juce::AudioBuffer<float> buffer(2, 512);
        buffer.clear();
        {
            const juce::ScopedLock lock(processor.getCallbackLock());
            processor.processBlock(buffer, midi);
        }
        if (block >= settleBlocks)
            left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + 512);
    }
    return left;
}

class HostStress : public ::testing::TestWithParam<Target>
{
protected:
    void SetUp() override
    {
        processor = create(GetParam());
        ASSERT_NE(processor, nullptr);
    }

    // The instance still plays a note, sample for sample as a fresh instance does.
    void expectStillWorks()
    {
        auto fresh = create(GetParam());
        ASSERT_NE(fresh, nullptr);
        const auto expected = probeNote(*fresh);
        const auto played = probeNote(*processor);
        ASSERT_GT(peakOf(expected), 0.05f) << "the probe note sounds";
        ASSERT_EQ(played.size(), expected.size());
        float worst = 0.0f;
        for (size_t i = 0; i < played.size(); ++i)
            worst = std::max(worst, std::abs(played[i] - expected[i]));
        // A ramp re-aimed every block can stop an ulp short of its target.
        EXPECT_LE(worst, 1e-3f) << targetName(GetParam()) << ": the note differs from a fresh instance's";
    }

    std::unique_ptr<juce::AudioProcessor> processor;
    std::mt19937 random{20240611u};
};
} // namespace

TEST_P(HostStress, BlockSizesChangeBetweenCallsAnnouncedOrNot)
{
    processor->prepareToPlay(44100.0, 512);
    auto start = notes({48, 60, 67});
    ASSERT_TRUE(processFinite(*processor, 64, start));

    int announced = 512;
    std::vector<int> sizes{0, 1, 2, 3, 17, 64, 511, 4096, 8192, 0, 8192, 1};
    std::uniform_int_distribution<int> anySize(0, 8192);
    for (int i = 0; i < 24; ++i)
        sizes.push_back(anySize(random));
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        // Every other size is announced first, as a host that reconfigures would. A VST3 host
        // must announce any block longer than its announced maximum: JUCE 7.0.5's VST3 wrapper
        // renders into a scratch buffer of that maximum and would be overrun.
        const bool longerThanAnnounced = sizes[i] > announced;
        if (i % 2 == 1 || (GetParam() == Target::vst3 && longerThanAnnounced))
        {
            processor->prepareToPlay(44100.0, std::max(1, sizes[i]));
            announced = std::max(1, sizes[i]);
        }
        auto midi = notes({(int)(40 + i)}, sizes[i] / 2);
        ASSERT_TRUE(processFinite(*processor, sizes[i], midi)) << "block " << i;
    }
    expectStillWorks();
}

TEST_P(HostStress, SampleRateChangesMidStreamWhileNotesSound)
{
    const double rates[] = {22050.0,  44100.0,  48000.0, 88200.0, 96000.0,
                            176400.0, 192000.0, 44100.0, 192000.0};
    processor->prepareToPlay(44100.0, 256);
    // A long echo with full feedback, so that the delay line carries sound across the changes.
    setInstrumentParameter(*processor, delayMix, 1.0f);
    setInstrumentParameter(*processor, delayFeedback, 1.0f);
    setInstrumentParameter(*processor, delayLength, 0.0f);
    setInstrumentParameter(*processor, delayTempo, 0.0f);
    auto start = notes({45, 57, 64});
    ASSERT_TRUE(processFinite(*processor, 256, start));
    for (const double rate : rates)
    {
        processor->prepareToPlay(rate, 256);
        for (int block = 0; block < 8; ++block)
            ASSERT_TRUE(processFinite(*processor, 256)) << rate;
    }

    if (GetParam() == Target::direct)
    {
        // The held notes keep their voices through every change.
        auto& channel = static_cast<OrvelundAudioProcessor&>(*processor).getChannel();
        for (const int note : {45, 57, 64})
        {
            auto* voice = channel.getVoiceForNoteSlot(note);
            ASSERT_NE(voice, nullptr) << note;
            EXPECT_TRUE(voice->isKeyDown()) << note;
        }
        EXPECT_EQ(channel.getEngineRate(), 2.0 * 192000.0);
    }
    expectStillWorks();
}

TEST_P(HostStress, ProcessingBeforePrepareAndAfterReleaseAndManyInstances)
{
    // A fresh instance rendered before any prepareToPlay.
    auto first = notes({60});
    ASSERT_TRUE(processFinite(*processor, 512, first));
    ASSERT_TRUE(processFinite(*processor, 1024));

    for (int cycle = 0; cycle < 5; ++cycle)
    {
        processor->releaseResources();
        if (cycle % 2 == 0) // and rendered between release and prepare
        {
            ASSERT_TRUE(processFinite(*processor, 128));
        }
        processor->prepareToPlay(cycle % 2 == 0 ? 48000.0 : 44100.0, 128 << cycle);
        auto midi = notes({62 + cycle});
        ASSERT_TRUE(processFinite(*processor, 128 << cycle, midi));
    }

    // Many instances created and destroyed, some alive together, each rendered once.
    std::vector<std::unique_ptr<juce::AudioProcessor>> alive;
    for (int i = 0; i < 12; ++i)
    {
        auto instance = create(GetParam());
        ASSERT_NE(instance, nullptr) << "instance " << i;
        instance->prepareToPlay(44100.0, 256);
        auto midi = notes({50 + i});
        ASSERT_TRUE(processFinite(*instance, 256, midi));
        alive.push_back(std::move(instance));
        if (i % 3 == 2)
            alive.erase(alive.begin());
    }
    alive.clear();
    expectStillWorks();
}

TEST_P(HostStress, MidiFloodsOfEveryKindOfByte)
{
    processor->prepareToPlay(44100.0, 1024);
    // JUCE 7.0.5's VST3 hosting looks controllers up with the raw controller byte and reads past
    // its table for bytes above 127; VST3 carries no raw MIDI, so its host never sends them.
    std::uniform_int_distribution<int> byte(0, GetParam() == Target::vst3 ? 127 : 255);
    std::uniform_int_distribution<int> dataByte(0, 127);
    for (int block = 0; block < 6; ++block)
    {
        const int numSamples = block == 5 ? 64 : 1024;
        std::uniform_int_distribution<int> position(0, numSamples - 1);
        juce::MidiBuffer midi;
        // Every status byte, with whole, short and overlong bodies and wild data bytes.
        for (int status = 0x80; status <= 0xff; ++status)
            for (int length = 1; length <= 3; ++length)
            {
                // JUCE 7.0.5's VST3 hosting turns a lone SysEx start byte into a data event of
                // 2^32 - 1 bytes, which its wrapper then copies: a fault of the host side.
                if (GetParam() == Target::vst3 && status == 0xf0 && length == 1)
                    continue;
                std::vector<uint8_t> bytes{(uint8_t)status};
                for (int i = 1; i < length; ++i)
                    bytes.push_back((uint8_t)(block % 2 == 0 ? dataByte(random) : byte(random)));
                appendRawEvent(midi, position(random), bytes);
            }
        // More than the queue holds: notes, bends, controllers (including 120 and 123) and
        // running-status fragments without a status byte.
        for (int i = 0; i < 5000; ++i)
        {
            const int kind = i % 5;
            std::vector<uint8_t> bytes;
            if (kind == 0)
                bytes = {(uint8_t)(0x90 | (i & 15)), (uint8_t)byte(random), (uint8_t)dataByte(random)};
            else if (kind == 1)
                bytes = {(uint8_t)(0xb0 | (i & 15)), (uint8_t)(i % 128), (uint8_t)byte(random)};
            else if (kind == 2)
                bytes = {(uint8_t)0xe0, (uint8_t)dataByte(random), (uint8_t)dataByte(random)};
            else if (kind == 3)
                bytes = {(uint8_t)dataByte(random), (uint8_t)dataByte(random)};
            else
                bytes = {(uint8_t)(0x80 | (i & 15)), (uint8_t)dataByte(random), (uint8_t)byte(random)};
            appendRawEvent(midi, position(random), bytes);
        }
        // SysEx, whole and unterminated, and positions outside the block.
        std::vector<uint8_t> sysex{0xf0};
        for (int i = 0; i < 300; ++i)
            sysex.push_back((uint8_t)dataByte(random));
        appendRawEvent(midi, position(random), sysex);
        sysex.push_back(0xf7);
        appendRawEvent(midi, position(random), sysex);
        if (GetParam() == Target::direct) // JUCE's hosting trusts the buffer's positions
        {
            appendRawEvent(midi, -5, {0x90, 60, 100});
            appendRawEvent(midi, numSamples + 7, {0x90, 61, 100});
        }
        ASSERT_TRUE(processFinite(*processor, numSamples, midi)) << "block " << block;
    }
    expectStillWorks();
}

TEST_P(HostStress, EveryParameterAutomatedEveryBlockIncludingTheEnds)
{
    processor->prepareToPlay(44100.0, 256);
    std::uniform_real_distribution<float> anyValue(0.0f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> note(24, 108);
    for (int block = 0; block < 120; ++block)
    {
        for (int i = 0; i < 31; ++i)
        {
            const int k = kind(random);
            const float value = k == 0 ? 0.0f : k == 1 ? 1.0f : anyValue(random);
            setInstrumentParameter(*processor, i, value);
        }
        juce::MidiBuffer midi;
        if (block % 4 == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, note(random), (juce::uint8)127), 0);
        if (block % 6 == 5)
            midi.addEvent(juce::MidiMessage::allNotesOff(1), 100);
        ASSERT_TRUE(processFinite(*processor, 256, midi)) << "block " << block;
    }
    expectStillWorks();
}

TEST_P(HostStress, RandomStateChunks)
{
    processor->prepareToPlay(44100.0, 256);
    juce::MemoryBlock templateState;
    if (GetParam() != Target::direct)
        processor->getStateInformation(templateState);

    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> anySize(0, 400);
    const int sizes[] = {0, 1, 3, 4, 123, 124, 125, 128, 131, 132, 133, 140, 4096};
    for (int round = 0; round < 40; ++round)
    {
        const int size = round < (int)std::size(sizes) ? sizes[round] : anySize(random);
        juce::MemoryBlock chunk((size_t)size);
        auto* bytes = static_cast<uint8_t*>(chunk.getData());
        for (int i = 0; i < size; ++i)
            bytes[i] = (uint8_t)byte(random);
        // Now and then whole words of NaN, infinity and denormals.
        for (int i = 0; i + 4 <= size && round % 3 == 0; i += 4)
        {
            const uint32_t specials[] = {0x7fc00000u, 0x7f800000u, 0xff800000u, 0x00000001u, 0x3f800001u};
            std::memcpy(bytes + i, &specials[(size_t)(i / 4) % std::size(specials)], 4);
        }

        if (GetParam() == Target::direct)
        {
            processor->setStateInformation(chunk.getData(), (int)chunk.getSize());
        }
        else
        {
            const auto state =
                stateWithChunk(GetParam() == Target::vst3 ? Format::vst3 : Format::lv2, templateState, chunk);
            processor->setStateInformation(state.getData(), (int)state.getSize());
        }
        for (auto* parameter : processor->getParameters())
        {
            const float value = parameter->getValue();
            ASSERT_TRUE(value >= 0.0f && value <= 1.0f) << "round " << round << ": " << value;
        }
        auto midi = notes({36 + round});
        ASSERT_TRUE(processFinite(*processor, 256, midi)) << "round " << round;
        ASSERT_TRUE(processFinite(*processor, 256)) << "round " << round;
    }
    expectStillWorks();
}

INSTANTIATE_TEST_SUITE_P(Targets, HostStress, ::testing::Values(Target::direct, Target::vst3, Target::lv2),
                         [](const auto& testInfo) { return targetName(testInfo.param); });

namespace
{
class RandomPresetFiles : public presettest::PresetFolders
{
};
} // namespace

TEST_F(RandomPresetFiles, AreListedOrSkippedAndLoadOnlyWhatIsValid)
{
    // Random files among real ones, in a factory category and the user folder: the store lists
    // what passes its checks and the loading path (decode, then read as a preset) takes anything.
    std::mt19937 random{77u};
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> anySize(0, 300);
    const juce::File places[] = {factoryRoot().getChildFile("LEADS"), userPresets()};
    std::vector<juce::MemoryBlock> files;
    for (int i = 0; i < 60; ++i)
    {
        juce::MemoryBlock data;
        if (i % 4 == 0)
        {
            // A valid header over a random payload.
            data = PresetFileFormat::encodePresetFile(presettest::valuesBlock(0.5f));
            for (size_t k = 16; k < data.getSize(); ++k)
                data[k] = (char)byte(random);
        }
        else
        {
            const int size = i % 4 == 1 ? 140 : i % 4 == 2 ? 124 : anySize(random);
            data.setSize((size_t)size);
            for (int k = 0; k < size; ++k)
                data[k] = (char)byte(random);
        }
        presettest::writeFile(places[i % 2].getChildFile("Random " + juce::String(i) + ".orvelundpreset"),
                              data);
        files.push_back(data);
    }

    OrvelundAudioProcessor processor(folders());
    auto& store = processor.getPresetStore();
    for (int c = 0; c < store.getNumCategories(); ++c)
        store.scanCategory(c);
    processor.prepareToPlay(44100.0, 256);
    for (const auto& data : files)
    {
        const bool valid = store.isValidPresetData(data.getData(), data.getSize());
        const auto payload = store.decodePresetData(data.getData(), data.getSize());
        EXPECT_EQ(valid, payload.has_value());
        if (payload)
            processor.readState(payload->getData(), (int)payload->getSize(), true);
        for (auto* parameter : processor.getParameters())
            ASSERT_TRUE(parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);
        auto midi = notes({60});
        ASSERT_TRUE(processFinite(processor, 256, midi));
    }
}
