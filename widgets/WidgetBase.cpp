/*
 * Holds the shared plumbing of parameter controls and of pre-rendered backgrounds.
 * MBParameterComponent keeps a sanitised value and a parameter index, and reaches the host only
 * through its delegate, which syncFromDelegate reads and syncParameterComponents drives over a
 * component tree. MBBackgroundElement draws a control's static image, extras and caption into a
 * canvas, in that order, in canvas units. MBBackground::render makes a fresh canvas at twice the
 * owner's size, paints the fill, the image and the delegate's art, then walks the visible children
 * so each element draws itself, without entering background layers.
 */
#include "WidgetBase.h"

#include <cmath>

float sanitisedValue(double value)
{
    // NaN is tested first because every comparison with NaN is false, so clamping alone would not
    // replace it. Examples: 1.7 becomes 1, -0.2 becomes 0, and NaN becomes 0.
    if (std::isnan(value))
        return 0.0f;
    return (float)juce::jlimit(0.0, 1.0, value);
}

juce::Point<float> displaySizeOf(const juce::Image& image)
{
    if (image.isNull())
        return {};
    // Example: a 60×40-pixel image gives (30, 20).
    return juce::Point<float>((float)image.getWidth(), (float)image.getHeight()) * imageToUnits;
}

//==============================================================================
void MBParameterComponent::setDelegate(MBParameterDelegate* newDelegate)
{
    delegate = newDelegate;
}

void MBParameterComponent::setValue(float newValue)
{
    // The public setter always allows a repaint. Calling setValueInternal with false stores the
    // value without one.
    setValueInternal(true, newValue);
}

void MBParameterComponent::setValueInternal(bool shouldRepaint, float newValue)
{
    const float previous = value;
    // Stored sanitised, so value stays within 0..1 whatever the caller passes.
    value = sanitisedValue(newValue);
    // Hosts and polling re-send unchanged values; they need no new picture.
    if (shouldRepaint && value != previous)
        repaint();
}

float MBParameterComponent::getValue() const
{
    return value;
}

void MBParameterComponent::setParameterIndex(int index)
{
    parameterIndex = index;
}

juce::Array<int> MBParameterComponent::parametersAt(juce::Point<float>) const
{
    // An unbound control (-1) answers with no parameters. Any other index, including -2, is
    // returned as given by this base method.
    if (parameterIndex < 0)
        return {};
    return {parameterIndex};
}

int MBParameterComponent::getParameterIndex() const
{
    return parameterIndex;
}

float MBParameterComponent::getParameterValue(int)
{
    // The index is ignored because the base control holds one value.
    return getValue();
}

void MBParameterComponent::setParameterValue(int, float newValue)
{
    setValue(newValue);
}

bool MBParameterComponent::syncFromDelegate(bool notify)
{
    if (delegate == nullptr)
        return false;
    // Compared after sanitising, so a parameter that reads NaN or beyond 0..1 settles instead of
    // counting as a change on every poll.
    const float v = sanitisedValue(delegate->getValue(parameterIndex));
    // Example: the delegate reads 1.2 while the control holds 1.0. Both compare as 1.0, so nothing
    // changes and false is returned.
    if (v == getValue())
        return false;
    // With notify set, the delegate is told the value the control now holds after setValue.
    setValue(v);
    if (notify)
        delegate->parameterChanged(this, parameterIndex, getValue());
    return true;
}

void MBParameterComponent::reportHover(bool entered)
{
    if (delegate == nullptr)
        return;
    if (entered)
        delegate->mouseEntered(this, parameterIndex);
    else
        delegate->mouseExited(this, parameterIndex);
}

