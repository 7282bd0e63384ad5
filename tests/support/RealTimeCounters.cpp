/*
 * Counts heap allocations and mutex locks made on any thread whose thread_local armed flag is set.
 * Every replaced operator new, and the linker-wrapped malloc, calloc and realloc, pass through
 * countAllocation before allocating. The wrapped pthread_mutex_lock sorts each lock into the
 * allowed or foreign count by comparing the mutex's address with allowedLock. The counters
 * themselves are shared atomics: a test calls reset with the one lock it allows, arms its thread,
 * runs, and then reads the totals with counts.
 */
#include "RealTimeCounters.h"

#include <pthread.h>

#include <cstdlib>
#include <new>

namespace realtime
{
void reset(const void* allowed)
{
    // The allowed lock is only compared by address with each locked mutex; it is never
    // dereferenced.
    allowedLock = allowed;
    allocations = 0;
    foreignLocks = 0;
    callbackLocks = 0;
}

Counts counts()
{
    return {allocations.load(), foreignLocks.load(), callbackLocks.load()};
}

thread_local bool armed = false;
std::atomic<int> allocations{0};
std::atomic<int> foreignLocks{0};
std::atomic<int> callbackLocks{0};
std::atomic<const void*> allowedLock{nullptr};

void countAllocation()
{
    // Relaxed order is enough, since only the totals are read afterwards.
    if (armed)
        allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size)
{
    countAllocation();
    // Asking for at least 1 byte keeps a zero-size new from getting a null pointer from malloc, so
    // null always means failure and ends in bad_alloc.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    countAllocation();
    const auto align = (std::size_t)alignment;
    // aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded up.
    // For example, 10 bytes at alignment 64 becomes 64.
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}
} // namespace realtime

extern "C"
{
    void* __real_malloc(std::size_t size);
    void* __real_calloc(std::size_t count, std::size_t size);
    void* __real_realloc(void* memory, std::size_t size);
    int __real_pthread_mutex_lock(pthread_mutex_t* mutex);

    void* __wrap_malloc(std::size_t size)
    {
        realtime::countAllocation();
        // Under the linker's --wrap option, calls to malloc reach this function, and __real_malloc
        // names the original.
        return __real_malloc(size);
    }
    void* __wrap_calloc(std::size_t count, std::size_t size)
    {
        realtime::countAllocation();
        return __real_calloc(count, size);
    }
    void* __wrap_realloc(void* memory, std::size_t size)
    {
        realtime::countAllocation();
        return __real_realloc(memory, size);
    }
    int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex)
    {
        if (realtime::armed)
        {
            // Locks are counted before they are taken, and the lock itself goes ahead either way.
            if (mutex == realtime::allowedLock.load())
                realtime::callbackLocks.fetch_add(1, std::memory_order_relaxed);
            else
                realtime::foreignLocks.fetch_add(1, std::memory_order_relaxed);
        }
        return __real_pthread_mutex_lock(mutex);
    }
}

// clang-format off
void* operator new(std::size_t size) { return realtime::allocate(size); }
void* operator new[](std::size_t size) { return realtime::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { try { return realtime::allocate(size); } catch (...) { return nullptr; } }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { try { return realtime::allocate(size); } catch (...) { return nullptr; } }
void* operator new(std::size_t size, std::align_val_t alignment) { return realtime::allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return realtime::allocateAligned(size, alignment); }
// Every replaced new takes its memory from malloc or aligned_alloc, both of which free releases,
// so every form of delete uses free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
// clang-format on

