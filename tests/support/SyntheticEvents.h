#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// JUCE's own turn of the Linux message loop (juce_linux_Messaging.cpp). Modal loops are off in
// our JUCE, so there is no public call that runs the loop; this one dispatches what is pending
// (X events, file descriptors, posted messages) and says whether it did.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// Input as a user would give it, delivered without a window or a wait.
namespace testevents
{
// A pointer event for a component's own handlers, at a point of the component.
inline juce::MouseEvent mouseEvent(juce::Component& target, juce::Point<float> position,
                                   juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                            now, position, now, clicks, false);
}

// Lets whatever is already queued (and what it queues in turn) run: the messages text fields post
// to themselves, a plug-in's timers and file descriptors.
inline void dispatchPendingMessages()
{
    for (int turn = 0; turn < 1000 && juce::dispatchNextMessageOnSystemQueue(true); ++turn)
    {
    }
}
} // namespace testevents
