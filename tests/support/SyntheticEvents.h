#pragma once

#include "PendingMessages.h"
#include "SyntheticMouseEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Input as a user would give it, delivered without a window or a wait.
namespace testevents
{
// A pointer event for a component's own handlers, at a point of the component.
inline juce::MouseEvent mouseEvent(juce::Component& target, juce::Point<float> position,
                                   juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    return syntheticMouseEvent(target, position, modifiers, clicks);
}
} // namespace testevents
