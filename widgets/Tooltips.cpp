/*
 * Draws and animates a floating label that a caller attaches beside a control with showFor and
 * hides by clearing its showing flag. showFor walks up from the control to the nearest
 * MBTooltipParent (or the topmost ancestor), adds itself there, places its box around the
 * control's centre and starts the fade timer. Each timer tick calls fadeStep, which raises or
 * lowers fadeLevel and sets the alpha from it, stopping the timer once hidden and fully faded.
 * paint is split into paintBackground and paintText, so ParvelTooltip swaps in a scale-9 box, an
 * arrow and a fixed height while keeping placement and fading.
 */
#include "Tooltips.h"

#include <cmath>

MBTooltip::MBTooltip()
{
    // Clicks pass through to whatever lies beneath, and it stays invisible until the first fade
    // tick raises its alpha.
    setInterceptsMouseClicks(false, false);
    setAlpha(0.0f);
}

void MBTooltip::setText(const juce::String& newText)
{
    // Only a real change of text causes a repaint.
    if (text == newText)
        return;
    text = newText;
    repaint();
}

void MBTooltip::setColours(juce::Colour newTextColour, juce::Colour newFillColour,
                           juce::Colour newOutlineColour)
{
    textColour = newTextColour;
    fillColour = newFillColour;
    outlineColour = newOutlineColour;
}

void MBTooltip::paint(juce::Graphics& g)
{
    paintBackground(g);
    paintText(g);
}

void MBTooltip::paintBackground(juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    if (cornerRadius > 0.0f)
    {
        g.setColour(outlineColour);
        // The outline is a rounded rectangle over the whole bounds, and the fill is drawn inset by
        // borderThickness on top, leaving a ring. The outer radius adds half the thickness. With
        // the defaults (0.5, 2) on 100×20, the outline has radius 2.25 over 100×20, and the fill
        // is 99×19 at (0.5, 0.5) with radius 2.
        g.fillRoundedRectangle(0.0f, 0.0f, w, h, borderThickness / 2 + cornerRadius);
        g.setColour(fillColour);
        // jmax keeps a tooltip narrower than two borders from getting a negative size.
        g.fillRoundedRectangle(borderThickness, borderThickness, juce::jmax(w - 2 * borderThickness, 0.0f),
                               juce::jmax(h - 2 * borderThickness, 0.0f), cornerRadius);
        return;
    }
    // With square corners there is a plain fill and a one-pixel outline, and borderThickness is
    // not used.
    g.fillAll(fillColour);
    g.setColour(outlineColour);
    g.drawRect(getLocalBounds(), 1);
}

void MBTooltip::paintText(juce::Graphics& g)
{
    g.setColour(textColour);
    g.setFont(font);
    // The last argument lets text that does not fit end in an ellipsis.
    g.drawText(text, getLocalBounds(), juce::Justification(justification), true);
}

void MBTooltip::showFor(juce::Component* control, float width, float height, Placement placement,
                        int newJustification, float gap, juce::Point<float> anchorOffset)
{
    justification = newJustification;
    showing = true;
    // The text is cleared on every show, so any readout set afterwards through setText counts as a
    // change and repaints.
    text = {};

    // The tooltip is always detached first, so a second showFor moves it instead of adding it
    // twice. With no usable control it stays detached.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    if (control == nullptr || control->getParentComponent() == nullptr)
        return;

    // The control's position in the nearest tooltip parent (or in the topmost ancestor).
    juce::Point<float> position;
    juce::Component* step = control;
    juce::Component* attachTo = nullptr;
    // Sums each component's position up the chain until the parent is a tooltip parent or has no
    // parent itself, giving the control's top-left in attachTo's coordinates. Example: a control
    // at (10,5) in a panel at (100,40) inside an MBTooltipParent gives (110,45), attached to that
    // parent.
    while (attachTo == nullptr)
    {
        auto* parent = step->getParentComponent();
        position += step->getPosition().toFloat();
        if (dynamic_cast<MBTooltipParent*>(parent) != nullptr || parent->getParentComponent() == nullptr)
            attachTo = parent;
        step = parent;
    }
    attachTo->addAndMakeVisible(this);

    const float hw = (float)control->getWidth() / 2, hh = (float)control->getHeight() / 2;
    // The anchor is the control's centre shifted by anchorOffset, and the spans are the control's
    // half-extents around it.
    const float cx = position.x + hw + anchorOffset.x, cy = position.y + hh + anchorOffset.y;
    const float tw = juce::jmax(0.0f, width), th = juce::jmax(0.0f, height);

    using namespace PlacementGeometry;
    const auto across = Span::aroundCentre(cx, hw), upDown = Span::aroundCentre(cy, hh);
    // When the requested placement yields no position, the fallback centres the box on the
    // control.
    const auto at =
        place(placement, PlacementStyle::outside, across, upDown, {tw, th}, gap)
            .value_or(*place(Placement::centred, PlacementStyle::outside, across, upDown, {tw, th}));
    // Truncated to whole pixels. The size is the clamped request and is not fitted to the text.
    setBounds((int)at.x, (int)at.y, (int)tw, (int)th);
    // Restarting the timer on each show resumes from the current fadeLevel, so a tooltip still
    // fading out climbs back from there.
    startTimer(fadeIntervalMs);
}

