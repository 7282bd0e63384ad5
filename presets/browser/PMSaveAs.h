#pragma once

#include "BrowserAssets.h"
#include "PMSimpleButton.h"
#include "PMTextInput.h"
#include "PresetStore.h"

#include <memory>

// The save-as box: a name field over Cancel and Save, with Overwrite in Save's place while the
// name is that of a listed user preset. It holds the parameter values to save from the moment it
// opens, so later changes to the sound do not leak into the saved file.
class PMSaveAs : public juce::Component, private PMSimpleButton::Delegate, private juce::TextEditor::Listener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool nameExists(int categoryIndex, const juce::String& name) = 0;
        virtual void saveAsCancelled() = 0;
        // True when the preset was written; otherwise the box stays open with its data.
        virtual bool saveAsConfirmed(int categoryIndex, const juce::String& name,
                                     const juce::MemoryBlock* data) = 0;
        // Whether a file can be made of the name at all.
        virtual bool isNameAllowed(const juce::String&) { return true; }
    };

    PMSaveAs();
    ~PMSaveAs() override;

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }

    // Fills the box for a new save: the current record, the category to save into, the values.
    void prepare(const PresetEntry& record, int categoryIndex, std::unique_ptr<juce::MemoryBlock> data);
    // Sets the name as if typed, and re-evaluates the buttons.
    void setPresetName(const juce::String& name);
    juce::String getPresetName() const { return nameField.getText(); }
    // Gives the name field the keyboard focus with its text selected, so typing replaces it.
    void focusName();
    // Drops the values and closes the box through the delegate, as Cancel does.
    void cancel();
    bool hasPendingData() const { return pendingData != nullptr; }
    int getCategoryIndex() const { return categoryIndex; }

    PMTextInput& getNameField() { return nameField; }
    PMSimpleButton& getCancelButton() { return cancelButton; }
    PMSimpleButton& getSaveButton() { return saveButton; }
    PMSimpleButton& getOverwriteButton() { return overwriteButton; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(PMSimpleButton* button) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void updateButtons();
    void save();

    juce::SharedResourcePointer<BrowserAssets> assets;
    Delegate* delegate = nullptr;
    std::unique_ptr<juce::MemoryBlock> pendingData;
    juce::Image caption;
    PMTextInput nameField;
    PMSimpleButton cancelButton{"Cancel"};
    PMSimpleButton saveButton{"Save"};
    PMSimpleButton overwriteButton{"Overwrite"};
    PresetEntry record;
    int categoryIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMSaveAs)
};
