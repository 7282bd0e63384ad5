/*
 * Draws one of three images by state and turns a press-and-release into a delegate call.
 * PressTracker records the press and, on release, reports whether a press was under way and
 * whether it ended inside. While the button is disabled, mouse events are ignored and the disabled
 * image shows.
 */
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
    // An unchanged state returns early, skipping the repaint.
    if (enabled == shouldBeEnabled)
        return;
    enabled = shouldBeEnabled;
    // A press that was under way when the button was disabled must not show once it is enabled.
    if (!enabled)
        tracker.cancel();
    repaint();
}

const juce::Image& PMSimpleButton::currentImage() const
{
    // The disabled state outranks the pressed one.
    if (!enabled)
        return disabledImage;
    return isPressed() ? pressedImage : normalImage;
}

void PMSimpleButton::paint(juce::Graphics& g)
{
    const auto& image = currentImage();
    if (!image.isValid())
        return;
    auto area = getLocalBounds().toFloat();
    // If either size is zero, the image stretches over the bounds. A 53 × 24 draw size in 53 × 30
    // bounds is drawn at y 3–27.
    if (drawWidth > 0.0f && drawHeight > 0.0f)
        area = juce::Rectangle<float>(drawWidth, drawHeight).withCentre(area.getCentre());
    g.drawImage(image, area);
}

void PMSimpleButton::mouseDown(const juce::MouseEvent& event)
{
    // A disabled button starts no press.
    if (!enabled)
        return;
    tracker.press(event);
    repaint();
}

void PMSimpleButton::mouseUp(const juce::MouseEvent& event)
{
    // A release while disabled is ignored; setButtonEnabled has already cancelled any press.
    if (!enabled)
        return;
    const auto release = *tracker.release(*this, event);
    if (!release.wasPressed)
        return;
    repaint();
    // Last: what the delegate does may take this button away.
    if (release.inside && delegate != nullptr)
        delegate->buttonClicked(this);
}
