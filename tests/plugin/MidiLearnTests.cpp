/*
 * Tests MIDI learn on the processor: arming a parameter with learnController, binding it to the
 * next control change that reaches processBlock, taking a bound controller from one parameter to
 * another, forgetting and cancelling, replacing the whole controller map at once, and saving a map
 * as the default for new instances. The MidiLearn fixture builds a processor on the test's own
 * preset folders and prepares it at 44100 Hz with 64-sample blocks. Each group of messages is then
 * fed as one block, under the processor's callback lock. Checks read the map both ways, from
 * parameter to controller and from controller to parameter, and watch getControllerMapChanges, a
 * counter that moves on arming, learning and forgetting.
 */
#include "OrvelundAudioProcessor.h"
#include "PresetTestSupport.h"
#include "UserSettings.h"

#include <gtest/gtest.h>

using namespace ParameterIndex;

namespace
{
// A processor played with MIDI messages, one block each, as a host would.
class MidiLearn : public presettest::PresetFolders
{
protected:
    void SetUp() override
    {
        PresetFolders::SetUp();
        // Built after PresetFolders::SetUp so that folders() names this test's directories, which
        // is where a saved default controller map is read from at construction.
        processor = std::make_unique<OrvelundAudioProcessor>(folders());
        // processBlock needs a prepared processor; the 64-sample block size matches the buffers
        // play() builds.
        processor->prepareToPlay(44100.0, 64);
    }

    // Every message sits at sample 0 of one stereo buffer, so a learn and the parameter move the
    // same message causes happen within a single processBlock call.
    void play(std::initializer_list<juce::MidiMessage> messages)
    {
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer midi;
        for (const auto& message : messages)
            midi.addEvent(message, 0);
        // The lock is held around processBlock as a host holds it around audio processing, so a
        // learn runs in the context it has in playback.
        const juce::ScopedLock lock(processor->getCallbackLock());
        processor->processBlock(buffer, midi);
    }

    // The channel defaults to 1; the learn test passes 9 to show that binding ignores the channel.
    void controller(int number, int value, int channel = 1)
    {
        play({juce::MidiMessage::controllerEvent(channel, number, value)});
    }

    // Reads the normalized 0..1 value of the host parameter, which is what a bound controller
    // moves.
    float value(int index) const { return processor->getHostParameter(index).get(); }

    std::unique_ptr<OrvelundAudioProcessor> processor;
};
} // namespace

TEST_F(MidiLearn, LearnOverrideAndForgetThroughMidiMessages)
{
    auto& p = *processor;
    // The built-in map gives modFeedback controller 35, and -1 means nothing is armed.
    EXPECT_EQ(p.getControllerFor(modFeedback), 35);
    EXPECT_EQ(p.getLearningParameter(), -1);

    auto changes = p.getControllerMapChanges();
    p.learnController(modFeedback);
    EXPECT_EQ(p.getLearningParameter(), modFeedback);
    // Arming alone, before any MIDI arrives, bumps the counter.
    EXPECT_NE(p.getControllerMapChanges(), changes) << "arming shows in the counter";

    changes = p.getControllerMapChanges();
    // Controller 70 at 127 on channel 9 binds to modFeedback, frees controller 35 and, as the same
    // message, sets the parameter to 127/127 = 1.0.
    controller(70, 127, 9);
    EXPECT_EQ(p.getControllerFor(modFeedback), 70) << "on any MIDI channel";
    EXPECT_EQ(p.getParameterForController(70), modFeedback);
    EXPECT_EQ(p.getParameterForController(35), -1) << "the parameter's earlier controller is free";
    EXPECT_EQ(value(modFeedback), 1.0f) << "the message that bound the controller moves the parameter";
    EXPECT_EQ(p.getLearningParameter(), -1);
    EXPECT_NE(p.getControllerMapChanges(), changes) << "a learn on the audio thread shows in the counter";

    // Controller 35 is unbound now, so a 0 on it leaves modFeedback at 1.0. The learn disarmed
    // after its one message, so controller 71 then binds nothing.
    controller(35, 0);
    EXPECT_EQ(value(modFeedback), 1.0f);
    controller(71, 0);
    EXPECT_EQ(p.getParameterForController(71), -1) << "one control change per learn";

    // Learning a controller that is already bound takes it from its parameter.
    p.learnController(chorus);
    // Controller 70 moves from modFeedback to chorus. modFeedback is left with no controller,
    // chorus takes this message's value 0, and modFeedback keeps 1.0.
    controller(70, 0);
    EXPECT_EQ(p.getControllerFor(chorus), 70);
    EXPECT_EQ(p.getControllerFor(modFeedback), -1);
    EXPECT_EQ(p.getParameterForController(41), -1);
    EXPECT_EQ(value(chorus), 0.0f);
    EXPECT_EQ(value(modFeedback), 1.0f);

    changes = p.getControllerMapChanges();
    // After forgetting, controller 70 at 127 reaches no parameter, so chorus stays at 0.
    p.forgetController(chorus);
    EXPECT_EQ(p.getControllerFor(chorus), -1);
    EXPECT_NE(p.getControllerMapChanges(), changes);
    controller(70, 127);
    EXPECT_EQ(value(chorus), 0.0f);

    p.learnController(mainVolume);
    // Arming -1 disarms without binding, and mainVolume keeps its built-in controller 7.
    p.learnController(-1);
    controller(72, 127);
    EXPECT_EQ(p.getParameterForController(72), -1) << "cancelled";
    EXPECT_EQ(p.getControllerFor(mainVolume), 7);
}

