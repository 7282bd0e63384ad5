/*
 * Holds two parameter values edited by one draggable handle, across for x and upwards for y, and
 * keeps them in step with an MBParameterDelegate. A press opens a gesture on both indices, each
 * drag moves both values by the mouse's movement relative to the pad's size, and the release
 * closes the gesture. paint draws only the crosshair and the handle. The plate and the axis
 * captions are drawn separately through drawBackgroundExtras, in canvas coordinates.
 */
#include "XYPad.h"

#include "ContinuousControl.h"

ParvelXYPad::ParvelXYPad()
{
    // The pad binds two indices, so its single inherited index is set to several.
    parameterIndex = ParameterIndex::several;
}

void ParvelXYPad::setParameterIndices(int xIndex, int yIndex)
{
    xParameterIndex = xIndex;
    yParameterIndex = yIndex;
}

void ParvelXYPad::setHandleImages(const juce::Image& active, const juce::Image& inactive)
{
    activeHandleImage = active;
    defaultHandleImage = inactive;
    // The handle's size comes from the active image only, and both handle placement and drawing
    // use it.
    handleSize = displaySizeOf(active);
}

void ParvelXYPad::setCaptions(const juce::String& xCaptionText, const juce::String& yCaptionText)
{
    xCaption = xCaptionText;
    yCaption = yCaptionText;
}

void ParvelXYPad::setCaptionLook(const juce::Font& font, juce::Colour colour)
{
    captionFont = font;
    captionColour = colour;
}

float ParvelXYPad::getParameterValue(int index)
{
    // When x and y share an index, x is matched first. Any other index goes to the base class.
    if (index == xParameterIndex)
        return xValue;
    if (index == yParameterIndex)
        return yValue;
    return MBParameterComponent::getParameterValue(index);
}

void ParvelXYPad::setParameterValue(int index, float newValue)
{
    if (index == xParameterIndex)
    {
        xValue = sanitisedValue(newValue);
        repaint();
    }
    else if (index == yParameterIndex)
    {
        yValue = sanitisedValue(newValue);
        repaint();
    }
}

// For each axis, the delegate's value is sanitised and compared with the stored one, so only axes
// that differ are set. With notify, each change is sent back to the delegate. Returns true if
// either axis changed, and false when there is no delegate.
bool ParvelXYPad::syncFromDelegate(bool notify)
{
    if (delegate == nullptr)
        return false;
    bool changed = false;
    for (const auto& [index, stored] :
         {std::pair{xParameterIndex, &xValue}, std::pair{yParameterIndex, &yValue}})
    {
        const float v = sanitisedValue(delegate->getValue(index));
        if (v == *stored)
            continue;
        setParameterValue(index, v);
        if (notify)
            delegate->parameterChanged(this, index, v);
        changed = true;
    }
    return changed;
}

juce::Point<float> ParvelXYPad::getHandlePosition() const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // For example, with a width of 200, a 24-unit handle and a margin of 8, x is xValue × 160 + 8.
    // That gives 8 at 0 and 168 at 1, which leaves 8 units past the handle's right edge. y is
    // inverted, so a yValue of 1 puts the handle at the top.
    return {xValue * (w - handleSize.x - 2 * handleMargin) + handleMargin,
            (1.0f - yValue) * (h - handleSize.y - 2 * handleMargin) + handleMargin};
}

void ParvelXYPad::paint(juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const float hw = handleSize.x, hh = handleSize.y;
    const auto handle = getHandlePosition();

    // The crosshair meets at the handle's centre, whatever its proportions.
    const float dashes[] = {crosshairDash, crosshairDash};
    const float lineX = handle.x + hw / 2, lineY = handle.y + hh / 2;
    g.setColour(juce::Colour(crosshairColour));
    // Each line stops half a handle from the pad's edges.
    g.drawDashedLine({lineX, hh / 2, lineX, h - hh / 2}, dashes, 2, crosshairThickness);
    g.drawDashedLine({hw / 2, lineY, w - hw / 2, lineY}, dashes, 2, crosshairThickness);

    const auto& image = dragging ? activeHandleImage : defaultHandleImage;
    // Nothing is drawn while the image is invalid or the handle has no size.
    if (image.isValid() && hw > 0.0f && hh > 0.0f)
    {
        g.setOpacity(1.0f);
        g.drawImage(image, {handle.x, handle.y, hw, hh});
    }
}

