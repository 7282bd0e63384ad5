/*
 * Draws the current preset's name over an optional background image, coloured by whether the
 * record is valid, with an arrow button square at each end. A press and release over the bar
 * itself, tracked by PressTracker, becomes openClicked. Arrow clicks arrive through buttonClicked
 * and become previousClicked or nextClicked. When the style turns arrow images off, the arrows get
 * no images, so they draw nothing, and paint() draws triangles at their bounds instead.
 */
#include "PMRevealButton.h"

PMRevealButton::PMRevealButton(const PresetViewStyle& style)
    : font(style.font.withHeight(style.fontHeight))
    , textColours{style.validTextColour, style.detachedTextColour}
    , background(style.background)
    , drawsArrowImages(style.useArrowImages)
{
    // Until a preset is set, the bar reads "Unknown" in the detached colour, because valid is
    // false and so index 1 is used.
    displayed.valid = false;
    displayed.name = "Unknown";

    // Without images, a PMSimpleButton paints nothing, so the arrows stay transparent but still
    // take clicks.
    if (drawsArrowImages)
    {
        leftArrow.setImages(style.leftArrow, style.leftArrowPressed, style.leftArrowDisabled);
        rightArrow.setImages(style.rightArrow, style.rightArrowPressed, style.rightArrowDisabled);
    }
    for (auto* arrow : {&leftArrow, &rightArrow})
    {
        arrow->setDrawSize(style.arrowWidth, style.arrowHeight);
        arrow->setDelegate(this);
        addAndMakeVisible(arrow);
    }
}

void PMRevealButton::setDisplayedPreset(const PresetEntry& record)
{
    displayed = record;
    repaint();
}

void PMRevealButton::resized()
{
    const int height = getHeight();
    // Each arrow is a square whose side equals the bar height. With zero offsets, a 200 × 24 bar
    // puts the arrows at 0–24 and 176–200.
    leftArrow.setBounds(leftArrowOffset.x, leftArrowOffset.y, height, height);
    rightArrow.setBounds(getWidth() + rightArrowOffset.x - height, rightArrowOffset.y, height, height);
}

void PMRevealButton::paint(juce::Graphics& g)
{
    if (background.isValid())
        g.drawImage(background, getLocalBounds().toFloat());

    // The bar paints before its children, so these triangles show through the image-less arrows.
    if (!drawsArrowImages)
    {
        paintArrow(g, leftArrow, true);
        paintArrow(g, rightArrow, false);
    }

    g.setColour(getTextColour());
    g.setFont(font);
    if (isPressed())
        g.setOpacity(0.7f);
    // The width and height of textInsets are deltas added to the bar's size; zero insets give the
    // whole bar.
    const auto area =
        juce::Rectangle<int>(textInsets.getX(), textInsets.getY(), getWidth() + textInsets.getWidth(),
                             getHeight() + textInsets.getHeight());
    g.drawText(displayed.name, area, justification, true);
}

void PMRevealButton::paintArrow(juce::Graphics& g, const PMSimpleButton& arrow, bool pointsLeft) const
{
    // The triangle fits an 8 × 10 box centred in the arrow. The left arrow's apex is at the box's
    // left centre and its base on the right edge; the right arrow is the mirror image.
    const auto area = arrow.getBounds().toFloat().withSizeKeepingCentre(8.0f, 10.0f);
    juce::Path triangle;
    if (pointsLeft)
        triangle.addTriangle(area.getTopRight(), area.getBottomRight(), {area.getX(), area.getCentreY()});
    else
        triangle.addTriangle(area.getTopLeft(), area.getBottomLeft(), {area.getRight(), area.getCentreY()});
    // A disabled arrow is drawn at 25% alpha and a pressed one at 60%. The valid-text colour is
    // always used, whatever the displayed record's state.
    const float alpha = !arrow.isButtonEnabled() ? 0.25f : arrow.isPressed() ? 0.6f : 1.0f;
    g.setColour(textColours[0].withMultipliedAlpha(alpha));
    g.fillPath(triangle);
}

void PMRevealButton::mouseDown(const juce::MouseEvent& event)
{
    tracker.press(event);
    repaint();
}

void PMRevealButton::mouseUp(const juce::MouseEvent& event)
{
    const auto release = *tracker.release(*this, event);
    // A release with no tracked press returns without repainting or opening.
    if (!release.wasPressed)
        return;
    repaint();
    if (release.inside && delegate != nullptr)
        delegate->openClicked();
}

void PMRevealButton::buttonClicked(PMSimpleButton* button)
{
    if (delegate == nullptr)
        return;
    if (button == &leftArrow)
        delegate->previousClicked();
    else if (button == &rightArrow)
        delegate->nextClicked();
}
