// The Standalone application: Orvelund's window with the usual audio and MIDI settings and an
// on-screen keyboard below it (also played from the computer keyboard), so that it sounds without
// a MIDI keyboard.
#include "Palette.h"
#include "ParvelAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>
// JUCE's holder of the processor, its audio devices and its saved state; needs the modules above.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <functional>

namespace
{
constexpr int settingsBarHeight = 30;
constexpr int keyboardHeight = 64;
constexpr int lowestShownKey = 36; // C2
constexpr int maximumWindowSize = 8192;

// Settings bar, editor and keyboard, one above the other.
class PlayerComponent : public juce::Component,
                        private juce::MidiKeyboardState::Listener,
                        private juce::FocusChangeListener
{
public:
    explicit PlayerComponent(juce::StandalonePluginHolder& pluginHolder)
        : holder(pluginHolder)
        , synth(dynamic_cast<ParvelAudioProcessor*>(pluginHolder.processor.get()))
        , keyboard(keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
    {
        settingsButton.onClick = [this] { holder.showAudioSettingsDialog(); };
        addAndMakeVisible(settingsButton);

        if (holder.processor != nullptr)
            editor.reset(holder.processor->createEditorIfNeeded());
        if (editor != nullptr)
            addAndMakeVisible(*editor);

        keyboardState.addListener(this);
        // Keys wide enough to play with the mouse; resized() shows them from C2.
        keyboard.setKeyWidth(22.0f);
        keyboard.setWantsKeyboardFocus(true);
        // The keys start at C2 with its octave label whole (a scroll button would cover it); from
        // there they span the computer keyboard's range in every layout.
        keyboard.setScrollButtonsVisible(false);
        keyboard.setAvailableRange(lowestShownKey, 127);
        keyboard.setOctaveForMiddleC(4);
        // The computer keyboard's A plays middle C.
        keyboard.setKeyPressBaseOctave(5);
        addAndMakeVisible(keyboard);
        juce::Desktop::getInstance().addFocusChangeListener(this);

        const auto editorSize = editor != nullptr ? editor->getBounds() : juce::Rectangle<int>(1024, 335);
        setSize(editorSize.getWidth(), heightAround(editorSize.getHeight()));
    }

    ~PlayerComponent() override
    {
        juce::Desktop::getInstance().removeFocusChangeListener(this);
        keyboardState.removeListener(this);
        if (editor != nullptr && holder.processor != nullptr)
            holder.processor->editorBeingDeleted(editor.get());
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(Palette::window)); }

    void resized() override
    {
        auto area = getLocalBounds();
        settingsButton.setBounds(area.removeFromTop(settingsBarHeight).reduced(4).withWidth(180));
        keyboard.setBounds(area.removeFromBottom(keyboardHeight));
        if (editor != nullptr)
        {
            const juce::ScopedValueSetter<bool> placing(laying, true);
            editor->setBounds(area);
        }
    }

    void focusKeyboard() { keyboard.grabKeyboardFocus(); }

    // Called when the editor asks for another size (a layout or zoom from its menu).
    std::function<void()> onEditorSizeChanged;

    void childBoundsChanged(juce::Component* child) override
    {
        if (child != editor.get() || laying)
            return;
        setSize(editor->getWidth(), heightAround(editor->getHeight()));
        if (onEditorSizeChanged)
            onEditorSizeChanged();
    }

    // The smallest size that still shows the editor whole, by the editor's own limits.
    juce::Point<int> getMinimumSize()
    {
        auto* limits = editor != nullptr ? editor->getConstrainer() : nullptr;
        if (limits == nullptr)
            return {getWidth(), getHeight()};
        return {limits->getMinimumWidth(), heightAround(limits->getMinimumHeight())};
    }

private:
    static int heightAround(int editorHeight) { return settingsBarHeight + editorHeight + keyboardHeight; }

    // The computer keyboard plays notes unless a text field holds the keys: whenever the focus
    // goes elsewhere (a closed browser leaves it with nobody), the keyboard takes it back.
    void globalFocusChanged(juce::Component* focused) override
    {
        if (dynamic_cast<juce::TextEditor*>(focused) != nullptr || focused == &keyboard)
            return;
        if (focused != nullptr && !isParentOf(focused) && focused != getTopLevelComponent())
            return; // another window of the app, such as the audio settings
        juce::MessageManager::callAsync(
            [safe = juce::Component::SafePointer<PlayerComponent>(this)]
            {
                if (safe != nullptr && safe->isShowing())
                    safe->focusKeyboard();
            });
    }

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
    juce::MidiKeyboardComponent keyboard;
    bool laying = false;
};

class PlayerWindow : public juce::DocumentWindow
{
public:
    explicit PlayerWindow(std::unique_ptr<juce::StandalonePluginHolder> pluginHolder)
        : juce::DocumentWindow("Orvelund", juce::Colour(Palette::window), juce::DocumentWindow::allButtons)
        , holder(std::move(pluginHolder))
    {
        setUsingNativeTitleBar(true);
        auto* player = new PlayerComponent(*holder);
        setContentOwned(player, true);
        setResizable(true, false);
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
        updateLimits();
        player->onEditorSizeChanged = [this] { updateLimits(); };
        player->focusKeyboard();
    }

    // The window can shrink no further than the editor's smallest layout with the settings bar
    // and the keyboard whole around it. JUCE counts a window's limits with its frame, which the
    // window manager adds once the window is shown, so they follow every change of size.
    void updateLimits()
    {
        auto* player = dynamic_cast<PlayerComponent*>(getContentComponent());
        if (player == nullptr)
            return;
        const auto frame = getPeer() != nullptr ? getPeer()->getFrameSize() : juce::BorderSize<int>();
        const auto border = getContentComponentBorder();
        const auto minimum = player->getMinimumSize();
        setResizeLimits(minimum.x + frame.getLeftAndRight() + border.getLeftAndRight(),
                        minimum.y + frame.getTopAndBottom() + border.getTopAndBottom(), maximumWindowSize,
                        maximumWindowSize);
    }

    void resized() override
    {
        juce::DocumentWindow::resized();
        updateLimits();
    }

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
        options.folderName = "~/.config";
        settings.setStorageParameters(options);

        // The settings keep the audio device and the last state between runs.
        auto holder = std::make_unique<juce::StandalonePluginHolder>(settings.getUserSettings(), false);
        window = std::make_unique<PlayerWindow>(std::move(holder));
    }

    void shutdown() override
    {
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

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
