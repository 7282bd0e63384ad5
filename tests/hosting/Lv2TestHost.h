/*
 * Instantiates the plug-in in this process through its LV2 descriptor. It gives the plug-in a URID
 * map and a maxBlockLength option, and connects its own buffers: one float per parameter control
 * port, the atom events buffer and the two outputs. Events for a block are written with the atom
 * forge between clearEvents and run. run closes the sequence, processes one block and opens a new
 * empty sequence. The map handle and the connected ports point into the object itself, so it works
 * only where it was constructed.
 */
#pragma once

#include "Lv2Plugin.h"
#include "ParameterText.h"

#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/time/time.h>

#include <array>
#include <map>
#include <string>
#include <vector>

// A minimal LV2 host for the plug-in in this process: the URID map and block-size option a host
// gives, the ports connected to buffers of its own, events written with LV2's atom forge.
class Lv2TestHost
{
public:
    // Frames per run, the length of left and right, and the maxBlockLength the option announces.
    static constexpr uint32_t blockSize = 256;

    explicit Lv2TestHost(double sampleRate = 48000.0)
    {
        map.handle = this;
        // A lambda without captures, so it converts to the C function pointer. IDs are handed out
        // 1, 2, 3 in first-seen order and are never 0: the first URI asked for maps to 1, and
        // asking again returns 1.
        map.map = [](LV2_URID_Map_Handle self, const char* uri) -> LV2_URID
        {
            auto& known = static_cast<Lv2TestHost*>(self)->ids;
            const auto found = known.find(uri);
            if (found != known.end())
                return found->second;
            const auto id = (LV2_URID)known.size() + 1;
            known.emplace(uri, id);
            return id;
        };
        // A member and not a local, because the option keeps a pointer to it.
        maxBlock = (int32_t)blockSize;
        options[0] = {LV2_OPTIONS_INSTANCE, 0,        urid(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                      urid(LV2_ATOM__Int),  &maxBlock};
        // The all-zero option ends the options array.
        options[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        mapFeature = {LV2_URID__map, &map};
        optionsFeature = {LV2_OPTIONS__options, options.data()};
        // The trailing nullptr ends the feature list that instantiate walks.
        features = {&mapFeature, &optionsFeature, nullptr};

        const auto& descriptor = Lv2PluginInstance::descriptor;
        handle = descriptor.instantiate(&descriptor, sampleRate, "", features.data());
        for (int i = 0; i < instrumentParameterCount; ++i)
        {
            // Ports start at each parameter's default, so the first run does not move any
            // parameter.
            controls[(size_t)i] = ParameterText::portOf(i).defaultValue;
            descriptor.connect_port(handle, (uint32_t)i, &controls[(size_t)i]);
        }
        descriptor.connect_port(handle, Lv2Identity::eventsPort, events.data());
        descriptor.connect_port(handle, Lv2Identity::leftOutputPort, left.data());
        descriptor.connect_port(handle, Lv2Identity::rightOutputPort, right.data());
        // The plug-in is activated before any run, and the forge gets the same map so its atom
        // types agree with the plug-in's.
        descriptor.activate(handle);
        lv2_atom_forge_init(&forge, &map);
        clearEvents();
    }

    ~Lv2TestHost()
    {
        // cleanup runs only if instantiate returned a handle.
        if (handle != nullptr)
            Lv2PluginInstance::descriptor.cleanup(handle);
    }

    // Maps through the same function the plug-in received, so IDs used in tests match the
    // plug-in's.
    LV2_URID urid(const char* uri) { return map.map(map.handle, uri); }
    Lv2PluginInstance& plugin() { return *static_cast<Lv2PluginInstance*>(handle); }
    OrvelundAudioProcessor& processor() { return plugin().getProcessor(); }

    // Starts an empty event sequence for the next block.
    void clearEvents()
    {
        // The forge writes into events, which is 8192 * 8 bytes; a sequence head with unit 0
        // stamps events in frames.
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(events.data()), sizeof events);
        lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
        sequenceOpen = true;
    }

    void addMidi(int64_t frame, std::vector<uint8_t> bytes)
    {
        // A frame time, an atom header typed MidiEvent, then the raw bytes.
        lv2_atom_forge_frame_time(&forge, frame);
        lv2_atom_forge_atom(&forge, (uint32_t)bytes.size(), urid(LV2_MIDI__MidiEvent));
        lv2_atom_forge_write(&forge, bytes.data(), (uint32_t)bytes.size());
    }

    void addTempo(int64_t frame, float beatsPerMinute, float speed)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time(&forge, frame);
        // A time:Position object carrying beatsPerMinute and speed, closed with pop so its size
        // covers both keys.
        lv2_atom_forge_object(&forge, &object, 0, urid(LV2_TIME__Position));
        lv2_atom_forge_key(&forge, urid(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge, beatsPerMinute);
        lv2_atom_forge_key(&forge, urid(LV2_TIME__speed));
        lv2_atom_forge_float(&forge, speed);
        lv2_atom_forge_pop(&forge, &object);
    }

    // One block of the plug-in's work with the events added since the last; then none.
    void run(uint32_t frames = blockSize)
    {
        // Popping closes the sequence so its header size covers every event added; the flag keeps
        // a second run from popping twice.
        if (sequenceOpen)
            lv2_atom_forge_pop(&forge, &sequenceFrame);
        sequenceOpen = false;
        Lv2PluginInstance::descriptor.run(handle, frames);
        clearEvents();
    }

    std::array<float, instrumentParameterCount> controls{};
    std::array<float, blockSize> left{}, right{};

private:
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map{};
    int32_t maxBlock = 0;
    std::array<LV2_Options_Option, 2> options{};
    LV2_Feature mapFeature{}, optionsFeature{};
    std::array<const LV2_Feature*, 3> features{};
    // uint64_t elements with 64-byte alignment keep every atom 8-byte aligned, as the atom forge
    // writes them.
    alignas(64) std::array<uint64_t, 8192> events{};
    LV2_Atom_Forge forge{};
    LV2_Atom_Forge_Frame sequenceFrame{};
    bool sequenceOpen = false;
    LV2_Handle handle = nullptr;
};
