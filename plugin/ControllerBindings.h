#pragma once

#include "InstrumentParameters.h"

#include <array>
#include <atomic>
#include <cstdint>

// Which parameter each MIDI controller moves, and MIDI learn.
//
// The audio thread looks controllers up and completes a learn; other threads arm learning and
// edit or replace the map. Every entry is an atomic. Changes of more than one entry (a learn
// moves a binding, a whole map is replaced) are kept whole by a flag that the audio thread only
// ever tries: when an edit holds it, a learn waits for the next controller message, never for
// the edit.
class ControllerBindings
{
public:
    static constexpr int controllerCount = 128;
    // The parameter each controller moves; -1: none. A parameter answers at most one controller.
    using Map = std::array<int8_t, controllerCount>;

    // Controller 7 moves "Volume", 19 to 48 the other parameters in order.
    static Map builtInMap();
    // Controllers whose meaning MIDI fixes are never bound: the modulation wheel, the sustain
    // pedal and the channel mode messages (120 to 127, all sound off and all notes off among
    // them, which hosts send when the transport stops).
    static bool isReserved(int controller);
    // Entries in range, no reserved controller bound, no parameter bound twice.
    static bool isValid(const Map& map);

    explicit ControllerBindings(const Map& initial = builtInMap());

    // The parameter a controller moves (-1: none). Lock-free; for the audio thread.
    int parameterFor(int controller) const;
    // When learning is armed and the controller may be bound, binds it to the armed parameter in
    // place of both of their earlier bindings and disarms; answers whether it did. Lock-free.
    bool learn(int controller);

    // Arms learning for a parameter; -1 (or any index that is none) disarms.
    void arm(int parameter);
    int armedParameter() const { return armed.load(std::memory_order_acquire); }
    void forget(int parameter);
    // The controller a parameter answers; -1: none.
    int controllerFor(int parameter) const;
    Map get() const;
    // Replaces the whole map; an invalid map is refused (false) and changes nothing.
    bool set(const Map& map);
    // Counts every change of the map or of the armed parameter, from any thread.
    uint32_t changes() const { return changeCount.load(std::memory_order_acquire); }

private:
    // Serialises edits of more than one entry (see above). Threads other than the audio thread
    // wait for it; the audio thread only tries.
    void acquire() const;
    bool tryAcquire() const;
    void release() const;
    void noteChange() { changeCount.fetch_add(1, std::memory_order_acq_rel); }
    void unbindParameter(int parameter);

    std::array<std::atomic<int8_t>, controllerCount> entries{};
    std::atomic<int> armed{-1};
    std::atomic<uint32_t> changeCount{0};
    mutable std::atomic<bool> editing{false};
};
