#pragma once

#include "ContinuousControl.h"
#include "WidgetBase.h"

// A linear control: a bitmap handle that slides along a track. Dragging is relative, so a press
// anywhere does not make the value jump.
class MBSlider : public ContinuousControl
{
public:
    static constexpr float fallbackTrackThickness = 2.0f;
    static constexpr float fallbackHandleCorner = 3.0f;

    MBSlider();

    // Vector drawing used when there is no handle image.
    virtual void paintWithoutImage(juce::Graphics& g);

    void setHandleImage(const juce::Image& image) { handleImage = image; }
    void setHandleImages(const juce::Image& horizontalImage, const juce::Image& verticalImage);
    void setHorizontal(bool shouldBeHorizontal) { horizontal = shouldBeHorizontal; }
    bool isHorizontal() const { return horizontal; }
    void setHandleSize(float width, float height);
    void setShowTrack(bool show) { showTrack = show; }
    void setTrackImage(const juce::Image& image) { trackImage = image; }
    void setTrackThickness(float thickness) { trackThickness = thickness; }
    float getTrackThickness() const { return trackThickness; }
    void setFallbackColour(juce::Colour colour) { fallbackColour = colour; }

    // In component units: where the handle's top-left corner is for the current value, and the
    // track of the given thickness between the handle's extreme centres.
    juce::Point<float> getHandlePosition() const;
    juce::Rectangle<float> getTrackBounds(float thickness) const;

    void paint(juce::Graphics& g) override;
    void mouseDrag(const juce::MouseEvent& e) override;

protected:
    void paintHandleImage(juce::Graphics& g);
    void paintFallbackHandle(juce::Graphics& g);

    juce::Image handleImage;
    bool horizontal = false;
    float handleWidth = 0.0f;
    float handleHeight = 0.0f;
    bool showTrack = false;
    juce::Image trackImage;
    float trackThickness = 0.0f;
    juce::Colour fallbackColour{0xff333333};
    juce::Image horizontalHandleImage, verticalHandleImage;
};

// The product's fader: a drawn rounded track under the handle bitmap.
class ParvelSlider : public MBSlider
{
public:
    static constexpr juce::uint32 trackColour = 0xff868a8d;
    static constexpr float trackCorner = 1.5f;

    void paint(juce::Graphics& g) override;
};
