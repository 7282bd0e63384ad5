#pragma once

#include "Palette.h"
#include "Scale9Frame.h"
#include "WidgetBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Marks the component a tooltip attaches itself to: the nearest such ancestor of its control.
class MBTooltipParent
{
public:
    virtual ~MBTooltipParent() = default;
};

// One floating label shown beside a control while it is dragged. It fades in while showing and
// out after, on a 16 ms timer; clearing showing is how it is hidden.
class MBTooltip : public juce::Component, public juce::Timer
{
public:
    static constexpr int fadeIntervalMs = 16;
    // The level climbs past full opacity, so a tooltip lingers a moment after it is released.
    static constexpr float maximumFadeLevel = 1.5f;

    MBTooltip();

    virtual void paintBackground(juce::Graphics& g);
    virtual void paintText(juce::Graphics& g);
    // Placed around the control, a gap away; in a corner, diagonally off it. A value that names
    // no placement centres it on the control.
    virtual void showFor(juce::Component* control, float width, float height, Placement placement,
                         int justification, float gap, juce::Point<float> anchorOffset);
    virtual void fadeStep();

    void setShowing(bool shouldShow) { showing = shouldShow; }
    bool getShowing() const { return showing; }
    void setText(const juce::String& newText);
    const juce::String& getText() const { return text; }
    float getFadeLevel() const { return fadeLevel; }
    void setFadeStep(float step) { fadeStepSize = step; }
    int getJustification() const { return justification; }
    void setFont(const juce::Font& newFont) { font = newFont; }
    const juce::Font& getFont() const { return font; }
    void setColours(juce::Colour textColour, juce::Colour fillColour, juce::Colour outlineColour);
    void setCornerRadius(float radius) { cornerRadius = radius; }
    void setBorderThickness(float thickness) { borderThickness = thickness; }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

protected:
    bool showing = false;
    juce::String text;
    float borderThickness = 0.5f;
    juce::Colour textColour{0xa0000000};
    juce::Colour fillColour{0xd0ffffe0};
    juce::Colour outlineColour{0xa0000000};
    juce::Font font;
    float fadeLevel = 0.0f;
    float fadeStepSize = 0.1f;
    float cornerRadius = 2.0f;
    int justification = juce::Justification::centred;
};

// The product's value pop-up: a scale-9 box with an arrow towards its control.
class ParvelTooltip : public MBTooltip
{
public:
    // The box is always this tall; it is this much wider than asked, for its frame.
    static constexpr float boxHeight = 36.0f;
    static constexpr float extraWidth = 5.0f;
    static constexpr float arrowLift = 2.0f;
    static constexpr float textHeight = 14.0f;

    void paintBackground(juce::Graphics& g) override;
    void paintText(juce::Graphics& g) override;
    void showFor(juce::Component* control, float width, float height, Placement placement, int justification,
                 float gap, juce::Point<float> anchorOffset) override;

    void setBox(const Scale9Frame& frame) { box = frame; }
    void setArrowImage(const juce::Image& image) { arrowImage = image; }
    void setArrowShown(bool shown) { arrowShown = shown; }
    bool isArrowShown() const { return arrowShown; }
    void setTextFont(const juce::Font& newFont) { textFont = newFont; }

private:
    Scale9Frame box;
    juce::Image arrowImage;
    bool arrowShown = false;
    juce::Font textFont{textHeight};
};
