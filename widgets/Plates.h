#pragma once

#include "Scale9Frame.h"
#include "WidgetBase.h"

// A stretchable framed panel that exists only as decoration in its owner's canvas; it never
// paints live and lets every click through.
class ParvelPlate : public juce::Component, public MBBackgroundElement
{
public:
    ParvelPlate();

    virtual void drawLabelIfShown(juce::Graphics& g, juce::Rectangle<float> bounds,
                                  juce::Point<float> origin);
    // The frame over area, with a square corner of the cut width, when the plate is shown.
    virtual void drawPlate(juce::Graphics& g, juce::Rectangle<float> area);

    // The plate covers its own place in the canvas: its origin, at its doubled size.
    void drawBackgroundImage(juce::Graphics& g, juce::Rectangle<float> bounds,
                             juce::Point<float> origin) override;
    void drawLabel(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin) override;

    void setFrame(const Scale9Frame& newFrame) { frame = newFrame; }
    const Scale9Frame& getFrame() const { return frame; }
    void setShowPlate(bool show) { showPlate = show; }
    bool isPlateShown() const { return showPlate; }
    void setShowLabel(bool show) { showLabel = show; }

private:
    Scale9Frame frame;
    bool showPlate = true;
    bool showLabel = true;
};