void MBTooltip::fadeStep()
{
    // Alpha is capped at 1, so levels above it keep the tooltip opaque. With the default 0.1 step
    // it takes 10 ticks (about 160 ms) to appear. After release there are 5 ticks at 1.4 down to
    // 1.0 that stay opaque, then 10 fading ticks.
    if (showing)
        fadeLevel = juce::jmin(fadeLevel + fadeStepSize, maximumFadeLevel);
    else if (fadeLevel > 0.0f)
    {
        fadeLevel -= fadeStepSize;
        // Steps of a tenth do not add up exactly in floats; what is left of the last step is
        // nothing, so the fade takes its stated number of ticks.
        if (fadeLevel < fadeStepSize * 0.5f)
            fadeLevel = 0.0f;
    }

    setAlpha(juce::jmin(fadeLevel, 1.0f));
    // Hidden and fully faded: nothing left to do until the next showFor.
    if (!showing && fadeLevel <= 0.0f)
        stopTimer();
}

void MBTooltip::timerCallback()
{
    // Each 16 ms tick advances the fade by one step.
    fadeStep();
}

//==============================================================================
void ParvelTooltip::paintBackground(juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // The scale-9 box fills the whole component, and the arrow is drawn over its lower edge.
    box.draw(g, {w, h});
    if (arrowShown && arrowImage.isValid())
    {
        // Centred under the box, its top half its drawn height above the bottom edge, lifted a
        // little more.
        const auto arrow = displaySizeOf(arrowImage);
        // Full opacity within the graphics context, while the component's own alpha still fades
        // the whole tooltip.
        g.setOpacity(1.0f);
        // Image pixels are scaled by imageToUnits. Example: a 20×12-pixel arrow on a 105×36 box
        // draws at 10×6, at x 52.5-5 = 47.5 and y 36-3-2 = 31.
        g.drawImageTransformed(arrowImage, juce::AffineTransform::scale(imageToUnits)
                                               .translated(w / 2 - arrow.x / 2, h - arrow.y / 2 - arrowLift));
    }
}

void ParvelTooltip::paintText(juce::Graphics& g)
{
    // Uses the palette caption colour and textFont instead of the base colours and font, so
    // setColours and setFont do not change this text.
    g.setColour(juce::Colour(Palette::caption));
    g.setFont(textFont);
    g.drawText(text, getLocalBounds(), juce::Justification(justification), true);
}

void ParvelTooltip::showFor(juce::Component* control, float width, float, Placement placement,
                            int newJustification, float gap, juce::Point<float> anchorOffset)
{
    // Each show turns the arrow back on. The height argument is ignored: the box is always
    // boxHeight tall and extraWidth wider, so a width of 100 becomes 105×36.
    arrowShown = true;
    MBTooltip::showFor(control, width + extraWidth, boxHeight, placement, newJustification, gap,
                       anchorOffset);
}
