/*
 * Draws rotary knobs and changes their values by vertical drags. MBImageKnob maps a value in 0..1
 * to an angle symmetric about zero, then draws a rotated front image scaled to its width, or a
 * painted disc with a dot. ParvelKnob adds a painted extra-small style and a label that can be
 * hidden. ResizeableParvelKnob holds one image set per size and swaps its front image, background
 * image and bounds when a size is selected. DelayKnob prints a tempo value over the knob.
 */
#include "Knobs.h"

#include "Palette.h"

namespace
{
constexpr juce::uint32 fallbackBodyColour = Palette::fallbackFill;
constexpr juce::uint32 fallbackDotColour = 0xfff0f0f0;
constexpr float fallbackDotDiameter = 5.0f;
// The dot's corner travels on an ellipse this far inside the rim, shifted by half a dot.
constexpr float fallbackDotInset = 5.0f;
constexpr float fallbackDotShift = 2.5f;

constexpr juce::uint32 extraSmallCapColour = Palette::lightPanel;
constexpr juce::uint32 extraSmallInkColour = Palette::caption;
// The ring is inset by this much all round; the dot runs this far inside the edge.
constexpr float extraSmallRingInset = 2.0f;
constexpr float extraSmallRingThickness = 1.0f;
// Half the gap in the ring, in radians, each side of the pointer.
constexpr float extraSmallRingGap = 0.3f;
constexpr float extraSmallDotDiameter = 3.0f;
constexpr float extraSmallDotInset = 2.0f;
} // namespace

//==============================================================================
float MBImageKnob::valueToAngle(float v) const
{
    // Value 0 gives minus the half range, 0.5 gives 0 and 1 gives plus the half range.
    return rotationHalfRange * (2.0f * v - 1.0f);
}

MBImageKnob::RotationSettings MBImageKnob::getRotationSettings() const
{
    return {rotationHalfRange, dragSensitivity};
}

void MBImageKnob::setFrontImage(const juce::Image& image)
{
    frontImage = image;
    // setPosition sizes the knob from this display size.
    halfFrontSize = displaySizeOf(image);
}

void MBImageKnob::paintWithoutImage(juce::Graphics& g, float theta)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setColour(juce::Colour(fallbackBodyColour));
    g.fillEllipse(0.0f, 0.0f, w, h);
    g.setColour(juce::Colour(fallbackDotColour));
    // For a 40 by 40 knob at angle 0, theta is pi, so the dot's corner is at (17.5,2.5) and the 5
    // pixel dot is centred at the top middle.
    g.fillEllipse((w / 2 - fallbackDotInset) * (1.0f + std::sin(theta)) + fallbackDotShift,
                  (h / 2 - fallbackDotInset) * (1.0f + std::cos(theta)) + fallbackDotShift,
                  fallbackDotDiameter, fallbackDotDiameter);
}

void MBImageKnob::paintFrontImage(juce::Graphics& g, float angle)
{
    const float iw = (float)frontImage.getWidth(), ih = (float)frontImage.getHeight();
    g.setOpacity(1.0f);
    // The image turns about its own centre and is then scaled by the same factor on both axes, so
    // its width matches the knob's.
    g.drawImageTransformed(
        frontImage, juce::AffineTransform::rotation(angle, iw / 2, ih / 2).scaled((float)getWidth() / iw));
}

void MBImageKnob::paint(juce::Graphics& g)
{
    const float angle = valueToAngle(getValue());
    if (frontImage.isValid())
        paintFrontImage(g, angle);
    else
        paintWithoutImage(g, juce::MathConstants<float>::pi - angle);
}

void MBImageKnob::mouseDrag(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    if (!acceptsPointer())
        return;
    // Vertical motion only: moving up raises the value.
    float d = (float)(e.getPosition().y - lastPosition.y) * dragSensitivity;
    lastPosition = e.getPosition();
    if (isFine(e))
        d *= fineDragFactor;
    // Heights under 60 divide by 60, so small knobs need the same travel as a 60 pixel one.
    const float extent = juce::jmax((float)getHeight(), minimumDragExtent);
    applyDraggedValue((double)(getValue() - d / extent));
}

//==============================================================================
void ParvelKnob::setPosition(int x, int y)
{
    // The bounds take the front image's display size, cut to whole pixels, and keep the given
    // top-left corner.
    setBounds(x, y, (int)halfFrontSize.x, (int)halfFrontSize.y);
}