TEST_F(MidiLearn, ControllersOfFixedMeaningAreNeverLearned)
{
    auto& p = *processor;
    // While delayMix is armed, none of these controllers binds or disarms. Pitch wheel and note
    // messages are passed over as well. Controller 0 is not held back and binds.
    p.learnController(delayMix);
    for (int number : {1, 64, 120, 121, 123, 127})
    {
        controller(number, 0);
        EXPECT_EQ(p.getLearningParameter(), delayMix) << number;
        EXPECT_EQ(p.getParameterForController(number), -1) << number;
    }
    play({juce::MidiMessage::pitchWheel(1, 0), juce::MidiMessage::noteOn(1, 60, (juce::uint8)100)});
    EXPECT_EQ(p.getLearningParameter(), delayMix) << "only a control change learns";

    controller(0, 127);
    EXPECT_EQ(p.getControllerFor(delayMix), 0);
}

TEST_F(MidiLearn, WholeMapsForUndoAndMapsThatAreRefused)
{
    auto& p = *processor;
    const auto before = p.getControllerMap();
    EXPECT_EQ(before, OrvelundAudioProcessor::builtInControllerMap());

    // The map is indexed by controller number and holds a parameter index or -1. This edit moves
    // modFeedback from 35 to 90.
    auto edited = before;
    edited[35] = -1;
    edited[90] = (int8_t)modFeedback;
    // A valid map replaces the current one whole, which is what undo needs.
    ASSERT_TRUE(p.setControllerMap(edited));
    EXPECT_EQ(p.getControllerFor(modFeedback), 90);
    EXPECT_EQ(p.getControllerMap(), edited);
    ASSERT_TRUE(p.setControllerMap(before));
    EXPECT_EQ(p.getControllerFor(modFeedback), 35);

    struct Case
    {
        const char* what;
        int controllerNumber;
        int parameter;
    };
    for (const auto& c : {Case{"a parameter bound twice", 90, mainVolume},
                          Case{"the sustain pedal bound", 64, -1}, Case{"the mod wheel bound", 1, -1},
                          Case{"no such parameter", 90, 31}, Case{"a negative entry other than -1", 90, -2}})
    {
        // Cases with parameter -1 swap controller 7's entry onto a controller of fixed meaning.
        // Each parameter is then still bound at most once, and only that binding is at fault.
        auto refused = before;
        if (c.parameter == -1)
            std::swap(refused[(size_t)c.controllerNumber], refused[7]);
        else
            refused[(size_t)c.controllerNumber] = (int8_t)c.parameter;
        const auto changes = p.getControllerMapChanges();
        // A refused map returns false and leaves both the map and the change counter as they were.
        EXPECT_FALSE(p.setControllerMap(refused)) << c.what;
        EXPECT_EQ(p.getControllerMap(), before) << c.what;
        EXPECT_EQ(p.getControllerMapChanges(), changes) << c.what;
    }
}

TEST_F(MidiLearn, ASavedDefaultMapStartsNewInstances)
{
    // Controller 74 at 64 then binds highcutFreq, and the map is saved to the user settings under
    // these folders.
    processor->learnController(highcutFreq);
    controller(74, 64);
    ASSERT_TRUE(processor->saveControllerMapAsDefault());
    const auto learned = processor->getControllerMap();
    // A processor built on the same folders starts with the saved map, while one built on other
    // folders keeps the built-in map.
    EXPECT_EQ(OrvelundAudioProcessor(folders()).getControllerMap(), learned);

    // An instance of another user (other folders) keeps the built-in map.
    const auto otherRoot = root.getChildFile("other");
    EXPECT_EQ(OrvelundAudioProcessor(SupportFolders::fromRoots(otherRoot, otherRoot, "Orvelund"))
                  .getControllerMap(),
              OrvelundAudioProcessor::builtInControllerMap());

    // A map with every entry -1 is valid and is saved and restored as it is, not replaced by the
    // built-in map.
    OrvelundAudioProcessor::ControllerMap unbound;
    unbound.fill(-1);
    ASSERT_TRUE(processor->setControllerMap(unbound));
    ASSERT_TRUE(processor->saveControllerMapAsDefault());
    EXPECT_EQ(OrvelundAudioProcessor(folders()).getControllerMap(), unbound)
        << "a map without bindings is a map";

    // A settings file damaged by hand gives the built-in map.
    for (const char* text : {"7:0 7:1", "7:0 19:0", "64:3", "7:99", "7:x", "garbage", "1000:1"})
    {
        // Each damaged text is written straight into the settings file's controllerMap value. A
        // new instance must then fall back to the whole built-in map and keep no part of the text.
        UserSettings settings(folders().userSettingsFile());
        ASSERT_TRUE(settings.setValue("controllerMap", text));
        EXPECT_EQ(OrvelundAudioProcessor(folders()).getControllerMap(),
                  OrvelundAudioProcessor::builtInControllerMap())
            << text;
    }
}
