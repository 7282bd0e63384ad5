#pragma once

#include "Palette.h"
#include "Plates.h"
#include "WidgetBase.h"

// One handle over a plate, editing two parameters: across (x) and up (y).
class ParvelXYPad : public MBParameterComponent, public MBBackgroundElement
{
public:
    // The handle never comes closer than this to an edge.
    static constexpr float handleMargin = 8.0f;
    static constexpr juce::uint32 crosshairColour = 0x78868a8d;
    static constexpr float crosshairDash = 3.0f;
    static constexpr float crosshairThickness = 1.0f;
    // Canvas units: the axis caption's distance from the plate's top and bottom, and the
    // upright caption's distance from the left edge.
    static constexpr float xCaptionInset = 16.0f;
    static constexpr float yCaptionInset = 27.0f;

    ParvelXYPad();

    float getParameterValue(int index) override;
    void setParameterValue(int index, float newValue) override;
    bool syncFromDelegate(bool notify) override;

    // The plate, the axis captions: the pad's decoration, in canvas units.
    void drawBackgroundExtras(juce::Graphics& g, juce::Rectangle<float> bounds,
                              juce::Point<float> origin) override;

    void setParameterIndices(int xIndex, int yIndex);
    int getXIndex() const { return xParameterIndex; }
    int getYIndex() const { return yParameterIndex; }
    float getXValue() const { return xValue; }
    float getYValue() const { return yValue; }
    void setHandleImages(const juce::Image& active, const juce::Image& inactive);
    juce::Point<float> getHandleSize() const { return handleSize; }
    void setCaptions(const juce::String& xCaptionText, const juce::String& yCaptionText);
    void setCaptionLook(const juce::Font& font, juce::Colour colour);
    ParvelPlate& getPlate() { return plate; }
    bool isDragging() const { return dragging; }

    // Top-left corner of the handle for the current values.
    juce::Point<float> getHandlePosition() const;

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    juce::Array<int> parametersAt(juce::Point<float> position) const override;

private:
    juce::Point<int> lastPosition;
    bool dragging = false;
    bool gestureOpen = false;
    int xParameterIndex = ParameterIndex::unbound;
    int yParameterIndex = ParameterIndex::unbound;
    float xValue = 0.0f;
    float yValue = 0.0f;
    juce::Point<float> handleSize;
    juce::Image activeHandleImage, defaultHandleImage;
    juce::String xCaption, yCaption;
    juce::Colour captionColour{Palette::caption};
    juce::Font captionFont;
    // Not a child: drawn through the pad's decoration, so it is never rendered twice.
    ParvelPlate plate;
};
