#pragma once

#include "WidgetBase.h"

// The pointer handling that knobs and faders share: enter and exit reports, the press-release
// gesture, double-click reset and wheel steps. The control supplies only its drag step.
class ContinuousControl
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

    void enter(MBParameterComponent& control);
    void exit(MBParameterComponent& control);
    void press(MBParameterComponent& control, const juce::MouseEvent& e);
    void release(MBParameterComponent& control);
    void doubleClick(MBParameterComponent& control);
    void wheel(MBParameterComponent& control, const juce::MouseEvent& e,
               const juce::MouseWheelDetails& wheel);

    // False while the control or an ancestor is disabled.
    static bool acceptsPointer(const MBParameterComponent& control) { return control.isEnabled(); }
    // Stores a dragged or wheeled value, kept to 0..1, reports it and repaints.
    static void applyDraggedValue(MBParameterComponent& control, double newValue);

    juce::Point<int> lastPosition;

private:
    // True from a press that began a gesture to the release that ends it, so a control disabled
    // in between still closes the gesture it opened.
    bool gestureOpen = false;
};