void syncParameterComponents(juce::Component& component)
{
    // A copy: a control may rearrange its siblings while it syncs.
    const auto children = component.getChildren();
    for (auto* child : children)
    {
        if (auto* control = dynamic_cast<MBParameterComponent*>(child))
        {
            // Unbound controls are skipped. Passing false updates controls without reporting
            // changes back to the delegate. A control with index -2 still syncs, and through the
            // base method it reads the delegate at -2.
            if (control->getParameterIndex() != ParameterIndex::unbound)
                control->syncFromDelegate(false);
        }
        else
            syncParameterComponents(*child);
    }
}

//==============================================================================
void MBBackgroundElement::setLabelStyle(const LabelStyle& style)
{
    labelPosition = style.position;
    labelColour = style.colour;
    labelOffset = style.offset;
    labelFont = style.font;
    labelFontHeight = style.fontHeight;
}

LabelStyle MBBackgroundElement::getLabelStyle() const
{
    LabelStyle style;
    style.position = labelPosition;
    style.colour = labelColour;
    style.offset = labelOffset;
    style.font = labelFont;
    style.fontHeight = labelFontHeight;
    return style;
}

juce::Font MBBackgroundElement::getSizedLabelFont() const
{
    // The stored fontHeight overrides whatever height the stored font carries.
    return labelFont.withHeight(labelFontHeight);
}

void MBBackgroundElement::drawBackgroundImage(juce::Graphics& g, juce::Rectangle<float> bounds,
                                              juce::Point<float> origin)
{
    if (backgroundImage.isNull() || imageDrawSize.x <= 0.0f || imageDrawSize.y <= 0.0f)
        return;
    // Centres the image on the control's canvas-sized bounds, then adds imageOffset. Example:
    // bounds 200×100, an image drawn 120×60 and origin (40,20) give a top-left of (80,40).
    const auto topLeft = origin +
                         (juce::Point<float>(bounds.getWidth(), bounds.getHeight()) - imageDrawSize) * 0.5f +
                         imageOffset;
    g.drawImage(backgroundImage,
                juce::Rectangle<float>(imageDrawSize.x, imageDrawSize.y).withPosition(topLeft));
}

namespace
{
// The label box is this much taller than the font, for descenders.
constexpr float labelExtraHeight = 5.0f;
} // namespace

void MBBackgroundElement::drawLabel(juce::Graphics& g, juce::Rectangle<float> bounds,
                                    juce::Point<float> origin)
{
    if (labelText.isEmpty())
        return;
    g.setFont(getSizedLabelFont());
    g.setColour(labelColour);
    // The last argument ends captions that do not fit with an ellipsis.
    g.drawText(labelText, getLabelBounds(bounds, origin),
               PlacementGeometry::justificationOf(labelPosition, PlacementStyle::flushCorners), true);
}

// Does nothing here. renderToBackground calls it between the image and the caption, so an override
// draws above the image and below the caption.
void MBBackgroundElement::drawBackgroundExtras(juce::Graphics&, juce::Rectangle<float>, juce::Point<float>) {}

void MBBackgroundElement::renderToBackground(juce::Component& component, MBDynamicImage& canvas, float x,
                                             float y)
{
    // Each element opens its own Graphics on the shared canvas image and draws straight into it.
    juce::Graphics g(canvas.getImage());
    // Only the size of these bounds is used by the base drawing, since origin supplies the
    // position. The caption is drawn last so it lies on top.
    const auto bounds = component.getBounds().toFloat() * MBBackground::canvasScale;
    const juce::Point<float> origin(x, y);
    drawBackgroundImage(g, bounds, origin);
    drawBackgroundExtras(g, bounds, origin);
    drawLabel(g, bounds, origin);
}

