/*
 * Shows a confirmation box centred on a host component and reports the answer. show() records the
 * category and row, fills both labels and adds the box to the host. A click on Delete or Cancel
 * reaches buttonClicked, which calls close(): close() passes the identifier, the choice and the
 * stored indices to the delegate, then dismiss() removes the box from its host.
 */
#include "PMModalDialogue.h"

#include "Palette.h"

PMModalDialogue::PMModalDialogue()
{
    titleLabel.setFont(assets->regularFont(22.0f));
    messageLabel.setFont(assets->regularFont(16.0f));
    for (auto* label : {&titleLabel, &messageLabel})
    {
        label->setJustificationType(juce::Justification::centred);
        // Clicks over the text reach the dialogue component itself rather than the labels.
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(label);
    }

    using I = BrowserImage;
    // Neither button is disabled in this box, so the normal image also serves as the disabled one.
    cancelButton.setImages(assets->image(I::cancelNormal), assets->image(I::cancelPressed),
                           assets->image(I::cancelNormal));
    deleteButton.setImages(assets->image(I::deleteNormal), assets->image(I::deletePressed),
                           assets->image(I::deleteNormal));
    for (auto* button : {&cancelButton, &deleteButton})
    {
        button->setDelegate(this);
        addAndMakeVisible(button);
    }
}

void PMModalDialogue::show(juce::Component& hostComponent, int category, int row, const juce::String& title,
                           const juce::String& message)
{
    categoryIndex = category;
    rowIndex = row;
    titleLabel.setText(title, juce::dontSendNotification);
    messageLabel.setText(message, juce::dontSendNotification);
    // host is a SafePointer, so if the host is deleted first, dismiss() falls back to the current
    // parent.
    host = &hostComponent;
    hostComponent.addAndMakeVisible(this);
    // Raises the box above its siblings without taking keyboard focus.
    toFront(false);
}

void PMModalDialogue::close(bool confirmed)
{
    if (delegate != nullptr)
        delegate->dialogueClosed(identifier, confirmed, categoryIndex, rowIndex);
    dismiss();
}

void PMModalDialogue::dismiss()
{
    if (host != nullptr)
        host->removeChildComponent(this);
    else if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
}

void PMModalDialogue::paint(juce::Graphics& g)
{
    // The panel is 250 × 120, centred: for a 400 × 300 component, a = 75 and c = 90.
    const float a = (float)getWidth() / 2.0f - 125.0f;
    const float c = (float)getHeight() / 2.0f - 60.0f;
    g.fillAll(juce::Colour(Palette::dialogueDim));
    g.setColour(juce::Colour(Palette::dialogue));
    g.fillRoundedRectangle(a, c, 250.0f, 120.0f, 4.0f);
}

void PMModalDialogue::resized()
{
    const float a = (float)getWidth() / 2.0f - 125.0f;
    const float c = (float)getHeight() / 2.0f - 60.0f;
    // b is the left edge of a 48-pixel button flush with the panel's right edge. For 400 × 300
    // this gives b = 277 and buttonY = 176; Delete then spans 267–315 (10 px from the right edge)
    // and Cancel spans 209–257, 10 px to its left.
    const float b = a + 250.0f - 48.0f;
    const int buttonY = (int)(c + 120.0f - 24.0f - 10.0f);
    deleteButton.setBounds((int)(b - 10.0f), buttonY, 48, 24);
    cancelButton.setBounds((int)(b - 48.0f - 10.0f - 10.0f), buttonY, 48, 24);
    titleLabel.setBounds((int)(a + 5.0f), (int)(c + 10.0f), 240, 20);
    messageLabel.setBounds((int)(a + 5.0f), (int)(c + 45.0f), 240, 15);
}

void PMModalDialogue::buttonClicked(PMSimpleButton* button)
{
    // Clicks from any other button are ignored.
    if (button == &deleteButton)
        close(true);
    else if (button == &cancelButton)
        close(false);
}
