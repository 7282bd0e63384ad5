#include "Plates.h"

ParvelPlate::ParvelPlate()
{
    setInterceptsMouseClicks(false, false);
}

void ParvelPlate::drawLabelIfShown(juce::Graphics& g, juce::Rectangle<float> bounds,
                                   juce::Point<float> origin)
{
    if (showLabel)
        MBBackgroundElement::drawLabel(g, bounds, origin);
}

void ParvelPlate::drawPlate(juce::Graphics& g, juce::Rectangle<float> area)
{
    if (showPlate)
        frame.draw(g, area);
}

void ParvelPlate::drawBackgroundImage(juce::Graphics& g, juce::Rectangle<float> bounds,
                                      juce::Point<float> origin)
{
    // bounds is relative to the plate's parent; the canvas place is origin. They agree only when
    // the parent sits at the owner's corner, so the frame goes where the plate is.
    drawPlate(g, bounds.withPosition(origin));
}

void ParvelPlate::drawLabel(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin)
{
    drawLabelIfShown(g, bounds, origin);
}
