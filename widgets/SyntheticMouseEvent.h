#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A pointer event made up rather than read from a window: what the tests and the picture tools
// hand a component's own mouse handlers to press, drag and release it without a window or a wait.
inline juce::MouseEvent syntheticMouseEvent(juce::Component& target, juce::Point<float> position,
                                            juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                            now, position, now, clicks, false);
}