void ParvelXYPad::drawBackgroundExtras(juce::Graphics& g, juce::Rectangle<float> bounds,
                                       juce::Point<float> origin)
{
    // The plate is not a child: it is drawn only here, at the pad's place in the canvas.
    const auto area = bounds.withPosition(origin);
    plate.drawPlate(g, area);

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setFont(captionFont);
    g.setColour(captionColour);
    // The text is bottom-centred in an area inset by xCaptionInset at top and bottom. jmax keeps
    // that area from going negative on small pads.
    g.drawText(xCaption,
               juce::Rectangle<float>(x, y + xCaptionInset, juce::jmax(w, 0.0f),
                                      juce::jmax(h - 2 * xCaptionInset, 0.0f)),
               juce::Justification::centredBottom, true);

    if (yCaption.isEmpty())
        return;
    // The vertical axis reads upwards along the left edge.
    juce::GlyphArrangement glyphs;
    // The text becomes a path so that it can be rotated a quarter turn counterclockwise about its
    // own centre. Because the text starts near x 0, centre.x is about halfWidth, and the
    // translation puts the caption's centre near yCaptionInset from the left edge and about
    // half-way down.
    glyphs.addLineOfText(captionFont, yCaption, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    const auto box = outline.getBounds();
    const auto centre = box.getCentre();
    const float halfWidth = box.getWidth() / 2;
    outline.applyTransform(
        juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi, centre.x, centre.y)
            .translated(x + yCaptionInset - halfWidth, y + h / 2));
    g.fillPath(outline);
}

void ParvelXYPad::mouseEnter(const juce::MouseEvent&)
{
    if (delegate == nullptr)
        return;
    delegate->mouseEntered(this, xParameterIndex);
    delegate->mouseEntered(this, yParameterIndex);
}

void ParvelXYPad::mouseExit(const juce::MouseEvent&)
{
    if (delegate == nullptr)
        return;
    delegate->mouseExited(this, xParameterIndex);
    delegate->mouseExited(this, yParameterIndex);
}

juce::Array<int> ParvelXYPad::parametersAt(juce::Point<float>) const
{
    juce::Array<int> indices;
    // The position is ignored. Negative indices are left out.
    for (const int index : {xParameterIndex, yParameterIndex})
        if (index >= 0)
            indices.add(index);
    return indices;
}

void ParvelXYPad::mouseDown(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    if (!isEnabled())
        return;
    dragging = true;
    lastPosition = e.getPosition();
    if (delegate != nullptr)
    {
        delegate->beginGesture(this, xParameterIndex);
        delegate->beginGesture(this, yParameterIndex);
        // Marks that beginGesture was sent, so mouseUp ends only a gesture that was really opened.
        gestureOpen = true;
    }
    repaint();
}

void ParvelXYPad::mouseDrag(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    if (!isEnabled())
        return;
    const auto position = e.getPosition();
    // Movement is relative, so a click never makes the handle jump. For example, a 20-unit move on
    // a 200-wide pad adds 0.1, scaled down by fineDragFactor in fine mode. dy is subtracted
    // because screen y grows downwards.
    float dx = (float)(position.x - lastPosition.x);
    float dy = (float)(position.y - lastPosition.y);
    lastPosition = position;
    if (ContinuousControl::isFine(e))
    {
        dx *= ContinuousControl::fineDragFactor;
        dy *= ContinuousControl::fineDragFactor;
    }
    // A pad without width or height has no distance to move across.
    if (getWidth() > 0)
        xValue = sanitisedValue((double)xValue + (double)dx / getWidth());
    if (getHeight() > 0)
        yValue = sanitisedValue((double)yValue - (double)dy / getHeight());
    if (delegate != nullptr)
    {
        // Both values are reported on every drag step, even one that did not change.
        delegate->parameterChanged(this, xParameterIndex, xValue);
        delegate->parameterChanged(this, yParameterIndex, yValue);
    }
    repaint();
}

void ParvelXYPad::mouseUp(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    // Not tested for enablement: a press on a disabled pad opened nothing, and a pad disabled
    // during its drag still closes the gesture it opened.
    dragging = false;
    if (gestureOpen && delegate != nullptr)
    {
        delegate->endGesture(this, xParameterIndex);
        delegate->endGesture(this, yParameterIndex);
    }
    gestureOpen = false;
    repaint();
}
