#pragma once

#include "PresetManagerController.h"
#include "PresetTestSupport.h"
#include "SyntheticEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace browsertest
{
using testevents::dispatchPendingMessages;
using testevents::mouseEvent;

// A press and a release where a user would click: on whatever lies under the point (the root
// must be visible, as a window's content is).
inline juce::Component* clickAt(juce::Component& root, juce::Point<int> at)
{
    // Whatever JUCE's hit testing finds there.
    auto* target = root.getComponentAt(at);
    if (target == nullptr)
        return nullptr;
    const juce::Component::SafePointer<juce::Component> safe(target);
    const auto local = target->getLocalPoint(&root, at).toFloat();
    target->mouseDown(mouseEvent(*target, local));
    if (safe != nullptr)
        target->mouseUp(mouseEvent(*target, local));
    return target;
}

// A click on the middle of a component that lies somewhere inside `root`.
inline juce::Component* clickOn(juce::Component& root, juce::Component& component)
{
    return clickAt(root, root.getLocalPoint(&component, component.getLocalBounds().getCentre()));
}

inline void pressKey(juce::Component& component, const juce::KeyPress& key)
{
    component.keyPressed(key);
    dispatchPendingMessages();
}

// What the editor would draw behind the preset bar: the light content fill and, when the skin
// has been rendered, the preset corner.
class EditorStandIn : public juce::Component
{
public:
    void paint(juce::Graphics& g) override;
    juce::Image corner;
};

// The editor's side of the controller: 31 values applied with the processor's reading rule.
class FakeProvider : public PresetManagerController::PresetDataProvider
{
public:
    FakeProvider();

    std::unique_ptr<juce::MemoryBlock> getPresetData() override;
    void setPresetData(const void* data, int size) override;
    juce::Component* getEditorComponent() override { return &host; }
    juce::Component* getBrowserHostComponent() override { return &host; }
    void presetLoaded(int categoryHash, int presetHash) override
    {
        loadedHashes.push_back({categoryHash, presetHash});
    }

    void setAll(float value) { values.fill(value); }

    std::array<float, 31> values{};
    int applied = 0;
    std::vector<std::pair<int, int>> loadedHashes;
    EditorStandIn host;
};

// A file dialog that the test answers.
struct DialogState
{
    std::vector<PresetFileDialog::Request> requests;
    PresetFileDialog::Callback pending;
    bool showing = false;
    // Files the controller asked about replacing, and the answer not yet given.
    std::vector<juce::File> replaceQuestions;
    PresetFileDialog::Confirmation pendingConfirmation;

    void answer(const juce::File& chosen)
    {
        auto callback = std::move(pending);
        pending = nullptr;
        showing = false;
        if (callback)
            callback(chosen);
    }
    void cancel() { answer(juce::File()); }
    void confirm(bool replace)
    {
        auto callback = std::move(pendingConfirmation);
        pendingConfirmation = nullptr;
        if (callback)
            callback(replace);
    }
};

class FakeFileDialog : public PresetFileDialog
{
public:
    explicit FakeFileDialog(std::shared_ptr<DialogState> shared)
        : state(std::move(shared))
    {
    }
    ~FakeFileDialog() override
    {
        state->pending = nullptr;
        state->showing = false;
    }
    void show(const Request& request, Callback callback) override
    {
        state->requests.push_back(request);
        state->pending = std::move(callback);
        state->showing = true;
    }
    bool isShowing() const override { return state->showing; }
    void confirmReplace(const juce::File& file, Confirmation answer) override
    {
        state->replaceQuestions.push_back(file);
        state->pendingConfirmation = std::move(answer);
    }

private:
    std::shared_ptr<DialogState> state;
};

// The preset bar's look as the editor makes it, from the rendered skin and the fetched fonts of
// this build when they are there.
PresetViewStyle editorStyle();

// A library laid out on disk: factory categories LEADS (INIT, Bright, Soft), BASSES (Deep,
// Round), PADS (20 pads) and nine more of one preset each, then the user presets. Every file
// holds 31 equal values, distinct per preset.
class BrowserTest : public presettest::PresetFolders
{
protected:
    static constexpr int leads = 0;
    static constexpr int basses = 1;
    static constexpr int pads = 2;
    static constexpr int lastFactory = 11;
    static constexpr int user = 12;

    void SetUp() override;
    void TearDown() override;

    // Values of the listed presets.
    static float leadValue(int index) { return 0.11f + 0.01f * (float)index; }
    static float bassValue(int index) { return 0.21f + 0.01f * (float)index; }
    static float padValue(int index) { return 0.3f + 0.001f * (float)index; }
    static float otherValue(int category) { return 0.5f + 0.01f * (float)category; }

    void writeUserPreset(const juce::String& name, float value);
    juce::File userFile(const juce::String& name)
    {
        return userPresets().getChildFile(name + ".orvelundpreset");
    }
    // Makes the store, the controller and the view, placed as the editor places them.
    void build();
    // Selects and loads a listed preset as a click in the browser would.
    void selectAndShow(int category, int index);

    PresetManagerView& view() { return controller->getView(); }
    PMRevealButton& bar() { return view().getPresetBar(); }
    juce::Component& host() { return provider.host; }
    void openBrowser() { clickOn(host(), bar()); }
    // The row of the shown preset list (or the category list) at this position.
    PMList::Item& presetRow(int position);
    PMList::Item& categoryRow(int position);
    std::vector<juce::String> presetRowTexts();
    int highlightedPresetRow() { return view().getPresetList().getHighlightedRow(); }
    float readValue(const juce::File& file, int parameter = 0);

    std::unique_ptr<PresetStore> store;
    FakeProvider provider;
    std::shared_ptr<DialogState> dialog = std::make_shared<DialogState>();
    std::unique_ptr<PresetManagerController> controller;
};
} // namespace browsertest
