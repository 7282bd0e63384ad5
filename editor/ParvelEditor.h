#pragma once

#include "AssetArchive.h"
#include "ContentComponent.h"
#include "HostWindow.h"
#include "MenuLook.h"
#include "Palette.h"
#include "ParvelAudioProcessor.h"
#include "ParvelTabs.h"
#include "PresetManagerController.h"
#include "SupportFolders.h"
#include "WidgetSetUp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>

// The plug-in window of the product framework: it owns everything that is not a product control —
// the skin's asset archive, the centred content with its pages and tab bar, the choice between
// the full and the compact layout by the window's width, the pre-rendered background, the level
// meters, the value pop-up and the embedded preset browser. It is the one delegate of every
// control and writes their changes to the processor's parameters; a 16 ms timer and the
// processor's change messages keep the controls, meters and preset display in step.
class ParvelEditor : public juce::AudioProcessorEditor,
                     public juce::ChangeListener,
                     public juce::KeyListener,
                     public PresetManagerController::PresetDataProvider,
                     public juce::Timer,
                     public MBParameterDelegate,
                     public MBBackground::Delegate
{
public:
    // A window wider than this shows the full layout.
    static constexpr int fullLayoutThreshold = 1000;
    static constexpr float fullWidth = 1024.0f, fullHeight = 335.0f;
    static constexpr float compactWidth = 570.0f, compactHeight = 177.0f;
    static constexpr int timerIntervalMs = 16;
    static constexpr float versionFontHeight = 12.0f;
    // The zooms the window menu offers, in percent; the skin's art holds two pixels per unit, so
    // every one of them stays sharp.
    static constexpr std::array<int, 4> zoomSteps{100, 125, 150, 200};

    // The skin's asset archive is the one in the processor's folders (tests give the processor
    // folders of their own).
    explicit ParvelEditor(ParvelAudioProcessor& processor);
    ~ParvelEditor() override;

    // The archive's file when every level of its path exists, else an empty path.
    static juce::String resolveAssetArchive(const SupportFolders& folders);

    virtual void timerTick() {}
    virtual void changeMessageReceived() {}
    // The text of parameter index at normalised value; by default a percentage.
    virtual juce::String formatValue(int index, float value);
    // The text the value pop-up for index is sized by.
    virtual juce::String getWidestValueText(int index) = 0;
    virtual float getValuePopupGap(MBParameterComponent* control);
    virtual void showValuePopup(MBParameterComponent* control, int index);
    virtual std::unique_ptr<ParvelTooltip> createValuePopup();
    virtual PresetViewStyle createPresetViewStyle();
    virtual juce::Colour getBackgroundColour() const { return juce::Colour(Palette::window); }
    // A short note the full layout shows beside its version (for example a tuning's name).
    virtual juce::String getStatusText() { return {}; }
    virtual bool shouldShowValuePopup(int) { return true; }
    // The value a typed text stands for, or nothing for a text that is no value of the parameter.
    virtual std::optional<float> parseValueText(int, const juce::String&) { return std::nullopt; }
    // The text a value field starts with: the parameter's value in the form it is read back.
    virtual juce::String valueEntryText(int index) { return getValueText(index); }
    // Place the product's controls for each layout; each starts with setCompactLayout.
    virtual void layoutFull() = 0;
    virtual void layoutCompact() = 0;

    // PresetManagerController::PresetDataProvider
    std::unique_ptr<juce::MemoryBlock> getPresetData() override;
    void setPresetData(const void* data, int size) override;
    juce::Component* getEditorComponent() override { return this; }
    juce::Component* getBrowserHostComponent() override { return this; }

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    // MBParameterDelegate
    void parameterChanged(MBParameterComponent* control, int index, float value) override;
    void mouseEntered(MBParameterComponent*, int) override {}
    void mouseExited(MBParameterComponent*, int) override {}
    void beginGesture(MBParameterComponent* control, int index) override;
    void endGesture(MBParameterComponent* control, int index) override;
    juce::String getValueText(int index) override;
    juce::String getParameterTag(int index) override;
    float getDefaultValue(int index) override;
    float getValue(int index) override;

    // MBBackground::Delegate: the title, the preset bar's corner and the version text.
    void paintBackground(juce::Graphics& g, float width, float height) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // A right-click on the window's background (outside every control) opens the window menu.
    void mouseDown(const juce::MouseEvent& event) override;
    void parentHierarchyChanged() override;

    // The window menu: undo and redo, the two layouts and the zooms. Products may add their own
    // items.
    virtual juce::PopupMenu createWindowMenu();
    // A control's menu for the parameters it edits: a section per parameter where there are
    // several.
    juce::PopupMenu createControlMenu(MBParameterComponent* control, const juce::Array<int>& indices);
    // The items of one parameter: "Enter value...", "Reset to default"; products may add theirs.
    virtual void addParameterItems(juce::PopupMenu& menu, MBParameterComponent* control, int index);
    // Shows the menu of a control at the pointer (a parent keeps it inside, for pictures).
    void showControlMenu(MBParameterComponent* control, const juce::Array<int>& indices,
                         juce::Component* parent = nullptr);
    // A small field over the control that takes the parameter's value as text; Return applies
    // it (as one undoable step), Escape or a click elsewhere closes it unchanged.
    void showValueEntry(MBParameterComponent* control, int index);
    juce::TextEditor* getValueEntry() { return valueEntry.get(); }
    // A message in the window's own style over the middle of the content, until it is clicked
    // or another replaces it (a file that could not be read, for example).
    void showMessage(const juce::String& title, const juce::String& text);
    juce::String getMessageText() const;
    // Draws the background again, for a status text that changed.
    void refreshBackground();
    // Sets a parameter as if the user had dragged it there: a gesture, recorded for undo.
    void applyEdit(int index, float value);
    // Undoes or redoes the window's last step; false when there is none.
    bool undoEdit();
    bool redoEdit();
    // Ctrl+Z undoes, Ctrl+Shift+Z (or Ctrl+Y) redoes, wherever the keys reach the window.
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override;
    using juce::Component::keyPressed;
    // Shows it at the pointer, in the window's own style; the item chosen is carried out when the
    // menu closes. A parent component keeps it inside that component instead of a window of its
    // own (for pictures of it).
    void showWindowMenu(juce::Component* parent = nullptr);
    // Asks the host for the window that shows a layout at a zoom (percent), and remembers the
    // choice for new windows. Zooms that are not offered are ignored.
    void chooseWindow(bool compactLayout, int percent);
    int getZoomPercent() const { return zoomPercent; }
    // Whether the background (outside every control) is what the component shows.
    bool isBackground(const juce::Component* component) const;

    bool isCompact() const { return compact; }
    EditHistory& getEditHistory() { return processor.getEditHistory(); }
    ContentComponent& getContent() { return content; }
    ParvelTabs& getTabs() { return tabs; }
    ParvelMeters& getMeters() { return meters; }
    ParvelTooltip* getValuePopup() { return valuePopup.get(); }
    PresetManagerController* getPresetManager() { return presetManager.get(); }
    AssetArchive& getAssets() { return assets; }

protected:
    // Registers a page with its tab images (imageBase + "_active.png", "_default.png",
    // "_mousedown.png").
    void addTab(juce::Component* page, const juce::String& imageBase);
    // The rest of the window, once the product has built its controls and pages: the first tab,
    // the preset manager, the meters, the value pop-up, the timer, a first refresh and the size.
    void completeFrame();
    void setCompactLayout(bool shouldBeCompact);
    // A parameter of the processor by index; null outside the list.
    juce::AudioProcessorParameter* parameterAt(int index) const;

    MBBackground background;
    AssetArchive assets;
    std::unique_ptr<ParvelTooltip> valuePopup;
    ParvelMeters meters;
    ContentComponent content;
    ParvelTabs tabs{content};
    juce::Font versionFont;
    std::unique_ptr<PresetManagerController> presetManager;
    juce::Point<float> designSize;
    juce::Image titleImage;
    // The corner of the window the title sits in.
    Placement titleAnchor = Placement::aboveLeft;
    bool showTitle = true;
    ParvelAudioProcessor& processor;
    juce::Image presetCornerImage;
    bool compact = false;
    bool layoutChosen = false;

private:
    // Scale from the design units of the layouts to the window's pixels.
    float zoom() const { return (float)zoomPercent * 0.01f; }
    juce::Point<float> logicalSize() const;
    juce::Point<int> windowSizeFor(bool compactLayout) const;
    void applyZoom(int percent);
    void windowMenuItemChosen(int itemId);
    HostKeyboardFocus keyboardFocus{*this};
    HostWindowSize hostSize{*this};

    juce::Point<float> contentOrigin() const;
    void refreshControls();
    void updateMeters();

    // The nearest control around a component that the window is the delegate of.
    MBParameterComponent* controlAround(juce::Component* component) const;
    void closeValueEntry(bool apply);
    void showMenu(juce::PopupMenu menu, juce::Component* parent);
    juce::String stepName(int index) const;

    int zoomPercent = 100;
    std::unique_ptr<MBMenuLookAndFeel> menuLook;
    std::unique_ptr<juce::TextEditor> valueEntry;
    std::unique_ptr<juce::Component> message;
    int valueEntryIndex = -1;
    // Steps this window opened and has not ended (a gesture under way when it closes).
    int openSteps = 0;
    // The window's top-level component, which passes us the keys nobody inside took.
    juce::Component::SafePointer<juce::Component> keySource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParvelEditor)
};
