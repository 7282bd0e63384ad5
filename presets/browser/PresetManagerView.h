#pragma once

#include "BrowserAssets.h"
#include "PMList.h"
#include "PMModalDialogue.h"
#include "PMPanel.h"
#include "PMRevealButton.h"
#include "PMSaveAs.h"
#include "PMScrollableList.h"
#include "PresetStore.h"
#include "PresetViewStyle.h"

#include <memory>
#include <optional>
#include <utility>

// What the dimming layer behind the open browser reports.
class BackgroundPlateDelegate
{
public:
    virtual ~BackgroundPlateDelegate() = default;
    virtual void backgroundClicked() = 0;
};

// The preset browser. The preset bar (getPresetBar) lives in the editor; a click on it lays a
// dimming layer over the host component and this panel on top: a button row, the categories and
// the presets of one category. It shows what the store holds and decides nothing about files:
// every action goes to its delegate, the controller.
class PresetManagerView : public juce::Component,
                          private PMRevealButton::Delegate,
                          private BackgroundPlateDelegate,
                          private PMList::Delegate,
                          private PMPanel::Delegate,
                          private PMSaveAs::Delegate,
                          private PMModalDialogue::Delegate
{
public:
    // The view's only way to act on presets.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool loadPreset(int categoryIndex, int presetIndex) = 0;
        // The current parameter values as a parameter block, or null.
        virtual std::unique_ptr<juce::MemoryBlock> getPresetData() = 0;
        virtual void importPreset() = 0;
        virtual void exportPreset() = 0;
        virtual void deletePreset(int categoryIndex, int presetIndex) = 0;
    };

    // The dimming layer: a click on it closes the browser.
    class Background : public juce::Component
    {
    public:
        void setDelegate(BackgroundPlateDelegate* newDelegate) { delegate = newDelegate; }
        void paint(juce::Graphics& g) override;
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        BackgroundPlateDelegate* delegate = nullptr;
    };

    PresetManagerView(PresetStore& store, juce::Component* host, Delegate* delegate,
                      const PresetViewStyle& style);
    ~PresetManagerView() override;

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }

    // The bar the editor places in its content component.
    PMRevealButton& getPresetBar() { return presetBar; }

    // Lists the presets of category k (and highlights k among the categories).
    void showCategory(int categoryIndex);
    // Shows the store's current record, which belongs to no listed preset.
    void showDetachedPreset();
    void setDisplayedPreset(const PresetEntry& record);
    int getShownCategory() const { return shownCategory; }

    void openBrowser();
    void closeBrowser();
    bool isBrowserOpen() const;

    bool hasNextPreset() const;
    // The category and preset the right arrow steps to, if any.
    std::optional<std::pair<int, int>> nextPlace() const;
    bool hasPreviousPreset() const;
    void nextPreset();
    void previousPreset();

    PMList& getCategoryList() { return categoryList; }
    PMList& getPresetList() { return presetList; }
    PMScrollableList& getCategoryViewport() { return categoryViewport; }
    PMScrollableList& getPresetViewport() { return presetViewport; }
    PMPanel& getPanel() { return panel; }
    PMSaveAs& getSaveAsBox() { return saveAsBox; }
    PMModalDialogue& getConfirmationBox() { return confirmationBox; }
    Background& getBackground() { return background; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    // The 11-pixel margin, where the frame's shadow falls, belongs to the dimming layer.
    bool hitTest(int x, int y) override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    // PMRevealButton::Delegate
    void openClicked() override { openBrowser(); }
    void nextClicked() override { nextPreset(); }
    void previousClicked() override { previousPreset(); }
    bool hasNext() override { return hasNextPreset(); }
    bool hasPrevious() override { return hasPreviousPreset(); }
    // BackgroundPlateDelegate
    void backgroundClicked() override { closeBrowser(); }
    // PMList::Delegate
    void rowClicked(int listId, int rowIndex) override;
    void deleteClicked(int listId, int rowIndex) override;
    // PMPanel::Delegate
    void saveAsClicked() override;
    void saveClicked() override;
    void loadClicked() override;
    void exportClicked() override;
    // PMSaveAs::Delegate
    bool nameExists(int categoryIndex, const juce::String& name) override;
    bool isNameAllowed(const juce::String& name) override;
    void saveAsCancelled() override;
    bool saveAsConfirmed(int categoryIndex, const juce::String& name, const juce::MemoryBlock* data) override;
    // PMModalDialogue::Delegate
    void dialogueClosed(int identifier, bool confirmed, int categoryIndex, int rowIndex) override;

    // Loads the record a step with the arrows selected; when that fails, the store goes back to
    // the record it had, so it never names a preset whose values were not applied.
    void finishStep(const PresetEntry& before);
    void paintFrame(juce::Graphics& g) const;
    float listSplit() const;

    juce::SharedResourcePointer<BrowserAssets> assets;
    PMModalDialogue confirmationBox;
    PMSaveAs saveAsBox;
    Delegate* delegate = nullptr;
    PMRevealButton presetBar;
    Background background;
    PMList categoryList{0};
    PMList presetList{1};
    PMScrollableList categoryViewport{categoryList};
    PMScrollableList presetViewport{presetList};
    PMPanel panel;
    juce::Image categoryCaption;
    juce::Image presetCaption;
    int shownCategory = -1;
    PresetStore& store;
    juce::Component::SafePointer<juce::Component> host;
    // The file the open confirmation box asks about: rows may be listed afresh while it is open.
    juce::String pendingDeletePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManagerView)
};
