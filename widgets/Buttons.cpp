/*
 * Implements bitmap push buttons, two-state switches, a parameter check box built on a switch, and
 * a wrapper that turns a parameter value into a step. The button and the switch each pick an image
 * from their state and draw it centred, or paint a rounded rectangle with text when images are
 * missing. Both keep a PressTracker: mouseDown records a press, and mouseUp asks it for a release
 * result saying whether that press was taken and whether the release landed inside. The check box
 * owns a switch and acts as its delegate, turning each toggle into a 1 or 0 parameter value inside
 * a begin and end gesture.
 */
#include "Buttons.h"

#include "Palette.h"

namespace
{
constexpr float fallbackCorner = 3.0f;
constexpr juce::uint32 fallbackPressedFill = 0x80222222;
constexpr juce::uint32 fallbackText = 0xf0ffffff;
constexpr juce::uint32 fallbackPressedText = 0xf0f0f0f0;

void drawCentred(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                 juce::Point<float> size)
{
    // Null images and non-positive sizes are skipped, so a button whose draw size was never set,
    // left at (0,0), draws nothing.
    if (image.isNull() || size.x <= 0.0f || size.y <= 0.0f)
        return;
    // The target box is size wide and high, centred on the area: a 40 by 20 size in a 100 by 50
    // area lands at (30,15).
    g.drawImage(image, juce::Rectangle<float>(size.x, size.y).withCentre(area.getCentre()));
}
} // namespace

//==============================================================================
MBButton::MBButton() = default;

void MBButton::paintWithoutImage(juce::Graphics& g)
{
    const bool pressed = isPressed();
    g.setColour(juce::Colour(pressed ? fallbackPressedFill : Palette::fallbackFill));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), fallbackCorner);
    if (showFallbackText)
    {
        g.setColour(juce::Colour(pressed ? fallbackPressedText : fallbackText));
        g.drawText("Button", getLocalBounds(), juce::Justification::centred, true);
    }
}

void MBButton::paint(juce::Graphics& g)
{
    if (defaultImage.isNull())
    {
        paintWithoutImage(g);
        return;
    }

    const bool pressed = isPressed();
    // The disabled image is chosen first, then the pressed image, then the default, so a button
    // that cannot be clicked shows its disabled image even while the tracker holds a press.
    const bool showsDisabled = !clickable && disabledImage.isValid();
    // A pressed image that was promised but is missing falls back to the default image.
    const bool showsPressed = pressed && hasMouseDownImage && mouseDownImage.isValid();

    // The unclickable opacity is assigned last and wins: a pressed, unclickable button with no
    // disabled image draws at 0.3, not 0.8.
    float opacity = 1.0f;
    if (pressed && !showsPressed)
        opacity = pressedWithoutImageOpacity;
    if (!clickable && disabledImage.isNull())
        opacity = unclickableOpacity;

    const auto& image = showsDisabled ? disabledImage : (showsPressed ? mouseDownImage : defaultImage);
    g.setOpacity(opacity);
    drawCentred(g, image, getLocalBounds().toFloat(), imageDrawSize);
}

void MBButton::mouseDown(const juce::MouseEvent& e)
{
    // A disabled or unclickable button takes no press, so its release never reports a press that
    // was taken.
    if (!isEnabled() || !clickable)
        return;
    if (tracker.press(e))
        repaint();
}

void MBButton::mouseUp(const juce::MouseEvent& e)
{
    // A press that was taken is always let go, so the button never stays drawn pressed; a click
    // needs that press and a button that can still be clicked.
    const auto release = tracker.release(*this, e);
    if (!release)
        return;
    // Enabled and clickable are checked again at release, so turning either off between press and
    // release cancels the click.
    if (release->wasPressed && isEnabled() && clickable && release->inside)
    {
        // Both the delegate and onClick may fire, the delegate first.
        if (delegate != nullptr)
            delegate->buttonClicked(this);
        if (onClick)
            onClick(this);
    }
    repaint();
}

//==============================================================================
void MBSwitchButton::setImages(const juce::Image& on, const juce::Image& off, const juce::Image& mouseDown)
{
    onImage = on;
    offImage = off;
    mouseDownImage = mouseDown;
}

void MBSwitchButton::paintWithoutImage(juce::Graphics& g)
{
    g.setColour(juce::Colour(Palette::fallbackFill));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), fallbackCorner);
    g.setColour(juce::Colour(isPressed() ? fallbackPressedText : fallbackText));
    g.drawText(state ? "On" : "Off", getLocalBounds(), juce::Justification::centred, true);
}

