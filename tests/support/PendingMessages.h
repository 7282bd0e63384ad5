#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own turn of the Linux message loop (juce_linux_Messaging.cpp). Modal loops are off in
// our JUCE, so there is no public call that runs the loop; this one dispatches what is pending
// (X events, file descriptors, posted messages) and says whether it did.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace testevents
{
// Lets whatever is already queued (and what it queues in turn) run: the messages text fields post
// to themselves, a plug-in's timers and file descriptors.
inline void dispatchPendingMessages()
{
    for (int turn = 0; turn < 1000 && juce::dispatchNextMessageOnSystemQueue(true); ++turn)
    {
    }
}
} // namespace testevents
