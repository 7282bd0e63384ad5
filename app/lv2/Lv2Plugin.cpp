// JUCE's message thread for plug-ins needs its X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "Lv2Plugin.h"

#include "OrvelundAudioProcessorEditor.h"
#include "ParameterText.h"

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Without an open window the plug-in's message thread is JUCE's own (timers, change messages);
// the window, while it is open, runs it on the host's user-interface thread instead.
struct Lv2PluginInstance::MessageLoop
{
    juce::SharedResourcePointer<juce::MessageThread> thread;
};

// The host's tempo and transport, as the events port last reported them.
class Lv2PluginInstance::PlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (beatsPerMinute > 0.0)
            info.setBpm(beatsPerMinute);
        info.setIsPlaying(playing);
        return info;
    }

    double beatsPerMinute = 0.0;
    bool playing = false;
};

namespace
{
const LV2_Feature* findFeature(const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp((*feature)->URI, uri) == 0)
            return *feature;
    return nullptr;
}

// The largest block the host promises, from its options; a generous guess without them.
int maximumBlockSizeOf(const LV2_Feature* const* features, const LV2_URID_Map& map)
{
    constexpr int withoutPromise = 8192;
    const auto* feature = findFeature(features, LV2_OPTIONS__options);
    if (feature == nullptr || feature->data == nullptr)
        return withoutPromise;
    const auto maxBlock = map.map(map.handle, LV2_BUF_SIZE__maxBlockLength);
    const auto intType = map.map(map.handle, LV2_ATOM__Int);
    for (auto* option = static_cast<const LV2_Options_Option*>(feature->data); option->key != 0; ++option)
        if (option->key == maxBlock && option->type == intType && option->size == sizeof(int32_t))
        {
            const auto promised = *static_cast<const int32_t*>(option->value);
            if (promised > 0)
                return (int)promised;
        }
    return withoutPromise;
}

double numberOf(const LV2_Atom* atom, LV2_URID floatType, LV2_URID doubleType, LV2_URID intType,
                LV2_URID longType)
{
    if (atom == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    if (atom->type == floatType)
        return ((const LV2_Atom_Float*)atom)->body;
    if (atom->type == doubleType)
        return ((const LV2_Atom_Double*)atom)->body;
    if (atom->type == intType)
        return ((const LV2_Atom_Int*)atom)->body;
    if (atom->type == longType)
        return (double)((const LV2_Atom_Long*)atom)->body;
    return std::numeric_limits<double>::quiet_NaN();
}
} // namespace

std::unique_ptr<Lv2PluginInstance> Lv2PluginInstance::create(double sampleRate, const LV2_Feature* const* features)
{
    const auto* mapFeature = findFeature(features, LV2_URID__map);
    if (mapFeature == nullptr || mapFeature->data == nullptr || !(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return nullptr;
    const auto& map = *static_cast<const LV2_URID_Map*>(mapFeature->data);
    return std::unique_ptr<Lv2PluginInstance>(
        new Lv2PluginInstance(sampleRate, map, maximumBlockSizeOf(features, map)));
}

Lv2PluginInstance::Lv2PluginInstance(double sampleRate, const LV2_URID_Map& hostMap, int maximumBlock)
    : messageLoop(std::make_unique<MessageLoop>())
    , playHead(std::make_unique<PlayHead>())
    , map(hostMap)
    , maximumBlockSize(maximumBlock)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_LV2);
    processor = std::make_unique<OrvelundAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    processor->setEditorFactory([](OrvelundAudioProcessor& owner) -> juce::AudioProcessorEditor*
                                { return new OrvelundAudioProcessorEditor(owner); });
    processor->setPlayHead(playHead.get());
    processor->setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    processor->prepareToPlay(sampleRate, maximumBlockSize);
    midi.ensureSize(8192);
    // Ports start at their published defaults; what a host sets differently is a change (a
    // session's values restored through the state are not undone by ports the host never set).
    for (int i = 0; i < instrumentParameterCount; ++i)
        lastPortValues[(size_t)i] = ParameterText::portOf(i).defaultValue;

    const auto urid = [this](const char* uri) { return map.map(map.handle, uri); };
    uris = {urid(LV2_ATOM__Blank),
            urid(LV2_ATOM__Object),
            urid(LV2_ATOM__Float),
            urid(LV2_ATOM__Double),
            urid(LV2_ATOM__Int),
            urid(LV2_ATOM__Long),
            urid(LV2_ATOM__Chunk),
            urid(LV2_ATOM__String),
            urid(LV2_MIDI__MidiEvent),
            urid(LV2_TIME__Position),
            urid(LV2_TIME__beatsPerMinute),
            urid(LV2_TIME__speed),
            urid(Lv2Identity::stateKey.toRawUTF8()),
            urid(Lv2Identity::juceStateKey.toRawUTF8()),
            urid(Lv2Identity::juceProgramKey.toRawUTF8())};
}

Lv2PluginInstance::~Lv2PluginInstance()
{
    processor->setPlayHead(nullptr);
    processor.reset();
}

void Lv2PluginInstance::connectPort(uint32_t port, void* data)
{
    if (port < Lv2Identity::eventsPort)
        controls[port] = static_cast<const float*>(data);
    else if (port == Lv2Identity::eventsPort)
        events = data;
    else if (port == Lv2Identity::leftOutputPort || port == Lv2Identity::rightOutputPort)
        outputs[port - Lv2Identity::leftOutputPort] = static_cast<float*>(data);
}

void Lv2PluginInstance::activate()
{
    // Sounding notes and the delay's contents stay, as a host's stop and start expects.
}

