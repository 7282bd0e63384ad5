#pragma once

#include "BrowserAssets.h"
#include "PMSimpleButton.h"

// The confirmation box: a title, a message, Cancel and Delete. It reports which was chosen with
// the category and row it was opened for, then takes itself off its host.
class PMModalDialogue : public juce::Component, private PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void dialogueClosed(int identifier, bool confirmed, int categoryIndex, int rowIndex) = 0;
    };

    PMModalDialogue();

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }
    void setIdentifier(int newIdentifier) { identifier = newIdentifier; }
    // Puts the box on top of the host, asking about one row of one category.
    void show(juce::Component& host, int categoryIndex, int rowIndex, const juce::String& title,
              const juce::String& message);
    // What Cancel (false) or Delete (true) does.
    void close(bool confirmed);
    // Takes the box off its host without reporting anything.
    void dismiss();

    int getCategoryIndex() const { return categoryIndex; }
    int getRowIndex() const { return rowIndex; }
    juce::Label& getTitleLabel() { return titleLabel; }
    juce::Label& getMessageLabel() { return messageLabel; }
    PMSimpleButton& getCancelButton() { return cancelButton; }
    PMSimpleButton& getDeleteButton() { return deleteButton; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(PMSimpleButton* button) override;

    juce::SharedResourcePointer<BrowserAssets> assets;
    juce::Label titleLabel;
    juce::Label messageLabel;
    PMSimpleButton cancelButton{"Cancel"};
    PMSimpleButton deleteButton{"Delete"};
    int categoryIndex = -1;
    int rowIndex = -1;
    int identifier = 0;
    Delegate* delegate = nullptr;
    juce::Component::SafePointer<juce::Component> host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMModalDialogue)
};
