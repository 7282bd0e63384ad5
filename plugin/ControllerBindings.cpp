/*
 * Keeps a 128-entry map from controller to parameter in atomics, so the audio thread can read it
 * without locks. Edits of more than one entry (learn, forget, set) and whole-map reads (get) run
 * under the editing flag. Other threads spin in acquire, while learn only calls tryAcquire and
 * gives up if the flag is held, leaving learning armed for the next message. Every visible change
 * bumps changeCount, so readers can poll changes().
 */
#include "ControllerBindings.h"

#include <thread>

namespace
{
constexpr int modWheelController = 1;
constexpr int sustainController = 64;
constexpr int firstChannelModeController = 120;
} // namespace

ControllerBindings::Map ControllerBindings::builtInMap()
{
    Map map;
    map.fill(-1);
    for (int i = 0; i < instrumentParameterCount; ++i)
        map[(size_t)instrumentParameters[(size_t)i].controller] = (int8_t)i;
    return map;
}

bool ControllerBindings::isReserved(int controller)
{
    return controller == modWheelController || controller == sustainController ||
           controller >= firstChannelModeController;
}

bool ControllerBindings::isValid(const Map& map)
{
    // Marks parameters already seen: with map[20] = 3 and map[25] = 3, the second visit finds
    // bound[3] set and the map is refused.
    std::array<bool, instrumentParameterCount> bound{};
    for (int controller = 0; controller < controllerCount; ++controller)
    {
        const int parameter = map[(size_t)controller];
        if (parameter == -1)
            continue;
        // The negative test catches values such as -5, which are neither -1 nor a parameter.
        if (parameter < 0 || parameter >= instrumentParameterCount || isReserved(controller) ||
            bound[(size_t)parameter])
            return false;
        bound[(size_t)parameter] = true;
    }
    return true;
}

ControllerBindings::ControllerBindings(const Map& initial)
{
    // An invalid initial map is replaced by the built-in one rather than refused.
    const auto& map = isValid(initial) ? initial : builtInMap();
    for (int controller = 0; controller < controllerCount; ++controller)
        entries[(size_t)controller].store(map[(size_t)controller], std::memory_order_relaxed);
}

int ControllerBindings::parameterFor(int controller) const
{
    if (controller < 0 || controller >= controllerCount)
        return -1;
    return entries[(size_t)controller].load(std::memory_order_relaxed);
}

void ControllerBindings::unbindParameter(int parameter)
{
    for (auto& entry : entries)
        if (entry.load(std::memory_order_relaxed) == parameter)
            entry.store(-1, std::memory_order_relaxed);
}

bool ControllerBindings::learn(int controller)
{
    int parameter = armed.load(std::memory_order_acquire);
    if (parameter < 0 || controller < 0 || controller >= controllerCount || isReserved(controller))
        return false;
    // The audio thread never waits here: if an edit holds the flag, learning stays armed and the
    // next controller message tries again.
    if (!tryAcquire())
        return false;
    // Disarmed or armed anew since the first look: the newest wish counts.
    while (parameter >= 0 && !armed.compare_exchange_weak(parameter, -1, std::memory_order_acq_rel))
    {
    }
    // On failure compare_exchange_weak reloads parameter with the current armed value. A disarm in
    // the meantime ends the loop at -1 and nothing is bound, while a re-arm retries with the new
    // parameter; the loop also absorbs spurious failures.
    if (parameter >= 0)
    {
        // Clearing the parameter's old controller and then overwriting this controller's entry
        // keeps the map one-to-one. For example, parameter 3 on controller 20, learned on 25,
        // leaves 20 unbound and 25 on 3.
        unbindParameter(parameter);
        entries[(size_t)controller].store((int8_t)parameter, std::memory_order_relaxed);
        noteChange();
    }
    release();
    return parameter >= 0;
}

void ControllerBindings::arm(int parameter)
{
    if (parameter < 0 || parameter >= instrumentParameterCount)
        parameter = -1;
    // Counts a change only when the armed parameter actually differs from before.
    if (armed.exchange(parameter, std::memory_order_acq_rel) != parameter)
        noteChange();
}

void ControllerBindings::forget(int parameter)
{
    if (parameter < 0 || parameter >= instrumentParameterCount)
        return;
    acquire();
    if (controllerFor(parameter) >= 0)
    {
        unbindParameter(parameter);
        noteChange();
    }
    release();
}

int ControllerBindings::controllerFor(int parameter) const
{
    // Without this guard, -1 would match the first unbound controller.
    if (parameter < 0)
        return -1;
    for (int controller = 0; controller < controllerCount; ++controller)
        if (entries[(size_t)controller].load(std::memory_order_relaxed) == parameter)
            return controller;
    return -1;
}

ControllerBindings::Map ControllerBindings::get() const
{
    Map map;
    acquire();
    for (int controller = 0; controller < controllerCount; ++controller)
        map[(size_t)controller] = entries[(size_t)controller].load(std::memory_order_relaxed);
    release();
    return map;
}

bool ControllerBindings::set(const Map& map)
{
    if (!isValid(map))
        return false;
    acquire();
    bool changed = false;
    for (int controller = 0; controller < controllerCount; ++controller)
        if (entries[(size_t)controller].exchange(map[(size_t)controller], std::memory_order_relaxed) !=
            map[(size_t)controller])
            changed = true;
    if (changed)
        noteChange();
    release();
    return true;
}

void ControllerBindings::acquire() const
{
    while (!tryAcquire())
        std::this_thread::yield();
}

bool ControllerBindings::tryAcquire() const
{
    // exchange returns the earlier flag, so true means another holder already had it.
    return !editing.exchange(true, std::memory_order_acquire);
}

void ControllerBindings::release() const
{
    editing.store(false, std::memory_order_release);
}
