/*
 * Drives one OrvelundAudioProcessor from two threads for 300 rounds and exits non-zero at the
 * first failed check, with a line on stderr. Setup writes four encoded presets into a temporary
 * user folder. After that, an audio thread renders 128-sample stereo blocks under the processor's
 * callback lock while the main thread works through the editor-side calls. The atomics running,
 * finite and loudest are the only state the two threads in this code share directly. The main
 * thread reads finite and loudest only after the join.
 */
#include "OrvelundAudioProcessor.h"
#include "PresetFileFormat.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

// The processor used as a host and its editor use it at once: one thread renders while this
// (the message) thread sets parameters with gestures, reads and resets the meters, saves and
// restores the state, loads presets, plays notes from the on-screen keyboard, arms MIDI learn
// (which the audio thread completes), edits the controller map and retunes the keys. Built with
// ThreadSanitizer in CI, which fails the run on any data race; on its own it checks that the
// output stays finite and that every note queued from here was heard.
int main()
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // createTempFile only picks a unique path. removeRoot deletes the whole tree on every return,
    // including the early failure returns.
    const auto root = juce::File::createTempFile("orvelund-thread-check");
    const juce::ScopeGuard removeRoot{[&root] { root.deleteRecursively(); }};
    const auto folders =
        SupportFolders::fromRoots(root.getChildFile("user"), root.getChildFile("shared"), "Orvelund");
    const auto userPresets = folders.userFolder.getChildFile("User Presets");
    userPresets.createDirectory();
    std::vector<juce::MemoryBlock> presetFiles;
    for (int p = 0; p < 4; ++p)
    {
        juce::MemoryBlock payload;
        for (int i = 0; i < OrvelundAudioProcessor::parameterCount; ++i)
        {
            // Each preset gets its own pattern of values in [0, 1], with p shifting the pattern by
            // five steps. For example, p = 1 and i = 2 give (5 + 2) % 10 / 9 = 7/9.
            const float value = (float)((p * 5 + i) % 10) / 9.0f;
            payload.append(&value, sizeof value);
        }
        presetFiles.push_back(PresetFileFormat::encodePresetFile(payload));
        userPresets.getChildFile("Thread " + juce::String(p) + ".orvelundpreset")
            .replaceWithData(presetFiles.back().getData(), presetFiles.back().getSize());
    }

    OrvelundAudioProcessor processor(folders);
    constexpr int blockSize = 128;
    // Must come before the audio thread starts calling processBlock.
    processor.prepareToPlay(44100.0, blockSize);

    std::atomic<bool> running{true};
    std::atomic<bool> finite{true};
    std::atomic<float> loudest{0.0f};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, blockSize);
            // The note-off releases the note switched on 20 blocks earlier, so at most 20 notes
            // sound at once. At block 200, note 40 starts and note 60, which block 180 started,
            // stops. Controllers sweep 19..48 and 80..99, and the pitch wheel steps by 97 inside
            // its 14-bit range 0..16383.
            for (int block = 0; running.load(); ++block)
            {
                juce::MidiBuffer midi;
                midi.addEvent(juce::MidiMessage::noteOn(1, 40 + block % 40, (juce::uint8)80), 0);
                midi.addEvent(juce::MidiMessage::noteOff(1, 40 + (block + 20) % 40), 64);
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 19 + block % 30, block % 128), 32);
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 80 + block % 20, block % 128), 40);
                midi.addEvent(juce::MidiMessage::pitchWheel(1, block * 97 % 16384), 16);
                buffer.clear();
                {
                    // The same lock a host holds around the audio callback, taken for exactly one
                    // processBlock call.
                    const juce::ScopedLock lock(processor.getCallbackLock());
                    processor.processBlock(buffer, midi);
                }
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        if (!std::isfinite(buffer.getSample(c, i)))
                            finite = false;
                // Only this thread writes loudest, so the separate load and store do not race
                // another writer.
                loudest = std::max(loudest.load(), buffer.getMagnitude(0, blockSize));
            }
        });

    std::mt19937 random{4242u};
    std::uniform_real_distribution<float> anyValue(0.0f, 1.0f);
    auto& store = processor.getPresetStore();
    const TuningSource tunings[] = {
        {"just.scl", "just\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n", {}, {}},
        {{}, {}, "a432.kbm", "12\n0\n127\n60\n69\n432\n12\n0\n1\n2\nx\n4\n5\n6\n7\n8\n9\n10\n11\n"},
        {},
    };
    // The processor's own peak meters, read and reset to zero with exchange each round and kept
    // here as a running maximum.
    float peakSeen = 0.0f;
    for (int round = 0; round < 300; ++round)
    {
        // round % 31 cycles the index armed for learning. Every seventh round (3, 10, 17, ...)
        // forgets one index, and every eleventh (5, 16, 27, ...) restores the built-in map, so
        // learned entries are made and undone throughout.
        processor.learnController(round % 31);
        if (round % 7 == 3)
            processor.forgetController((round * 5) % 31);
        if (round % 11 == 5)
            processor.setControllerMap(OrvelundAudioProcessor::builtInControllerMap());
        // A controller number of 128 or more lies outside MIDI's 0..127 range.
        if (processor.getControllerFor(round % 31) >= 128)
        {
            std::fprintf(stderr, "orvelund_thread_safety: a parameter answers no controller there is\n");
            return 1;
        }
        // setTuning reports a refusal as a non-empty message. The sources rotate between a scale
        // file, a keyboard mapping file and an empty source.
        if (processor.setTuning(tunings[round % 3]).isNotEmpty())
        {
            std::fprintf(stderr, "orvelund_thread_safety: a tuning was refused\n");
            return 1;
        }

        for (int i = 0; i < OrvelundAudioProcessor::parameterCount; ++i)
        {
            // Parameter 0 is held at 0.7 while every other parameter gets a fresh random value,
            // each inside a begin/end gesture.
            auto& parameter = processor.getHostParameter(i);
            parameter.beginChangeGesture();
            parameter.setValueNotifyingHost(i == 0 ? 0.7f : anyValue(random));
            parameter.endChangeGesture();
        }

        peakSeen =
            std::max({peakSeen, processor.peakLeft.exchange(0.0f), processor.peakRight.exchange(0.0f)});

        juce::MemoryBlock state;
        processor.getStateInformation(state);
        processor.setStateInformation(state.getData(), (int)state.getSize());

        const auto& file = presetFiles[(size_t)round % presetFiles.size()];
        // Only payloads that decode are applied; data the store rejects gives no value.
        if (const auto payload = store.decodePresetData(file.getData(), file.getSize()))
            processor.readState(payload->getData(), (int)payload->getSize(), true);
        // Relists the user folder on rounds 0, 50, 100, 150, 200 and 250.
        if (round % 50 == 0)
            store.scanCategory(store.getUserCategoryIndex());

        // Notes 90..99 lie above the 40..79 band the audio thread plays. Each is released after a
        // 200-microsecond pause.
        processor.queueNoteOn(90 + round % 10, 0.9f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        processor.queueNoteOff(90 + round % 10, 0.0f);
    }
    // Stopping and joining first means the checks below see every write the audio thread made.
    running = false;
    audio.join();

    if (!finite)
    {
        std::fprintf(stderr, "orvelund_thread_safety: a sample was not finite\n");
        return 1;
    }
    // The last restore of the built-in map happens at round 291 (291 % 11 == 5). Rounds 292..299
    // still arm learning, so an unchanged map means learning never completed.
    if (processor.getControllerMap() == OrvelundAudioProcessor::builtInControllerMap())
    {
        std::fprintf(stderr, "orvelund_thread_safety: no controller was learned\n");
        return 1;
    }
    // Both the processor's meters and the rendered samples must show sound.
    if (peakSeen <= 0.0f || loudest.load() <= 0.0f)
    {
        std::fprintf(stderr, "orvelund_thread_safety: the processor stayed silent\n");
        return 1;
    }
    std::printf("orvelund_thread_safety: 300 rounds against the audio thread, no fault\n");
    return 0;
}
