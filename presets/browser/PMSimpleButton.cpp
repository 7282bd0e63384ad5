#include "PMSimpleButton.h"

PMSimpleButton::PMSimpleButton(const juce::String& buttonName)
    : juce::Component(buttonName)
{
}

void PMSimpleButton::setImages(const juce::Image& normal, const juce::Image& pressedState,
                               const juce::Image& disabled)
{
    normalImage = normal;
    pressedImage = pressedState;
    disabledImage = disabled;
    repaint();
}

void PMSimpleButton::setDrawSize(float width, float height)
{
    drawWidth = width;
    drawHeight = height;
    repaint();
}

void PMSimpleButton::setButtonEnabled(bool shouldBeEnabled)
{
    if (enabled == shouldBeEnabled)
        return;
    enabled = shouldBeEnabled;
    // A press that was under way when the button was disabled must not show once it is enabled.
    if (!enabled)
        pressed = false;
    repaint();
}

const juce::Image& PMSimpleButton::currentImage() const
{
    if (!enabled)
        return disabledImage;
    return pressed ? pressedImage : normalImage;
}

void PMSimpleButton::paint(juce::Graphics& g)
{
    const auto& image = currentImage();
    if (!image.isValid())
        return;
    auto area = getLocalBounds().toFloat();
    if (drawWidth > 0.0f && drawHeight > 0.0f)
        area = juce::Rectangle<float>(drawWidth, drawHeight).withCentre(area.getCentre());
    g.drawImage(image, area);
}

void PMSimpleButton::mouseDown(const juce::MouseEvent&)
{
    if (!enabled)
        return;
    pressed = true;
    repaint();
}

void PMSimpleButton::mouseUp(const juce::MouseEvent& event)
{
    if (!enabled || !pressed)
        return;
    pressed = false;
    repaint();
    // Last: what the delegate does may take this button away.
    if (getLocalBounds().contains(event.getPosition()) && delegate != nullptr)
        delegate->buttonClicked(this);
}