namespace
{
// Port values travel as text and as doubles through hosts and their files; a difference within a
// float's last digits is no change.
bool sameValue(float a, float b)
{
    return std::abs(a - b) <= 1e-6f * std::max(1.0f, std::abs(b));
}
} // namespace

void Lv2PluginInstance::applyControlPorts()
{
    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        const auto* port = controls[(size_t)i];
        if (port == nullptr)
            continue;
        const float value = *port;
        if (!std::isfinite(value) || sameValue(value, lastPortValues[(size_t)i]))
            continue;
        lastPortValues[(size_t)i] = value;
        auto& parameter = processor->getHostParameter(i);
        // A port that shows the parameter's own value (the window's change echoed back, or a
        // session's value after its state was restored) leaves the exact value as it is.
        if (sameValue(value, ParameterText::toPort(i, parameter.get())))
            continue;
        // Set without telling anyone: listeners may lock, and the host knows already.
        if (const auto normalised = ParameterText::fromPort(i, value))
            static_cast<juce::AudioProcessorParameter&>(parameter).setValue(*normalised);
    }
}

void Lv2PluginInstance::readEvents(uint32_t sampleCount)
{
    midi.clear();
    const auto* sequence = static_cast<const LV2_Atom_Sequence*>(events);
    if (sequence == nullptr)
        return;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event)
    {
        const auto frame = event->time.frames;
        if (event->body.type == uris.midiEvent)
        {
            if (frame >= 0 && frame < (int64_t)sampleCount && event->body.size > 0)
                midi.addEvent(LV2_ATOM_BODY_CONST(&event->body), (int)event->body.size, (int)frame);
        }
        else if (event->body.type == uris.atomObject || event->body.type == uris.atomBlank)
        {
            const auto* object = (const LV2_Atom_Object*)&event->body;
            if (object->body.otype != uris.timePosition)
                continue;
            const LV2_Atom* tempo = nullptr;
            const LV2_Atom* speed = nullptr;
            lv2_atom_object_get(object, uris.timeBeatsPerMinute, &tempo, uris.timeSpeed, &speed, 0);
            const double bpm = numberOf(tempo, uris.atomFloat, uris.atomDouble, uris.atomInt, uris.atomLong);
            const double rate = numberOf(speed, uris.atomFloat, uris.atomDouble, uris.atomInt, uris.atomLong);
            if (std::isfinite(bpm) && bpm > 0.0)
                playHead->beatsPerMinute = bpm;
            if (std::isfinite(rate))
                playHead->playing = rate != 0.0;
        }
    }
}

void Lv2PluginInstance::run(uint32_t sampleCount)
{
    applyControlPorts();
    readEvents(sampleCount);
    if (outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    // The host's own buffers: no copy and no allocation. The callback lock keeps notes queued
    // from the window out of the block, as every plug-in format does.
    juce::AudioBuffer<float> buffer(outputs, 2, (int)sampleCount);
    const juce::ScopedLock lock(processor->getCallbackLock());
    processor->processBlock(buffer, midi);
}

LV2_State_Status Lv2PluginInstance::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    juce::MemoryBlock chunk;
    processor->getStateInformation(chunk);
    return store(handle, uris.state, chunk.getData(), chunk.getSize(), uris.atomChunk,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2PluginInstance::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    if (const auto* data = retrieve(handle, uris.state, &size, &type, &flags))
    {
        if (type != uris.atomChunk)
            return LV2_STATE_ERR_BAD_TYPE;
        processor->setStateInformation(data, (int)juce::jmin(size, (size_t)std::numeric_limits<int>::max()));
        return LV2_STATE_SUCCESS;
    }
    // A session saved by the plug-in as JUCE's LV2 wrapper made it.
    if (const auto* text = static_cast<const char*>(retrieve(handle, uris.juceState, &size, &type, &flags)))
    {
        if (type != uris.atomString)
            return LV2_STATE_ERR_BAD_TYPE;
        juce::MemoryBlock chunk;
        if (!chunk.fromBase64Encoding(juce::String::fromUTF8(text, (int)juce::jmin(size, strnlen(text, size)))))
            return LV2_STATE_ERR_UNKNOWN;
        processor->setStateInformation(chunk.getData(), (int)chunk.getSize());
        return LV2_STATE_SUCCESS;
    }
    // That wrapper's one preset named its one program, the default state: nothing to restore.
    if (retrieve(handle, uris.juceProgram, &size, &type, &flags) != nullptr)
        return LV2_STATE_SUCCESS;
    return LV2_STATE_ERR_NO_PROPERTY;
}

namespace
{
Lv2PluginInstance* instanceOf(LV2_Handle handle)
{
    return static_cast<Lv2PluginInstance*>(handle);
}

LV2_State_Status saveState(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                           const LV2_Feature* const*)
{
    return instanceOf(handle)->save(store, state);
}

LV2_State_Status restoreState(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                              uint32_t, const LV2_Feature* const*)
{
    return instanceOf(handle)->restore(retrieve, state);
}

const LV2_State_Interface stateInterface{saveState, restoreState};
} // namespace

const LV2_Descriptor Lv2PluginInstance::descriptor{
    ORVELUND_LV2_URI,
    [](const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) -> LV2_Handle
    { return Lv2PluginInstance::create(rate, features).release(); },
    [](LV2_Handle handle, uint32_t port, void* data) { instanceOf(handle)->connectPort(port, data); },
    [](LV2_Handle handle) { instanceOf(handle)->activate(); },
    [](LV2_Handle handle, uint32_t sampleCount) { instanceOf(handle)->run(sampleCount); },
    [](LV2_Handle) {},
    [](LV2_Handle handle) { delete instanceOf(handle); },
    [](const char* uri) -> const void*
    { return std::strcmp(uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr; },
};
