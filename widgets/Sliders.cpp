/*
 * MBSlider draws a handle over an optional track and turns drags into relative value changes.
 * getHandlePosition and getTrackBounds share one geometry, so the track runs between the handle's
 * centre at value 0 and at value 1. ParvelSlider draws its track as a rounded rectangle in a fixed
 * colour and keeps a drawn handle when it has no bitmap.
 */
#include "Sliders.h"

MBSlider::MBSlider()
{
    // A fader rests in the middle until its parameter is read.
    value = 0.5f;
}

void MBSlider::setHandleImages(const juce::Image& horizontalImage, const juce::Image& verticalImage)
{
    horizontalHandleImage = horizontalImage;
    verticalHandleImage = verticalImage;
}

void MBSlider::setHandleSize(float width, float height)
{
    handleWidth = width;
    handleHeight = height;
}

juce::Point<float> MBSlider::getHandlePosition() const
{
    const float w = (float)getWidth(), h = (float)getHeight(), v = getValue();
    // Horizontal: a width of 100, handle width 20 and v 0.5 give x 40. Vertical is inverted so 1
    // is at the top: a height of 100, handle height 20 and v 0.25 give y 60.
    if (horizontal)
        return {v * (w - handleWidth), h / 2 - handleHeight / 2};
    return {w / 2 - handleWidth / 2, (1.0f - v) * (h - handleHeight)};
}

juce::Rectangle<float> MBSlider::getTrackBounds(float thickness) const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    // With a width of 100 and a handle width of 20, the track spans x 10 to 90. Its length is held
    // at 0 when the handle is wider than the slider.
    if (horizontal)
        return {handleWidth / 2, h / 2 - thickness / 2, juce::jmax(0.0f, w - handleWidth), thickness};
    return {w / 2 - thickness / 2, handleHeight / 2, thickness, juce::jmax(0.0f, h - handleHeight)};
}

void MBSlider::paintFallbackHandle(juce::Graphics& g)
{
    g.setColour(fallbackColour);
    g.fillRoundedRectangle(
        juce::Rectangle<float>(handleWidth, handleHeight).withPosition(getHandlePosition()),
        fallbackHandleCorner);
}

void MBSlider::paintWithoutImage(juce::Graphics& g)
{
    g.setColour(fallbackColour);
    g.fillRect(getTrackBounds(fallbackTrackThickness));
    paintFallbackHandle(g);
}

void MBSlider::paintHandleImage(juce::Graphics& g)
{
    const auto position = getHandlePosition();
    g.setOpacity(1.0f);
    g.drawImage(handleImage, {position.x, position.y, handleWidth, handleHeight});
}

void MBSlider::paint(juce::Graphics& g)
{
    // Without a handle image the whole slider uses the vector drawing, and any track image is
    // ignored.
    if (handleImage.isNull())
    {
        paintWithoutImage(g);
        return;
    }
    if (showTrack && trackImage.isValid())
    {
        const auto track = getTrackBounds(trackThickness);
        if (!track.isEmpty())
            g.drawImage(trackImage, track);
    }
    paintHandleImage(g);
}

void MBSlider::mouseDrag(const juce::MouseEvent& e)
{
    // Menu-click drags leave the value alone.
    if (isMenuClick(e))
        return;
    if (!acceptsPointer())
        return;
    const auto position = e.getPosition();
    const float factor = isFine(e) ? fineDragFactor : 1.0f;
    float newValue = getValue();
    // Each drag measures from the previous drag position. A 10-unit drag on a 200-wide slider adds
    // 0.05, and the fine factor scales that. minimumDragExtent keeps very short sliders from
    // leaping. The vertical branch subtracts, so dragging up raises the value.
    if (horizontal)
        newValue +=
            (float)(position.x - lastPosition.x) * factor / juce::jmax((float)getWidth(), minimumDragExtent);
    else
        newValue -=
            (float)(position.y - lastPosition.y) * factor / juce::jmax((float)getHeight(), minimumDragExtent);
    lastPosition = position;
    applyDraggedValue((double)newValue);
}

//==============================================================================
void ParvelSlider::paint(juce::Graphics& g)
{
    // This paint does not use showTrack or the track image; the drawn track is always attempted.
    g.setColour(juce::Colour(trackColour));
    const auto track = getTrackBounds(trackThickness);
    if (!track.isEmpty())
        g.fillRoundedRectangle(track, trackCorner);
    // Without its bitmap the handle is still drawn, so the fader shows its value.
    if (handleImage.isValid())
        paintHandleImage(g);
    else
        paintFallbackHandle(g);
}