void MBSwitchButton::paint(juce::Graphics& g)
{
    // Both the on and the off image are needed; if either is missing, the painted fallback is used
    // even when a pressed image was given.
    if (onImage.isNull() || offImage.isNull())
    {
        paintWithoutImage(g);
        return;
    }
    // While pressed, a valid pressed image hides the current state; otherwise the state picks the
    // on or the off image.
    const auto& image =
        (isPressed() && mouseDownImage.isValid()) ? mouseDownImage : (state ? onImage : offImage);
    g.setOpacity(1.0f);
    // Unlike MBButton, which uses its fixed draw size, the switch draws each image at its own
    // display size.
    drawCentred(g, image, getLocalBounds().toFloat(), displaySizeOf(image));
}

void MBSwitchButton::mouseEnter(const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->switchEntered(this);
}

void MBSwitchButton::mouseExit(const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->switchExited(this);
}

void MBSwitchButton::mouseDown(const juce::MouseEvent& e)
{
    // Unlike MBButton, the switch takes a press whatever its enabled state.
    if (tracker.press(e))
        repaint();
}

void MBSwitchButton::mouseUp(const juce::MouseEvent& e)
{
    // Any release inside toggles, pressed here first or not.
    const auto release = tracker.release(*this, e);
    if (!release)
        return;
    if (release->inside)
    {
        // The state flips before the notifications, so the delegate and onChange both see, and are
        // passed, the new state.
        state = !state;
        if (delegate != nullptr)
            delegate->switchChanged(this, state);
        if (onChange)
            onChange(this, state);
    }
    repaint();
}

//==============================================================================
MBCheckbox::MBCheckbox()
{
    // The check box hears every toggle through this delegate link, and resized keeps the switch
    // filling its bounds.
    switchButton.setDelegate(this);
    addAndMakeVisible(switchButton);
}

void MBCheckbox::setValueInternal(bool shouldRepaint, float newValue)
{
    const float v = sanitisedValue(newValue);
    // An unchanged value returns early, so repeating a value costs no switch update or repaint.
    if (v == value)
        return;
    value = v;
    if (shouldRepaint)
    {
        // The threshold splits the range: 0.5 shows checked, 0.49 unchecked.
        switchButton.setState(v >= onThreshold);
        switchButton.repaint();
    }
}

void MBCheckbox::switchChanged(MBSwitchButton*, bool state)
{
    const float v = state ? 1.0f : 0.0f;
    if (delegate != nullptr)
    {
        // The change is reported inside a gesture: begin, the change, the local store, then end.
        delegate->beginGesture(this, parameterIndex);
        delegate->parameterChanged(this, parameterIndex, v);
    }
    // No repaint is requested here because the switch has already flipped its own state on
    // release.
    setValueInternal(false, v);
    if (delegate != nullptr)
        delegate->endGesture(this, parameterIndex);
}

// Hover is reported by the check box's own enter and exit handlers, so the switch's reports are
// ignored.
void MBCheckbox::switchEntered(MBSwitchButton*) {}

void MBCheckbox::switchExited(MBSwitchButton*) {}

void MBCheckbox::resized()
{
    switchButton.setBounds(getLocalBounds());
}

void MBCheckbox::mouseEnter(const juce::MouseEvent&)
{
    reportHover(true);
}

void MBCheckbox::mouseExit(const juce::MouseEvent&)
{
    reportHover(false);
}

//==============================================================================
ParameterButton::ParameterButton()
{
    // No step shown yet: the first value read always reaches the step delegate.
    value = -1.0f;
    addAndMakeVisible(valueButton);
}

// The step the delay plays: the nearest of the six, halves upwards.
int ParameterButton::stepForValue(float v)
{
    // The value is scaled to 0..5 and rounded, halves away from zero: 0.3 gives 1.5 and so step 2,
    // 0.5 gives 2.5 and so step 3; jlimit keeps the result inside 0..5.
    return juce::jlimit(0, stepCount - 1, (int)std::round((stepCount - 1) * sanitisedValue(v)));
}

void ParameterButton::setValue(float newValue)
{
    // The step delegate is told on every call, even when the value has not changed.
    value = sanitisedValue(newValue);
    if (stepDelegate != nullptr)
        stepDelegate->parameterStepChanged(this, stepForValue(value));
}

void ParameterButton::resized()
{
    valueButton.setBounds(getLocalBounds());
}
