#include "OrvelundAudioProcessor.h"
#include "RealTimeCounters.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using realtime::Counts;

// Runs the blocks on a thread of their own, as a host's audio thread would, counting only there.
// The MIDI buffers are built beforehand: filling them allocates, rendering them must not.
Counts renderArmed(OrvelundAudioProcessor& processor, std::vector<juce::MidiBuffer>& blocks, int numSamples,
                   const std::function<void(int)>& beforeBlock = {})
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    realtime::reset(&processor.getCallbackLock()); // the CriticalSection is its pthread mutex
    std::thread audio(
        [&]
        {
            for (size_t i = 0; i < blocks.size(); ++i)
            {
                if (beforeBlock)
                    beforeBlock((int)i); // the host's side, not counted
                realtime::armed = true;
                {
                    const juce::ScopedLock lock(processor.getCallbackLock());
                    processor.processBlock(buffer, blocks[i]);
                }
                realtime::armed = false;
            }
        });
    audio.join();
    return realtime::counts();
}
} // namespace

TEST(RealTimeSafety, SteadyBlocksNeitherAllocateNorLockAnythingButTheCallbackLock)
{
    OrvelundAudioProcessor processor;
    constexpr int blockSize = 256;
    processor.prepareToPlay(48000.0, blockSize);

    // Notes (more than there are voices, so voices are stolen), the pedal, bends and the wheel,
    // a flood past the queue's capacity and host-stop messages, while the host automates every
    // parameter between blocks.
    std::vector<juce::MidiBuffer> blocks(40);
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        auto& midi = blocks[i];
        for (int n = 0; n < 8; ++n)
            midi.addEvent(
                juce::MidiMessage::noteOn(1 + n, 30 + (int)(i * 8 + (size_t)n) % 90, (juce::uint8)90),
                n * 30);
        midi.addEvent(juce::MidiMessage::noteOff(1, 30 + (int)(i * 8) % 90), 250);
        midi.addEvent(juce::MidiMessage::pitchWheel(1, (int)(i * 400) % 16384), 7);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, (int)i * 3 % 128), 9);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, i % 8 < 4 ? 127 : 0), 11);
        if (i == 20)
            for (int n = 0; n < 5000; ++n)
                midi.addEvent(juce::MidiMessage::noteOn(1, n % 128, (juce::uint8)1), n % blockSize);
        if (i % 10 == 9)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, i % 20 == 9 ? 120 : 123, 0), 100);
        if (i % 13 == 5) // a SysEx longer than the processor's local copy
            midi.addEvent(juce::MidiMessage::createSysExMessage("orvelund-sysex-of-some-length", 29), 3);
    }
    // Warm up first: the first block may size what a host did not announce.
    std::vector<juce::MidiBuffer> warmUp(2);
    renderArmed(processor, warmUp, blockSize);

    const auto counts = renderArmed(processor, blocks, blockSize,
                                    [&processor](int block)
                                    {
                                        for (int p = 0; p < 31; ++p)
                                            processor.getHostParameter(p).setValueNotifyingHost(
                                                (float)((block * 7 + p * 3) % 11) / 10.0f);
                                    });
    EXPECT_EQ(counts.allocations, 0) << "heap allocations on the audio thread";
    EXPECT_EQ(counts.foreignLocks, 0) << "locks other than the callback lock";
    EXPECT_GT(counts.callbackLocks, 0) << "the counters see the callback lock";
}

TEST(RealTimeSafety, BoundControllersDoNotAllocate)
{
    // Controllers bound to parameters notify the host through JUCE's parameter objects, which
    // take their own listener locks; they must still not allocate.
    OrvelundAudioProcessor processor;
    processor.prepareToPlay(44100.0, 128);
    std::vector<juce::MidiBuffer> blocks(20);
    for (size_t i = 0; i < blocks.size(); ++i)
        for (int controllerNumber : {7, 19, 30, 48})
            blocks[i].addEvent(juce::MidiMessage::controllerEvent(1, controllerNumber, (int)(i * 13) % 128),
                               (int)i);
    std::vector<juce::MidiBuffer> warmUp(2);
    renderArmed(processor, warmUp, 128);
    EXPECT_EQ(renderArmed(processor, blocks, 128).allocations, 0);
    EXPECT_EQ(processor.getHostParameter(0).get(), (float)((19 * 13) % 128) / 127.0f);
}

TEST(RealTimeSafety, RetunedNotesAndLearningNeitherAllocateNorLock)
{
    OrvelundAudioProcessor processor;
    processor.prepareToPlay(44100.0, 128);

    // Notes on mapped and unmapped keys while the host retunes between blocks.
    const TuningSource tunings[] = {
        {"white.scl", "white\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n", "white.kbm",
         "12\n0\n127\n60\n60\n261.6255653006\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n"},
        {},
    };
    std::vector<juce::MidiBuffer> notes(20);
    for (size_t i = 0; i < notes.size(); ++i)
        for (int n = 0; n < 4; ++n)
        {
            notes[i].addEvent(
                juce::MidiMessage::noteOn(1, 48 + (int)(i * 4 + (size_t)n) % 36, (juce::uint8)90), n);
            notes[i].addEvent(juce::MidiMessage::noteOff(1, 48 + (int)(i * 4 + (size_t)n + 30) % 36), 64 + n);
        }
    std::vector<juce::MidiBuffer> warmUp(2);
    renderArmed(processor, warmUp, 128);
    const auto retuned = renderArmed(
        processor, notes, 128, [&](int block) { EXPECT_EQ(processor.setTuning(tunings[block % 2]), ""); });
    EXPECT_EQ(retuned.allocations, 0);
    EXPECT_EQ(retuned.foreignLocks, 0);

    // Each block learns a controller for the parameter armed before it. The learned controller
    // moves its parameter, which notifies the host through JUCE's listener locks; nothing may
    // allocate.
    std::vector<juce::MidiBuffer> learning(20);
    for (size_t i = 0; i < learning.size(); ++i)
        learning[i].addEvent(juce::MidiMessage::controllerEvent(1, 80 + (int)i, 64), 5);
    const auto learned =
        renderArmed(processor, learning, 128, [&](int block) { processor.learnController(block % 31); });
    EXPECT_EQ(learned.allocations, 0);
    EXPECT_EQ(processor.getControllerFor(19 % 31), 80 + 19);
    EXPECT_EQ(processor.getLearningParameter(), -1);
}