juce::Rectangle<float> MBBackgroundElement::getLabelBounds(juce::Rectangle<float> bounds,
                                                           juce::Point<float> origin) const
{
    if (labelText.isEmpty())
        return {};

    // The box is exactly as wide as the text and labelExtraHeight taller than the font, so an
    // 18-high font gives a 23-high box.
    const float tw = getSizedLabelFont().getStringWidthFloat(labelText);
    const float th = labelFontHeight + labelExtraHeight;
    // A position that names no placement leaves the caption at the canvas origin.
    const auto at = PlacementGeometry::place(labelPosition, PlacementStyle::flushCorners,
                                             bounds.withPosition(origin), {tw, th})
                        .value_or(juce::Point<float>());
    // labelOffset is applied after placement, so it nudges the caption away from where the
    // placement put it.
    return {at.x + labelOffset.x, at.y + labelOffset.y, tw, th};
}

void MBBackgroundElement::setBackgroundImageAndLabel(const juce::Image& image, const juce::String& text,
                                                     const LabelStyle& style)
{
    setBackgroundImage(image);
    labelText = text;
    setLabelStyle(style);
}

void MBBackgroundElement::setBackgroundImage(const juce::Image& image)
{
    backgroundImage = image;
    // The draw size is the image's pixel size, so one image pixel maps to one canvas pixel. A null
    // image gives zero, which drawBackgroundImage treats as nothing to draw.
    imageDrawSize = image.isValid() ? juce::Point<float>((float)image.getWidth(), (float)image.getHeight())
                                    : juce::Point<float>();
}

//==============================================================================
juce::Image MBBackground::render(juce::Component& owner, float width, float height)
{
    // The old canvas is dropped first, so a render that fails leaves getRenderedImage null instead
    // of showing an old picture.
    canvas.reset();
    // Example: an owner of 300.4×200 gives a canvas of 601×400.
    const float canvasWidth = std::round(width * canvasScale);
    const float canvasHeight = std::round(height * canvasScale);
    // Also false for NaN.
    if (!(canvasWidth >= 1.0f && canvasHeight >= 1.0f))
        return {};

    canvas = std::make_unique<MBDynamicImage>((int)canvasWidth, (int)canvasHeight);
    {
        juce::Graphics g(canvas->getImage());
        // A fully transparent fill is skipped.
        if (fillColour.getAlpha() != 0)
            g.fillAll(fillColour);
        if (backgroundImage.isValid())
            g.drawImage(backgroundImage, {canvasWidth, canvasHeight});
        if (delegate != nullptr)
        {
            // The scale is scoped so the delegate draws in owner units and leaves no transform
            // behind.
            juce::Graphics::ScopedSaveState state(g);
            g.addTransform(juce::AffineTransform::scale(canvasScale));
            delegate->paintBackground(g, width, height);
        }
    }
    // This Graphics has closed by now, and each child element opens its own Graphics on the same
    // image.
    renderChildren(owner, {});
    return canvas->getImage();
}

void MBBackground::renderChildren(juce::Component& parent, juce::Point<int> offset)
{
    // Works on a copy of the child list, as syncParameterComponents does.
    const auto children = parent.getChildren();
    for (auto* child : children)
    {
        // A hidden child and everything under it are left out.
        if (!child->isVisible())
            continue;
        // offset accumulates parent positions, so position is the child's top-left in owner
        // coordinates, which is doubled to get the canvas origin. Example: a knob at (10,20)
        // inside a panel at (100,50) draws at canvas (220,140).
        const auto position = child->getPosition() + offset;
        if (auto* element = dynamic_cast<MBBackgroundElement*>(child))
            element->renderToBackground(*child, *canvas, canvasScale * (float)position.x,
                                        canvasScale * (float)position.y);
        // A background layer that is also an element still draws its own decoration, but nothing
        // inside it is drawn.
        if (dynamic_cast<MBBackgroundLayer*>(child) != nullptr)
            continue;
        renderChildren(*child, position);
    }
}

juce::Image MBBackground::getRenderedImage() const
{
    return canvas != nullptr ? canvas->getImage() : juce::Image();
}

void MBBackground::paintRendered(juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto image = getRenderedImage();
    if (image.isNull() || area.isEmpty())
        return;
    g.drawImage(image, area);
}
