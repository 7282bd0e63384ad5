#pragma once

#include "ContinuousControl.h"
#include "KnobImageSet.h"
#include "WidgetBase.h"

#include <array>

// A rotary control: its front bitmap turns through 270 degrees with the value; its scale or
// shadow and its caption are decoration.
class MBImageKnob : public ContinuousControl
{
public:
    struct RotationSettings
    {
        float halfRange;
        float sensitivity;
    };

    // Three quarters of pi each side of twelve o'clock.
    static constexpr float defaultRotationHalfRange = 2.3561945f;
    static constexpr float defaultDragSensitivity = 0.45f;

    // Clockwise from twelve o'clock: -halfRange at 0, 0 at 0.5, +halfRange at 1.
    virtual float valueToAngle(float v) const;
    // theta is pi minus the rotation angle, so the pointer sits at the top at value 0.5.
    virtual void paintWithoutImage(juce::Graphics& g, float theta);
    virtual RotationSettings getRotationSettings() const;

    void setFrontImage(const juce::Image& image);
    const juce::Image& getFrontImage() const { return frontImage; }
    juce::Point<float> getHalfFrontSize() const { return halfFrontSize; }
    void setLabelShown(bool shown) { labelShown = shown; }
    bool isLabelShown() const { return labelShown; }

    void paint(juce::Graphics& g) override;
    void mouseDrag(const juce::MouseEvent& e) override;

protected:
    void paintFrontImage(juce::Graphics& g, float angle);

    juce::Image frontImage;
    float rotationHalfRange = defaultRotationHalfRange;
    float dragSensitivity = defaultDragSensitivity;
    juce::Point<float> halfFrontSize;
    bool labelShown = true;
};

// The product's knob: fixed size by index ("XS", "S", "M"), a marks style for its decoration, and
// vector drawing at the smallest size, where a bitmap would be too coarse to read.
class ParvelKnob : public MBImageKnob
{
public:
    enum Size
    {
        extraSmall = 0,
        small = 1,
        medium = 2,
        large = 3
    };

    // Sizes the knob from its front image (half the image's pixels).
    virtual void setPosition(int x, int y);
    virtual void drawLabelIfShown(juce::Graphics& g, juce::Rectangle<float> bounds,
                                  juce::Point<float> origin);

    void drawLabel(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin) override;
    void paint(juce::Graphics& g) override;

    void setSizeIndex(int index) { sizeIndex = index; }
    int getSizeIndex() const { return sizeIndex; }
    void setMarksStyle(int style) { marksStyle = style; }
    int getMarksStyle() const { return marksStyle; }

protected:
    void paintExtraSmall(juce::Graphics& g, float angle);

    int sizeIndex = small;
    int marksStyle = 3;
};

// A knob that changes size with the editor's layout, holding the images of all four sizes.
class ResizeableParvelKnob : public ParvelKnob
{
public:
    void setImageSet(int sizeIndex, const KnobImageSet& set);
    const KnobImageSet& getImageSet(int sizeIndex) const;

    // Takes the front image and the marks piece of the set; the owner places the knob afterwards.
    // Size indices outside 0..3 change nothing.
    void selectSize(int newSizeIndex);

    // Captions for the regular sizes and for "M" and "L"; the creator picks one.
    void setCaptionStyles(const LabelStyle& regular, const LabelStyle& forLargeSizes);
    const LabelStyle& getCaptionStyle(int forSizeIndex) const;

    // The decoration piece of a set for a marks style: 0 marks grid, 1 range-top grid, 2 range-top,
    // 3 range, 4 top, 5 shadow; any other style takes the marks grid, as fixed knobs take theirs.
    static const juce::Image& marksPiece(const KnobImageSet& set, int style);

private:
    std::array<KnobImageSet, KnobImageSet::sizeCount> sets;
    LabelStyle regularCaptionStyle, largeCaptionStyle;
};

// The delay's tempo knob, which prints its tempo (60 to 240) on its cap.
class DelayKnob : public ParvelKnob
{
public:
    static constexpr float minimumTempo = 60.0f;
    static constexpr float tempoRange = 180.0f;

    static int tempoForValue(float v) { return juce::roundToInt(v * tempoRange + minimumTempo); }

    void setValueFont(const juce::Font& font) { valueFont = font; }
    void setValueColour(juce::Colour colour) { valueColour = colour; }

    void paint(juce::Graphics& g) override;

private:
    juce::Font valueFont;
    juce::Colour valueColour{0x00000000};
};
