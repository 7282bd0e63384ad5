// The Standalone application: Orvelund's window with the usual audio and MIDI settings and an
// on-screen keyboard below it (also played from the computer keyboard), so that it sounds without
// a MIDI keyboard.
#include "ParvelAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>
// JUCE's holder of the processor, its audio devices and its saved state; needs the modules above.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
// Heights of the strips above and below the editor; heightAround and resized both use them, so
// changing one changes the window size and the layout together.
constexpr int settingsBarHeight = 30;
constexpr int keyboardHeight = 64;
constexpr int lowestShownKey = 36; // C2
constexpr juce::uint32 frameColour = 0xff202020;
// Largest width and height the window can be resized to.
constexpr int maximumWindowSize = 8192;

// Settings bar, editor and keyboard, one above the other.
class PlayerComponent : public juce::Component, private juce::MidiKeyboardState::Listener
{
public:
    // synth is null when the processor is not a ParvelAudioProcessor; the keyboard then plays
    // nothing.
    explicit PlayerComponent(juce::StandalonePluginHolder& pluginHolder)
        : holder(pluginHolder)
        , synth(dynamic_cast<ParvelAudioProcessor*>(pluginHolder.processor.get()))
        , keyboard(keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
    {
        settingsButton.onClick = [this] { holder.showAudioSettingsDialog(); };
        addAndMakeVisible(settingsButton);

        // The component owns the editor it asks for, and hands it back to the processor when
        // destroyed.
        if (holder.processor != nullptr)
            editor.reset(holder.processor->createEditorIfNeeded());
        if (editor != nullptr)
            addAndMakeVisible(*editor);

        keyboardState.addListener(this);
        // Keys wide enough to play with the mouse; resized() shows them from C2.
        keyboard.setKeyWidth(22.0f);
        keyboard.setWantsKeyboardFocus(true);
        addAndMakeVisible(keyboard);

        // Without an editor the player lays out around a 1024 by 335 area.
        const auto editorSize = editor != nullptr ? editor->getBounds() : juce::Rectangle<int>(1024, 335);
        // An editor 335 high gives 30 + 335 + 64 = 429.
        setSize(editorSize.getWidth(), heightAround(editorSize.getHeight()));
    }

    ~PlayerComponent() override
    {
        keyboardState.removeListener(this);
        // Tells the processor before the unique pointer deletes the editor.
        if (editor != nullptr && holder.processor != nullptr)
            holder.processor->editorBeingDeleted(editor.get());
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(frameColour)); }

    void resized() override
    {
        auto area = getLocalBounds();
        // The 30-high bar shrunk by 4 on each side gives a 22-high button, 180 wide, at the left.
        settingsButton.setBounds(area.removeFromTop(settingsBarHeight).reduced(4).withWidth(180));
        keyboard.setBounds(area.removeFromBottom(keyboardHeight));
        // Set on each resize so that note 36 stays the leftmost key whatever the width.
        keyboard.setLowestVisibleKey(lowestShownKey);
        if (editor != nullptr)
            editor->setBounds(area);
    }

    void focusKeyboard() { keyboard.grabKeyboardFocus(); }

    // The smallest size that still shows the editor whole, by the editor's own limits.
    juce::Point<int> getMinimumSize()
    {
        auto* limits = editor != nullptr ? editor->getConstrainer() : nullptr;
        // With no limits from the editor the current size becomes the minimum, so the window
        // cannot shrink below where it started.
        if (limits == nullptr)
            return {getWidth(), getHeight()};
        return {limits->getMinimumWidth(), heightAround(limits->getMinimumHeight())};
    }

private:
    static int heightAround(int editorHeight) { return settingsBarHeight + editorHeight + keyboardHeight; }

    // Each key pressed with the mouse or the computer keyboard goes to the processor's queue; the
    // channel is ignored.
    void handleNoteOn(juce::MidiKeyboardState*, int, int note, float velocity) override
    {
        if (synth != nullptr)
            synth->queueNoteOn(note, velocity);
    }

    void handleNoteOff(juce::MidiKeyboardState*, int, int note, float velocity) override
    {
        if (synth != nullptr)
            synth->queueNoteOff(note, velocity);
    }

    juce::StandalonePluginHolder& holder;
    ParvelAudioProcessor* synth;
    juce::TextButton settingsButton{"Audio/MIDI Settings..."};
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::MidiKeyboardState keyboardState;
    // Declared after keyboardState, which it is built with, so the state exists first.
    juce::MidiKeyboardComponent keyboard;
};

class PlayerWindow : public juce::DocumentWindow
{
public:
    explicit PlayerWindow(std::unique_ptr<juce::StandalonePluginHolder> pluginHolder)
        : juce::DocumentWindow("Orvelund", juce::Colour(frameColour), juce::DocumentWindow::allButtons)
        , holder(std::move(pluginHolder))
    {
        setUsingNativeTitleBar(true);
        auto* player = new PlayerComponent(*holder);
        // The window takes ownership and fits its size to the player's.
        setContentOwned(player, true);
        setResizable(true, false);
        const auto minimum = player->getMinimumSize();
        setResizeLimits(minimum.x, minimum.y, maximumWindowSize, maximumWindowSize);
        // Centres at the size just taken from the content.
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
        // After setVisible, since a component that is not showing cannot take keyboard focus;
        // computer keys then play at once.
        player->focusKeyboard();
    }

    // Closing the window quits the app, which runs shutdown and saves the state.
    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

    juce::StandalonePluginHolder& getHolder() { return *holder; }

private:
    std::unique_ptr<juce::StandalonePluginHolder> holder;
};

class StandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        // The settings file is the application name with .settings, in this folder.
        options.folderName = "~/.config";
        settings.setStorageParameters(options);

        // The settings keep the audio device and the last state between runs.
        auto holder = std::make_unique<juce::StandalonePluginHolder>(settings.getUserSettings(), false);
        window = std::make_unique<PlayerWindow>(std::move(holder));
    }

    void shutdown() override
    {
        // Saved before the window goes, since the holder dies with it.
        if (window != nullptr)
            window->getHolder().savePluginState();
        window = nullptr;
    }

    void systemRequestedQuit() override { quit(); }

private:
    juce::ApplicationProperties settings;
    std::unique_ptr<PlayerWindow> window;
};
} // namespace

// JUCE's startup calls this to make the application object, which it then owns.
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
