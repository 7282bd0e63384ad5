/*
 * Tests drive the processor the way a host does: the harness prepares it, optionally switches to a
 * mono output bus, then renders blocks with every MIDI event at sample 0 while holding the
 * callback lock. FixedPlayHead stands in for the host transport and reports a chosen tempo, no
 * tempo, or no position at all. The tests check the processor's identity and bus layouts, its 31
 * parameters and their controller bindings, and how it handles MIDI and host tempo. They also
 * cover mono rendering, zero-length blocks, non-finite parameter values, notes queued from other
 * threads and state round trips.
 */
#include "OrvelundAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace ParameterIndex;

namespace
{
// Reports a fixed position: nothing at all when hasPosition is false, otherwise a PositionInfo
// that carries a tempo only when one was given.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedPlayHead(std::optional<double> bpmToReport, bool hasPosition = true)
        : bpm(bpmToReport)
        , positionAvailable(hasPosition)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        // An empty Optional models a host that cannot report a position, which the tempo test
        // expects to fall back to 120.
        if (!positionAvailable)
            return {};
        PositionInfo info;
        // With std::nullopt the position carries no bpm, and the processor must pick its default,
        // just as for NaN.
        if (bpm)
            info.setBpm(*bpm);
        return info;
    }

private:
    std::optional<double> bpm;
    bool positionAvailable;
};

struct ProcessorHarness
{
    explicit ProcessorHarness(int channels = 2, double rate = 44100.0, int block = 512)
        : blockSize(block)
    {
        // The layout is set only for mono, and before prepareToPlay, so the processor is prepared
        // for the layout it will render.
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.outputBuses.add(juce::AudioChannelSet::mono());
            EXPECT_TRUE(processor.setBusesLayout(layout));
        }
        processor.prepareToPlay(rate, block);
        buffer.setSize(channels, block);
    }

    void process(std::initializer_list<juce::MidiMessage> messages = {}, int numSamples = -1)
    {
        // A negative numSamples means the full block. Passing 0 gives an empty buffer, and
        // avoidReallocating keeps that resize from reallocating.
        buffer.setSize(buffer.getNumChannels(), numSamples < 0 ? blockSize : numSamples, false, false, true);
        buffer.clear();
        juce::MidiBuffer midi;
        for (const auto& message : messages)
            midi.addEvent(message, 0);
        // Holds the same lock a host holds around processBlock; queueNoteOn and queueNoteOff from
        // other threads rely on it too.
        const juce::ScopedLock lock(processor.getCallbackLock());
        processor.processBlock(buffer, midi);
    }

    // Reads the value the engine's channel holds, which lags the host parameter by one block after
    // a controller moves it.
    float engineTarget(int index) { return processor.getChannel().getParameterNormalised(index); }

    OrvelundAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    int blockSize;
};
} // namespace

TEST(Processor, IdentityAndBuses)
{
    OrvelundAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "Orvelund");
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_EQ(processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getParameters().size(), 31);

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add(juce::AudioChannelSet::create5point1());
    // 5.1 is refused while mono is accepted; stereo is the default layout checked above.
    EXPECT_FALSE(processor.checkBusesLayoutSupported(layout));
    layout.outputBuses.getReference(0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE(processor.checkBusesLayoutSupported(layout));
}

TEST(Processor, ParametersMatchTheDescriptorTable)
{
    OrvelundAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < 31; ++i)
    {
        const auto& descriptor = instrumentParameters[(size_t)i];
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*>(parameters[i]);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->getParameterID(), descriptor.id);
        EXPECT_EQ(parameter->getName(100), descriptor.name);
        EXPECT_EQ(parameters[i]->getDefaultValue(), descriptor.defaultValue);
        EXPECT_EQ(parameters[i]->getValue(), descriptor.defaultValue);
        EXPECT_TRUE(parameters[i]->isAutomatable());
        // Parameter 0 is bound to controller 7 and parameter i to 18 + i, so parameters 1 to 30
        // use controllers 19 to 48, and getParameterForController inverts that.
        EXPECT_EQ(processor.getControllerFor(i), i == 0 ? 7 : 18 + i);
        EXPECT_EQ(processor.getParameterForController(processor.getControllerFor(i)), i);
    }
    EXPECT_EQ(parameters[mainVolume]->getCurrentValueAsText(), "70%");
    // The mod wheel (1) and the sustain pedal (64) are bound to no parameter.
    EXPECT_EQ(processor.getParameterForController(1), -1);
    EXPECT_EQ(processor.getParameterForController(64), -1);
}

TEST(Processor, VelocityZeroNoteOnIsANoteOff)
{
    ProcessorHarness harness;
    harness.process({juce::MidiMessage::noteOn(1, 60, (juce::uint8)100)});
    auto* voice = harness.processor.getChannel().getVoiceForNoteSlot(60);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->isKeyDown());
    // The voice object stays reachable through the saved pointer; a velocity of zero only releases
    // its key.
    harness.process({juce::MidiMessage::noteOn(1, 60, (juce::uint8)0)});
    EXPECT_FALSE(voice->isKeyDown());
}

