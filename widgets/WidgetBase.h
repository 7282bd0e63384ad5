#pragma once

#include "MBDynamicImage.h"
#include "Placement.h"
#include "PressTracker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MBParameterComponent;

// The one listener of every control: turns user actions into host parameter changes, gestures
// and readouts. The control itself never touches the processor.
class MBParameterDelegate
{
public:
    virtual ~MBParameterDelegate() = default;

    virtual void parameterChanged(MBParameterComponent* component, int index, float value) = 0;
    virtual void mouseEntered(MBParameterComponent* component, int index) = 0;
    virtual void mouseExited(MBParameterComponent* component, int index) = 0;
    virtual void beginGesture(MBParameterComponent* component, int index) = 0;
    virtual void endGesture(MBParameterComponent* component, int index) = 0;
    virtual juce::String getValueText(int index) = 0;
    virtual juce::String getParameterTag(int index) = 0;
    virtual float getDefaultValue(int index) = 0;
    virtual float getValue(int index) = 0;
};

// Parameter indices with a meaning of their own.
namespace ParameterIndex
{
constexpr int unbound = -1;
// A control that edits several parameters and answers per index.
constexpr int several = -2;
} // namespace ParameterIndex

// Skin images hold twice the pixels per axis of the place they cover on screen.
inline constexpr float imageToUnits = 0.5f;

// The on-screen size of a skin image: half its pixel size, or nothing for a null image.
juce::Point<float> displaySizeOf(const juce::Image& image);

// A normalised value as a control may hold it: NaN becomes 0 and anything else is kept in 0..1,
// so a bad value from a host or a delegate never reaches drawing or the delegate.
float sanitisedValue(double value);

// A control bound to one plug-in parameter (or to several, index -2) by its index.
class MBParameterComponent : public juce::Component
{
public:
    virtual void setDelegate(MBParameterDelegate* newDelegate);
    virtual void setValue(float newValue);
    virtual void setValueInternal(bool shouldRepaint, float newValue);
    virtual float getValue() const;
    virtual void setParameterIndex(int index);
    virtual int getParameterIndex() const;
    virtual float getParameterValue(int index);
    virtual void setParameterValue(int index, float newValue);
    // Re-reads the parameter; true when the value changed.
    virtual bool syncFromDelegate(bool notify);

    MBParameterDelegate* getDelegate() const { return delegate; }

    // Presses, drags and releases of a menu click are left to the window, which opens the
    // control's menu.
    static bool isMenuClick(const juce::MouseEvent& e) { return PressTracker::isMenuClick(e); }
    // The parameters a menu click at a point of this control is about: its own, or for a control
    // that edits several, those under the pointer.
    virtual juce::Array<int> parametersAt(juce::Point<float> position) const;

protected:
    // Tells the delegate that the pointer entered or left this control.
    void reportHover(bool entered);

    MBParameterDelegate* delegate = nullptr;
    float value = 0.0f;
    int parameterIndex = ParameterIndex::unbound;
};

// Re-reads every bound control below component, without descending into the controls themselves.
void syncParameterComponents(juce::Component& component);

// Where a caption sits around its control, and how it looks.
struct LabelStyle
{
    // In a corner, the caption stands above or below its control, flush with the side named.
    Placement position = Placement::below;
    juce::Colour colour{defaultColour};
    juce::Point<float> offset;
    juce::Font font{defaultFontHeight};
    float fontHeight = defaultFontHeight;

    static constexpr juce::uint32 defaultColour = 0xff020202;
    static constexpr float defaultFontHeight = 18.0f;
};

// Decoration that does not change while the user plays (scales, shadows, frames, captions). It is
// drawn once into an owner's canvas at twice the owner's size; the control's own paint draws only
// what moves. All coordinates here are canvas units.
class MBBackgroundElement
{
public:
    virtual ~MBBackgroundElement() = default;

    // bounds: the control's rectangle relative to its parent, doubled; origin: its top-left
    // corner in the owner's canvas.
    virtual void drawBackgroundImage(juce::Graphics& g, juce::Rectangle<float> bounds,
                                     juce::Point<float> origin);
    virtual void drawLabel(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin);
    virtual void drawBackgroundExtras(juce::Graphics& g, juce::Rectangle<float> bounds,
                                      juce::Point<float> origin);
    virtual void renderToBackground(juce::Component& component, MBDynamicImage& canvas, float x, float y);
    virtual juce::Rectangle<float> getLabelBounds(juce::Rectangle<float> bounds,
                                                  juce::Point<float> origin) const;
    virtual void setBackgroundImageAndLabel(const juce::Image& image, const juce::String& text,
                                            const LabelStyle& style);
    virtual void setBackgroundImage(const juce::Image& image);

    void setLabelText(const juce::String& text) { labelText = text; }
    const juce::String& getLabelText() const { return labelText; }
    void setLabelStyle(const LabelStyle& style);
    LabelStyle getLabelStyle() const;
    void setLabelPosition(Placement position) { labelPosition = position; }
    Placement getLabelPosition() const { return labelPosition; }
    void setLabelOffset(juce::Point<float> offset) { labelOffset = offset; }
    juce::Point<float> getLabelOffset() const { return labelOffset; }
    void setLabelColour(juce::Colour colour) { labelColour = colour; }
    void setImageOffset(juce::Point<float> offset) { imageOffset = offset; }
    const juce::Image& getBackgroundImage() const { return backgroundImage; }
    juce::Point<float> getImageDrawSize() const { return imageDrawSize; }

    // The label's font at its height.
    juce::Font getSizedLabelFont() const;

protected:
    Placement labelPosition = Placement::below;
    juce::Colour labelColour{LabelStyle::defaultColour};
    juce::Point<float> labelOffset;
    juce::Font labelFont{LabelStyle::defaultFontHeight};
    float labelFontHeight = LabelStyle::defaultFontHeight;
    juce::Image backgroundImage;
    juce::String labelText;
    juce::Point<float> imageOffset;
    juce::Point<float> imageDrawSize;
};

// A component that renders its own decoration (pop-ups): an enclosing owner's background leaves
// it and everything inside it out.
class MBBackgroundLayer
{
public:
    virtual ~MBBackgroundLayer() = default;
};

// The pre-rendered picture behind an owner's live controls: fill, stretched image, free-form art
// from the owner and the decoration of every visible control below the owner.
class MBBackground
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // Owner coordinates: the graphics context is already scaled by the canvas factor.
        virtual void paintBackground(juce::Graphics& g, float width, float height) = 0;
    };

    // Canvas pixels per owner unit.
    static constexpr float canvasScale = 2.0f;

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }
    void setFillColour(juce::Colour colour) { fillColour = colour; }
    juce::Colour getFillColour() const { return fillColour; }
    void setBackgroundImage(const juce::Image& image) { backgroundImage = image; }

    // Renders into a new canvas of 2·width × 2·height pixels. An owner without area (or with a
    // size that is not a number) gets no canvas and a null image.
    juce::Image render(juce::Component& owner, float width, float height);

    // Null before the first render.
    juce::Image getRenderedImage() const;
    const MBDynamicImage* getCanvas() const { return canvas.get(); }

    // Draws the rendered image stretched over area; nothing before the first render.
    void paintRendered(juce::Graphics& g, juce::Rectangle<float> area) const;

private:
    void renderChildren(juce::Component& parent, juce::Point<int> offset);

    Delegate* delegate = nullptr;
    juce::Colour fillColour{0xff7f7f7f};
    juce::Image backgroundImage;
    std::unique_ptr<MBDynamicImage> canvas;
};
