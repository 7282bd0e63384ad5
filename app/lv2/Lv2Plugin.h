#pragma once

#include "Lv2Identity.h"
#include "OrvelundAudioProcessor.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

// The instrument as an LV2 plug-in: the processor behind LV2's ports. Each control port is a
// parameter in its units; the host's changes become parameter changes at the next block, which the
// processor smooths as it smooths any host automation. The events port brings MIDI and the
// host's tempo; the state is the processor's own chunk.
class Lv2PluginInstance
{
public:
    // Null when the host lacks the URID map LV2 requires.
    static std::unique_ptr<Lv2PluginInstance> create(double sampleRate, const LV2_Feature* const* features);
    ~Lv2PluginInstance();

    void connectPort(uint32_t port, void* data);
    void activate();
    // The audio thread's work for one block: nothing on it allocates, locks or logs.
    void run(uint32_t sampleCount);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    OrvelundAudioProcessor& getProcessor() { return *processor; }

    // The plug-in's functions as LV2 calls them.
    static const LV2_Descriptor descriptor;

private:
    class PlayHead;
    struct MessageLoop;

    Lv2PluginInstance(double sampleRate, const LV2_URID_Map& map, int maximumBlockSize);
    void readEvents(uint32_t sampleCount);
    void applyControlPorts();

    // JUCE needs its message thread, and the plug-in may be the first in the process to ask.
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<MessageLoop> messageLoop;
    std::unique_ptr<OrvelundAudioProcessor> processor;
    std::unique_ptr<PlayHead> playHead;
    LV2_URID_Map map;
    struct Uris
    {
        LV2_URID atomBlank, atomObject, atomFloat, atomDouble, atomInt, atomLong, atomChunk, atomString;
        LV2_URID midiEvent, timePosition, timeBeatsPerMinute, timeSpeed;
        LV2_URID state, juceState, juceProgram;
    } uris{};

    std::array<const float*, instrumentParameterCount> controls{};
    std::array<float, instrumentParameterCount> lastPortValues{};
    const void* events = nullptr;
    float* outputs[2] = {nullptr, nullptr};
    juce::MidiBuffer midi;
    int maximumBlockSize;
};