TEST(Processor, PitchBendCentreIsNotQuiteZero)
{
    ProcessorHarness harness;
    harness.process({juce::MidiMessage::pitchWheel(1, 8192)});
    // The expected value is 2^-14, so the wheel's centre of 8192 does not come out as exactly
    // zero.
    EXPECT_EQ(harness.processor.getChannel().getPitchBend(), 0.00006103515625);
}

TEST(Processor, BoundControllersSetParametersOneBlockBeforeTheEngine)
{
    ProcessorHarness harness;
    // Controller 7 on channel 5 sets mainVolume to 127/127 = 1.0 at once, while the engine still
    // holds 0.7 until the next block picks the value up.
    harness.process({juce::MidiMessage::controllerEvent(5, 7, 127)});
    EXPECT_EQ(harness.processor.getHostParameter(mainVolume).get(), 1.0f) << "controller 7 on any channel";
    EXPECT_FLOAT_EQ(harness.engineTarget(mainVolume), 0.7f) << "the engine hears it at the next block";
    harness.process();
    EXPECT_EQ(harness.engineTarget(mainVolume), 1.0f);

    for (int i = 1; i < 31; ++i)
    {
        harness.process({juce::MidiMessage::controllerEvent(1, 18 + i, 127)});
        EXPECT_EQ(harness.processor.getHostParameter(i).get(), 1.0f) << "controller " << 18 + i;
    }
}

TEST(Processor, SustainAndModWheelNeverSetParameters)
{
    ProcessorHarness harness;
    juce::Array<float> before;
    for (auto* parameter : harness.processor.getParameters())
        before.add(parameter->getValue());
    harness.process(
        {juce::MidiMessage::controllerEvent(1, 64, 127), juce::MidiMessage::controllerEvent(1, 1, 127)});
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(harness.processor.getParameters()[i]->getValue(), before[i]);
    // Both controllers reach the channel as pedal and wheel values of 1.0 instead.
    EXPECT_EQ(harness.processor.getChannel().getSustainPedal(), 1.0f);
    EXPECT_EQ(harness.processor.getChannel().getModWheel(), 1.0);
}

TEST(Processor, HostTempoIsClampedAndDefaulted)
{
    struct Case
    {
        std::optional<double> bpm;
        bool hasPosition;
        double expected;
    };
    // Tempos are clamped to 60..240 (300 gives 240, 30 gives 60). A missing bpm, a missing
    // position or NaN gives 120.
    const Case cases[] = {
        {300.0, true, 240.0},         {30.0, true, 60.0},
        {97.5, true, 97.5},           {std::nullopt, true, 120.0},
        {std::nullopt, false, 120.0}, {std::numeric_limits<double>::quiet_NaN(), true, 120.0}};
    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        FixedPlayHead playHead(c.bpm, c.hasPosition);
        harness.processor.setPlayHead(&playHead);
        harness.process();
        EXPECT_EQ(harness.processor.getChannel().getHostTempo(), c.expected);
        // The processor keeps only a pointer to the play head, so it is detached before the local
        // FixedPlayHead goes out of scope.
        harness.processor.setPlayHead(nullptr);
    }

    ProcessorHarness noPlayHead;
    noPlayHead.process();
    // Without any play head the channel's host tempo stays at 0, unlike the 120 fallback used when
    // a play head exists.
    EXPECT_EQ(noPlayHead.processor.getChannel().getHostTempo(), 0.0) << "no play head, no host tempo";
}

TEST(Processor, MonoOutputRendersTheLeftSideWithEqualPeaks)
{
    ProcessorHarness mono(1);
    ProcessorHarness stereo(2);
    // Each harness gets one note in block 0 and then 19 empty blocks, so both renders see
    // identical input.
    for (auto* harness : {&mono, &stereo})
        for (int b = 0; b < 20; ++b)
            harness->process(b == 0 ? std::initializer_list<juce::MidiMessage>{juce::MidiMessage::noteOn(
                                          1, 64, (juce::uint8)110)}
                                    : std::initializer_list<juce::MidiMessage>{});
    EXPECT_GT(mono.processor.peakLeft.load(), 0.0f);
    // In mono, the right peak mirrors the left one, and the single channel matches the stereo left
    // channel sample for sample.
    EXPECT_EQ(mono.processor.peakLeft.load(), mono.processor.peakRight.load());
    EXPECT_EQ(mono.processor.peakLeft.load(), stereo.processor.peakLeft.load());
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ(mono.buffer.getSample(0, k), stereo.buffer.getSample(0, k));
}

TEST(Processor, ZeroSampleBlocksRenderNothingAndKeepThePeaks)
{
    ProcessorHarness harness;
    harness.process({juce::MidiMessage::noteOn(1, 64, (juce::uint8)110)});
    harness.process();
    const float peak = harness.processor.peakLeft.load();
    ASSERT_GT(peak, 0.0f);
    // Overwriting the peak with half its value shows whether the zero-sample block below touches
    // it at all.
    harness.processor.peakLeft = 0.5f * peak;
    harness.process({}, 0);
    EXPECT_EQ(harness.processor.peakLeft.load(), 0.5f * peak);
    harness.process();
    for (int k = 0; k < harness.blockSize; ++k)
        ASSERT_TRUE(std::isfinite(harness.buffer.getSample(0, k)));
}

