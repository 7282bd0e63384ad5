#pragma once

#include "WidgetBase.h"

// What knobs and faders share: the enter and exit reports, the press-release gesture, double-click
// reset and wheel steps. A control adds its drawing and its drag step.
class ContinuousControl : public MBParameterComponent, public MBBackgroundElement
{
public:
    // Wheel change per unit of wheel delta, coarse and with the fine-adjustment modifier.
    static constexpr double wheelStep = 0.2;
    static constexpr double fineWheelStep = 0.02;
    // Drags with the fine-adjustment modifier move this fraction of the distance.
    static constexpr float fineDragFactor = 0.1f;
    // Short controls divide drags by this instead of their height, so they are not twitchy.
    static constexpr float minimumDragExtent = 60.0f;

    static bool isFine(const juce::MouseEvent& e) { return e.mods.isAltDown(); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    // False while the control or an ancestor is disabled.
    bool acceptsPointer() const { return isEnabled(); }
    // Stores a dragged or wheeled value, kept to 0..1, reports it and repaints.
    void applyDraggedValue(double newValue);

    // Where the pointer was at the press or at the last drag step.
    juce::Point<int> lastPosition;

private:
    // True from a press that began a gesture to the release that ends it, so a control disabled
    // in between still closes the gesture it opened.
    bool gestureOpen = false;
};