void ParvelKnob::drawLabelIfShown(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin)
{
    if (labelShown)
        MBImageKnob::drawLabel(g, bounds, origin);
}

void ParvelKnob::drawLabel(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin)
{
    // The base class is called by name in drawLabelIfShown, so this override does not call itself
    // again.
    drawLabelIfShown(g, bounds, origin);
}

void ParvelKnob::paintExtraSmall(juce::Graphics& g, float angle)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const float theta = juce::MathConstants<float>::pi - angle;

    g.setColour(juce::Colour(extraSmallCapColour));
    g.fillEllipse(0.0f, 0.0f, w, h);

    // A full ring with its gap centred on the pointer.
    const float rx = (w - 2 * extraSmallRingInset) / 2, ry = (h - 2 * extraSmallRingInset) / 2;
    // pointerAngle comes back to the knob's angle, so the ring's 0.6 radian gap is centred on the
    // pointer.
    const float pointerAngle = juce::MathConstants<float>::pi - theta;
    juce::Path ring;
    ring.addCentredArc(rx + extraSmallRingInset, ry + extraSmallRingInset, rx, ry, 0.0f,
                       pointerAngle + extraSmallRingGap,
                       pointerAngle + juce::MathConstants<float>::twoPi - extraSmallRingGap, true);
    g.setColour(juce::Colour(extraSmallInkColour));
    g.strokePath(ring, juce::PathStrokeType(extraSmallRingThickness));

    // The dot uses the same theta as the fallback dot, at the top for a value of 0.5, and runs 2
    // pixels inside the edge.
    const juce::Point<float> dot(w / 2 + std::sin(theta) * (w / 2 - extraSmallDotInset),
                                 h / 2 + std::cos(theta) * (h / 2 - extraSmallDotInset));
    g.fillEllipse(juce::Rectangle<float>(extraSmallDotDiameter, extraSmallDotDiameter).withCentre(dot));
}

void ParvelKnob::paint(juce::Graphics& g)
{
    if (sizeIndex == extraSmall)
        paintExtraSmall(g, valueToAngle(getValue()));
    else
        MBImageKnob::paint(g);
}

//==============================================================================
void ResizeableParvelKnob::setImageSet(int index, const KnobImageSet& set)
{
    // An index outside the size range is ignored and stores nothing.
    if (juce::isPositiveAndBelow(index, KnobImageSet::sizeCount))
        sets[(size_t)index] = set;
}

const KnobImageSet& ResizeableParvelKnob::getImageSet(int index) const
{
    // An out-of-range index reads the nearest end set.
    return sets[(size_t)juce::jlimit(0, KnobImageSet::sizeCount - 1, index)];
}

const juce::Image& ResizeableParvelKnob::marksPiece(const KnobImageSet& set, int style)
{
    // Style 0 and any unlisted style choose marksGrid.
    switch (style)
    {
    case 1:
        return set.rangeTopGrid;
    case 2:
        return set.rangeTop;
    case 3:
        return set.range;
    case 4:
        return set.top;
    case 5:
        return set.shadow;
    default:
        return set.marksGrid;
    }
}

void ResizeableParvelKnob::selectSize(int newSizeIndex)
{
    // An invalid size changes nothing, not even the stored size.
    if (!juce::isPositiveAndBelow(newSizeIndex, KnobImageSet::sizeCount))
        return;
    sizeIndex = newSizeIndex;
    const auto& set = sets[(size_t)newSizeIndex];
    setFrontImage(set.front);
    setBackgroundImage(marksPiece(set, marksStyle));
    // Placing the knob again at its own position makes the bounds take the new front image's size.
    setPosition(getX(), getY());
}

void ResizeableParvelKnob::setCaptionStyles(const LabelStyle& regular, const LabelStyle& forLargeSizes)
{
    regularCaptionStyle = regular;
    largeCaptionStyle = forLargeSizes;
}

const LabelStyle& ResizeableParvelKnob::getCaptionStyle(int forSizeIndex) const
{
    // Medium and every size index above it use the large style.
    return forSizeIndex >= medium ? largeCaptionStyle : regularCaptionStyle;
}

//==============================================================================
void DelayKnob::paint(juce::Graphics& g)
{
    // The tempo text is drawn after, and so on top of, the knob.
    ParvelKnob::paint(g);
    g.setFont(valueFont);
    g.setColour(valueColour);
    g.drawText(juce::String(tempoForValue(getValue())), getLocalBounds(), juce::Justification::centred, true);
}