TEST(Processor, NonFiniteParameterValuesNeverReachTheEngine)
{
    ProcessorHarness harness;
    harness.process({juce::MidiMessage::noteOn(1, 64, (juce::uint8)110)});
    // The cast reaches setValue through the base-class interface, letting the test store a NaN and
    // an infinity as normalised values.
    auto& volume =
        static_cast<juce::AudioProcessorParameter&>(harness.processor.getHostParameter(mainVolume));
    auto& feedback =
        static_cast<juce::AudioProcessorParameter&>(harness.processor.getHostParameter(modFeedback));
    volume.setValue(std::numeric_limits<float>::quiet_NaN());
    feedback.setValue(std::numeric_limits<float>::infinity());
    for (int b = 0; b < 4; ++b)
        harness.process();
    // NaN volume leaves the engine on its last finite value, 0.7, and the sound still plays
    // (magnitude above zero).
    EXPECT_FLOAT_EQ(harness.engineTarget(mainVolume), 0.7f) << "the last good value is kept";
    EXPECT_TRUE(std::isfinite(harness.engineTarget(modFeedback)));
    for (int k = 0; k < harness.blockSize; ++k)
        ASSERT_TRUE(std::isfinite(harness.buffer.getSample(0, k)));
    EXPECT_GT(harness.buffer.getMagnitude(0, 0, harness.blockSize), 0.0f);
}

TEST(Processor, QueuedNotesFromOtherThreadsTakeTheCallbackLock)
{
    ProcessorHarness harness;
    harness.processor.queueNoteOn(60, 0.8f);
    // The note waits in the channel's queue, one event, until the next block renders it.
    EXPECT_EQ(harness.processor.getChannel().getQueuedEventCount(), 1);
    harness.process();
    auto* voice = harness.processor.getChannel().getVoiceForNoteSlot(60);
    ASSERT_NE(voice, nullptr);
    // The 0.8 passed to queueNoteOn shows up as voice parameter 1 of the voice on note 60.
    EXPECT_FLOAT_EQ(voice->getVoiceParameter(1), 0.8f);
    harness.processor.queueNoteOff(60, 0.0f);
    harness.process();
    EXPECT_FALSE(voice->isKeyDown());
}

TEST(Processor, StateHoldsTheParameterValues)
{
    // Folders without presets, so that no preset identity follows the values.
    const auto root = juce::File::createTempFile("orvelund-state-test");
    const auto folders = SupportFolders::fromRoots(root, root, "Orvelund");
    const juce::ScopeGuard removeRoot{[&root] { root.deleteRecursively(); }};
    OrvelundAudioProcessor source(folders);
    source.getHostParameter(modFeedback).setValueNotifyingHost(0.9f);
    juce::MemoryBlock state;
    source.getStateInformation(state);
    // 124 bytes is 31 values of 4 bytes each, with no preset trailer since these folders hold no
    // presets.
    EXPECT_EQ(state.getSize(), 124u);

    OrvelundAudioProcessor restored(folders);
    restored.setStateInformation(state.getData(), (int)state.getSize());
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(restored.getParameters()[i]->getValue(), source.getParameters()[i]->getValue()) << i;

    // A short block restores what it covers and silences the delay return.
    restored.setStateInformation(state.getData(), 100);
    EXPECT_EQ(restored.getHostParameter(delayMix).get(), 0.0f);
}

TEST(Processor, HostStopMessagesReleaseOrSilenceButSetNoParameter)
{
    struct Case
    {
        int controllerNumber;
        bool voiceStillActive; // all notes off releases; all sound off frees the voice at once
    };
    // Controller 123 releases the note, so the voice leaves its note slot but stays active.
    // Controller 120 frees it, leaving no active voice.
    for (const auto& c : {Case{123, true}, Case{120, false}})
    {
        ProcessorHarness harness;
        harness.process({juce::MidiMessage::noteOn(1, 60, (juce::uint8)100)});
        juce::Array<float> before;
        for (auto* parameter : harness.processor.getParameters())
            before.add(parameter->getValue());
        // Sent on channel 16 to show that channel does not matter, with value 127 to show no
        // parameter picks it up.
        harness.process({juce::MidiMessage::controllerEvent(16, c.controllerNumber, 127)});

        auto& channel = harness.processor.getChannel();
        EXPECT_EQ(channel.getVoiceForNoteSlot(60), nullptr) << c.controllerNumber;
        EXPECT_EQ(channel.getActiveVoiceCount(), c.voiceStillActive ? 1 : 0) << c.controllerNumber;
        for (int i = 0; i < 31; ++i)
            EXPECT_EQ(harness.processor.getParameters()[i]->getValue(), before[i]) << c.controllerNumber;
        EXPECT_EQ(harness.processor.getParameterForController(c.controllerNumber), -1);
    }
}
