#pragma once

#include <atomic>

// An allocation or a contended lock on the audio thread is heard as a crackle. A test program
// that links RealTimeCounters.cpp counts every heap allocation and every mutex lock, but only on a
// thread that has armed the counters; the program's link wraps malloc and pthread_mutex_lock (see
// tests/CMakeLists.txt) for our code and JUCE, and operator new is replaced for everything in the
// process.
namespace realtime
{
extern thread_local bool armed;
extern std::atomic<int> allocations;
extern std::atomic<int> foreignLocks;
extern std::atomic<int> callbackLocks;
// The one lock the audio thread may take (the processor's callback lock), counted apart.
extern std::atomic<const void*> allowedLock;

struct Counts
{
    int allocations;
    int foreignLocks;
    int callbackLocks;
};

// Zeroes the counters, allowing one lock.
void reset(const void* allowed);
Counts counts();
} // namespace realtime
