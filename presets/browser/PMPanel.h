/*
 * Declares the button row and its delegate interface, which has one callback per button. The row
 * owns the four buttons and the shared image assets, but it does not own the delegate.
 */
#pragma once

#include "BrowserAssets.h"
#include "PMSimpleButton.h"

// The browser's button row: Save and Save as... on the left, Load... and Export... on the right.
class PMPanel : public juce::Component, private PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void saveAsClicked() = 0;
        virtual void saveClicked() = 0;
        virtual void loadClicked() = 0;
        virtual void exportClicked() = 0;
    };

    PMPanel();

    // The delegate is not owned; nullptr makes every click a no-op.
    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }

    // These getters let the owner change the buttons directly, for example through
    // setButtonEnabled.
    PMSimpleButton& getSaveAsButton() { return saveAsButton; }
    PMSimpleButton& getSaveButton() { return saveButton; }
    PMSimpleButton& getLoadButton() { return loadButton; }
    PMSimpleButton& getExportButton() { return exportButton; }

    void resized() override;

private:
    void buttonClicked(PMSimpleButton* button) override;

    juce::SharedResourcePointer<BrowserAssets> assets;
    PMSimpleButton saveAsButton{"Save as..."};
    PMSimpleButton saveButton{"Save"};
    PMSimpleButton loadButton{"Load..."};
    PMSimpleButton exportButton{"Export..."};
    Delegate* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMPanel)
};
