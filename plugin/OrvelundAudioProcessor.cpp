/*
 * Connects the instrument engine to a JUCE plug-in host. The constructor sets up the preset store,
 * applies the user's saved default controller map and adds one normalised float parameter per
 * engine parameter, keeping raw pointers in hostParameters. Each processBlock hands those values
 * to the engine with ramps, feeds it MIDI and controller learn, renders at twice the host rate and
 * copies every second frame out. Saved state is the parameter block, optionally followed by a
 * trailer of two name hashes and an extension block holding the controller map and tuning. Factory
 * presets double as host programs except under LV2.
 */
#include "OrvelundAudioProcessor.h"

#include "ParameterBlock.h"
#include "ParameterText.h"
#include "StateExtension.h"
#include "UserSettings.h"

#include <cmath>
#include <optional>

namespace
{
// Used when the play head reports no tempo, or a non-finite one.
constexpr double defaultTempo = 120.0;

// The user's default map in the settings file: "controller:parameter" pairs, or "none" for a map
// without bindings (an empty value would read as no saved map).
const juce::String defaultMapKey{"controllerMap"};

// Writes only bound controllers: controller 7 on parameter 0 and 19 on parameter 1 give "7:0
// 19:1".
juce::String controllerMapToText(const ControllerBindings::Map& map)
{
    juce::StringArray pairs;
    for (int controller = 0; controller < ControllerBindings::controllerCount; ++controller)
        if (map[(size_t)controller] >= 0)
            pairs.add(juce::String(controller) + ":" + juce::String(map[(size_t)controller]));
    return pairs.isEmpty() ? juce::String("none") : pairs.joinIntoString(" ");
}

std::optional<ControllerBindings::Map> controllerMapFromText(const juce::String& text)
{
    ControllerBindings::Map map;
    map.fill(-1);
    // "none" is checked before tokenising, so a map with no bindings reads back as such.
    if (text.trim() == "none")
        return map;
    const auto pairs = juce::StringArray::fromTokens(text, " ", "");
    // Empty or all-space text gives no tokens and counts as no saved map.
    if (pairs.isEmpty())
        return std::nullopt;
    for (const auto& pair : pairs)
    {
        const auto controller = pair.upToFirstOccurrenceOf(":", false, false);
        const auto parameter = pair.fromFirstOccurrenceOf(":", false, false);
        // A token without a colon has an empty parameter part and is refused; each side must be
        // one to three digits.
        if (!controller.containsOnly("0123456789") || !parameter.containsOnly("0123456789") ||
            controller.isEmpty() || parameter.isEmpty() || controller.length() > 3 || parameter.length() > 3)
            return std::nullopt;
        const int number = controller.getIntValue();
        // Three digits allow up to 999, so controllers from 128 up are refused here, as is a
        // controller named twice.
        if (number >= ControllerBindings::controllerCount || map[(size_t)number] != -1)
            return std::nullopt;
        // The clamp keeps the int8_t cast from wrapping; a parameter still out of range is refused
        // by isValid below.
        map[(size_t)number] = (int8_t)juce::jmin(parameter.getIntValue(), 127);
    }
    if (!ControllerBindings::isValid(map))
        return std::nullopt;
    return map;
}
} // namespace

OrvelundAudioProcessor::OrvelundAudioProcessor()
    : OrvelundAudioProcessor(SupportFolders::forProduct())
{
}

OrvelundAudioProcessor::OrvelundAudioProcessor(SupportFolders folders)
    : ParvelAudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
    // Created before chooseInitialPreset, which searches its categories.
    createPresetStore(std::move(folders));
    // Sized before any prepareToPlay, so blocks of up to 8000 host samples render without growing
    // it.
    oversampledBuffer.setSize(2, 16000);
    channel = std::make_unique<InstrumentChannel>();
    // The processor itself is the hook's context, and callbackLockHook casts it back to reach the
    // callback lock.
    channel->setLockHook(&callbackLockHook, this);

    const UserSettings settings(getSupportFolders().userSettingsFile());
    // A missing, unreadable or invalid saved map leaves the built-in map the bindings were
    // constructed with.
    if (const auto saved = controllerMapFromText(settings.getValue(defaultMapKey)))
        controllerBindings.set(*saved);

    for (int i = 0; i < channel->getNumParameters(); ++i)
    {
        // Descriptor order fixes the parameter index, which the value-text callbacks and
        // hostParameters share.
        const auto& descriptor = instrumentParameters[(size_t)i];
        // Hosts show and read each value in its units; a text that is no value leaves the
        // parameter as it was.
        const auto attributes =
            juce::AudioParameterFloatAttributes()
                .withStringFromValueFunction(
                    [i](float value, int maximumLength)
                    {
                        const auto text = ParameterText::toText(i, value);
                        // A maximumLength of zero or less means no limit.
                        return maximumLength > 0 ? text.substring(0, maximumLength) : text;
                    })
                .withValueFromStringFunction(
                    [this, i](const juce::String& text)
                    {
                        const auto value = ParameterText::fromText(i, text);
                        // Returning the current value makes an unreadable text a no-op.
                        return value ? *value : hostParameters[(size_t)i]->get();
                    });
        // The host sees plain 0 to 1 values with no step or skew; units exist only in
        // ParameterText.
        auto parameter = std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID{descriptor.id, 1}, descriptor.name,
            juce::NormalisableRange<float>(0.0f, 1.0f, 0.0f, 1.0f, false), descriptor.defaultValue,
            attributes);
        hostParameters[(size_t)i] = parameter.get();
        // addParameter takes ownership, and the raw pointer kept above stays valid for as long as
        // the processor lives.
        addParameter(parameter.release());
    }

    chooseInitialPreset();
}

void OrvelundAudioProcessor::chooseInitialPreset()
{
    // Selected, not loaded: the parameters keep their defaults.
    auto& store = getPresetStore();
    for (const auto& category : store.getCategories())
    {
        // Only the first INIT found under a category shown as LEADS is taken.
        if (category.displayName != "LEADS")
            continue;
        for (const auto& preset : category.presets)
            if (preset.name == "INIT")
            {
                store.setCurrent(preset);
                return;
            }
    }
    // Without a factory INIT, the current entry is marked invalid but still named INIT.
    store.getCurrent().valid = false;
    store.getCurrent().name = "INIT";
}

OrvelundAudioProcessor::~OrvelundAudioProcessor() = default;

void OrvelundAudioProcessor::callbackLockHook(bool lock, void* context)
{
    // Static, so the engine can call it through a plain function pointer with the processor as
    // context.
    const auto& callbackLock = static_cast<OrvelundAudioProcessor*>(context)->getCallbackLock();
    if (lock)
        callbackLock.enter();
    else
        callbackLock.exit();
}

const juce::String OrvelundAudioProcessor::getName() const
{
    return "Orvelund";
}

void OrvelundAudioProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // A host that reports no usable rate keeps the previous one rather than breaking the engine.
    if (!std::isfinite(sampleRate) || sampleRate <= 0.0)
        return;
    hostSampleRate = sampleRate;
    // The engine runs oversampled by two, so 48000 Hz becomes 96000 Hz. The buffer below only
    // grows: a 512-sample block needs 1024 frames, already within the 16000 reserved at
    // construction.
    channel->setSampleRate(2.0 * sampleRate);
    // Reserve room for the announced block so that the audio thread need not allocate.
    if (maximumBlockSize > 0 && 2 * maximumBlockSize > oversampledBuffer.getNumSamples())
        oversampledBuffer.setSize(2, 2 * maximumBlockSize, false, false, true);
}

void OrvelundAudioProcessor::releaseResources() {}

int OrvelundAudioProcessor::getParameterForController(int controllerNumber) const
{
    return controllerBindings.parameterFor(controllerNumber);
}

void OrvelundAudioProcessor::learnController(int parameterIndex)
{
    controllerBindings.arm(parameterIndex);
}

int OrvelundAudioProcessor::getLearningParameter() const
{
    return controllerBindings.armedParameter();
}

void OrvelundAudioProcessor::forgetController(int parameterIndex)
{
    controllerBindings.forget(parameterIndex);
}

int OrvelundAudioProcessor::getControllerFor(int parameterIndex) const
{
    return controllerBindings.controllerFor(parameterIndex);
}

OrvelundAudioProcessor::ControllerMap OrvelundAudioProcessor::getControllerMap() const
{
    return controllerBindings.get();
}

bool OrvelundAudioProcessor::setControllerMap(const ControllerMap& map)
{
    return controllerBindings.set(map);
}

uint32_t OrvelundAudioProcessor::getControllerMapChanges() const
{
    return controllerBindings.changes();
}

bool OrvelundAudioProcessor::saveControllerMapAsDefault()
{
    UserSettings settings(getSupportFolders().userSettingsFile());
    // Answers whether the settings file took the value; the map is stored in controllerMapToText's
    // form.
    return settings.setValue(defaultMapKey, controllerMapToText(controllerBindings.get()));
}

juce::String OrvelundAudioProcessor::setTuning(const TuningSource& source)
{
    const auto table = source.makeTable();
    // An invalid source returns its error text and changes nothing; an empty return means success.
    if (!table)
        return juce::String(table.error);
    // The lock covers both the stored source and the engine's table, so getTuning never reads the
    // source halfway through an update.
    const std::lock_guard lock(tuningLock);
    tuning = source;
    channel->setNoteFrequencies(*table.value);
    // Counts successful tuning changes only; failures return before this.
    tuningChanges.fetch_add(1, std::memory_order_release);
    return {};
}

juce::String OrvelundAudioProcessor::loadScalaFile(const juce::File& file)
{
    // Starting from the current tuning keeps the loaded keyboard mapping when a scale is loaded,
    // and the keyboard-mapping loader likewise keeps the scale.
    auto source = getTuning();
    if (const auto error = TuningSource::readFile(file, source.sclText); error.isNotEmpty())
        return error;
    source.sclName = file.getFileName();
    return setTuning(source);
}

juce::String OrvelundAudioProcessor::loadKeyboardMappingFile(const juce::File& file)
{
    auto source = getTuning();
    if (const auto error = TuningSource::readFile(file, source.kbmText); error.isNotEmpty())
        return error;
    source.kbmName = file.getFileName();
    return setTuning(source);
}

void OrvelundAudioProcessor::resetTuning()
{
    setTuning({});
}

TuningSource OrvelundAudioProcessor::getTuning() const
{
    const std::lock_guard lock(tuningLock);
    return tuning;
}

juce::String OrvelundAudioProcessor::getTuningName() const
{
    return getTuning().displayName();
}

void OrvelundAudioProcessor::handOverParameters(int numSamples)
{
    // The ramp spans two host blocks: 256 samples at 48000 Hz give about 10.7 ms.
    const auto rampSeconds = (float)(2.0 * numSamples / hostSampleRate);
    for (int i = 0; i < parameterCount; ++i)
    {
        float value = static_cast<juce::AudioProcessorParameter*>(hostParameters[(size_t)i])->getValue();
        // The host's parameter objects clamp the range but let NaN through.
        if (!std::isfinite(value))
            value = channel->getParameterNormalised(i);
        // The engine's own value stands in for NaN, and the clamp then covers anything outside 0
        // to 1.
        channel->setParameterNormalisedRamped(i, juce::jlimit(0.0f, 1.0f, value), rampSeconds);
    }
}

void OrvelundAudioProcessor::handleMidi(const juce::MidiBuffer& midi, int numSamples)
{
    for (const auto metadata : midi)
    {
        const int size = metadata.numBytes;
        const uint8_t* data = metadata.data;
        // Bytes that a short message lacks read as zero.
        const int b0 = size > 0 ? data[0] : 0;
        const int b1 = size > 1 ? data[1] : 0;
        const int b2 = size > 2 ? data[2] : 0;
        const int position = metadata.samplePosition;

        // Events outside the block would never be dispatched; one before the block would even
        // hold back the events after it.
        if (position >= 0 && position < numSamples)
        {
            // Positions are doubled into oversampled frames; messages of any other length are not
            // passed to the engine.
            if (size == 3)
                channel->handleMidiMessage(b0, b1, b2, 2 * position, true);
            else if (size == 2)
                channel->handleMidiMessage(b0, b1, 0, 2 * position, true);
        }

        // Control changes on any channel count, and they are handled even when their position lies
        // outside the block, so bindings and learn do not depend on timing. Learning binds only on
        // a complete three-byte message.
        if ((b0 & 0xF0) == 0xB0 && b1 < 128 && b2 < 128)
        {
            // A learned controller moves its parameter with the very message that bound it.
            if (size == 3)
                controllerBindings.learn(b1);
            const int index = controllerBindings.parameterFor(b1);
            if (index >= 0)
            {
                // Controller data maps linearly: 64 gives about 0.504, and 127 gives 1.
                const float value = (float)b2 / 127.0f;
                // An LV2 host hears of changes only through the window, which reads them on its
                // own; notifying would take the parameter's listener lock on the audio thread.
                if (wrapperType == wrapperType_LV2)
                    static_cast<juce::AudioProcessorParameter*>(hostParameters[(size_t)index])
                        ->setValue(value);
                else
                    hostParameters[(size_t)index]->setValueNotifyingHost(value);
            }
        }
    }
}

void OrvelundAudioProcessor::updateHostTempo()
{
    auto* host = getPlayHead();
    if (host == nullptr)
    {
        // Without a play head, the engine is told a tempo of 0.
        channel->setHostTempo(0.0);
        return;
    }
    double tempo = defaultTempo;
    if (const auto position = host->getPosition())
        if (const auto bpm = position->getBpm())
            tempo = *bpm;
    if (!std::isfinite(tempo))
        tempo = defaultTempo;
    // Reported tempos are clamped: 300 bpm becomes 240, and 40 becomes 60.
    channel->setHostTempo(juce::jlimit(60.0, 240.0, tempo));
}

void OrvelundAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    // A zero-length block skips the hand-over, which would otherwise ask for a zero-length ramp.
    if (numSamples > 0)
        handOverParameters(numSamples);
    handleMidi(midi, numSamples);
    channel->dispatchParameterChanges();
    channel->beginBlock(0);

    const int frames = 2 * numSamples;
    // Kept at exactly two frames per host sample. With avoidReallocating set, shrinking keeps the
    // memory, and only a block above the reserve allocates.
    if (oversampledBuffer.getNumChannels() != 2 || oversampledBuffer.getNumSamples() != frames)
        oversampledBuffer.setSize(2, frames, false, false, true);

    updateHostTempo();

    const bool stereo = getTotalNumOutputChannels() >= 2;
    float* left = oversampledBuffer.getWritePointer(0);
    float* right = oversampledBuffer.getWritePointer(1);
    // Only every second frame reaches the host: the others' samples need not be finished.
    channel->renderFrames(0, frames, left, right, 2);
    channel->endBlock();

    const int hostChannels = buffer.getNumChannels();
    // Rendering has already run, so the engine advances even when the host supplies no channels.
    if (hostChannels == 0 || numSamples == 0)
        return;

    float* hostLeft = buffer.getWritePointer(0);
    // Host sample k takes oversampled frame 2k, so sample 3 is frame 6.
    for (int k = 0; k < numSamples; ++k)
        hostLeft[k] = left[2 * k];
    // A mono layout receives the left channel only.
    if (stereo && hostChannels >= 2)
    {
        float* hostRight = buffer.getWritePointer(1);
        for (int k = 0; k < numSamples; ++k)
            hostRight[k] = right[2 * k];
    }

    recordOutputPeaks(buffer, numSamples);
}

bool OrvelundAudioProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    // An instrument layout: no inputs, exactly one output bus, mono or stereo.
    if (!layout.inputBuses.isEmpty() || layout.outputBuses.size() != 1)
        return false;
    const auto output = layout.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

bool OrvelundAudioProcessor::canAddBus(bool) const
{
    return false;
}

bool OrvelundAudioProcessor::canRemoveBus(bool) const
{
    return false;
}

double OrvelundAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool OrvelundAudioProcessor::acceptsMidi() const
{
    return true;
}

bool OrvelundAudioProcessor::producesMidi() const
{
    return false;
}

bool OrvelundAudioProcessor::supportsMPE() const
{
    return false;
}

bool OrvelundAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorParameter* OrvelundAudioProcessor::getBypassParameter() const
{
    return nullptr;
}

bool OrvelundAudioProcessor::hasEditor() const
{
    // Without a factory, the plug-in reports no editor.
    return editorFactory != nullptr;
}

juce::AudioProcessorEditor* OrvelundAudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory(*this) : nullptr;
}

void OrvelundAudioProcessor::setEditorFactory(EditorFactory factory)
{
    editorFactory = std::move(factory);
}

int OrvelundAudioProcessor::factoryProgramCount() const
{
    // LV2 hosts list the presets the bundle carries; a program list read from this machine's
    // folders when the bundle is made would differ from one machine to the next.
    if (wrapperType == wrapperType_LV2)
        return 0;
    int count = 0;
    for (const auto& category : getPresetStore().getCategories())
        if (!category.isUser)
            count += (int)category.presets.size();
    return count;
}

const PresetEntry* OrvelundAudioProcessor::factoryProgram(int index) const
{
    // Also yields nullptr under LV2, where the count is 0.
    if (index < 0 || index >= factoryProgramCount())
        return nullptr;
    for (const auto& category : getPresetStore().getCategories())
    {
        if (category.isUser)
            continue;
        // Walks a flat index through the categories: with three and then five factory presets,
        // index 4 is the second category's preset 1.
        if (index < (int)category.presets.size())
            return &category.presets[(size_t)index];
        index -= (int)category.presets.size();
    }
    return nullptr;
}

int OrvelundAudioProcessor::getNumPrograms()
{
    // At least one program, so hosts always have one to list.
    return juce::jmax(1, factoryProgramCount());
}

int OrvelundAudioProcessor::getCurrentProgram()
{
    const auto& current = getPresetStore().getCurrent();
    // Programs are matched by category and index; an invalid current preset, or no match, reports
    // program 0.
    for (int i = 0; current.valid && i < factoryProgramCount(); ++i)
        if (const auto* program = factoryProgram(i);
            program->categoryIndex == current.categoryIndex && program->index == current.index)
            return i;
    return 0;
}

void OrvelundAudioProcessor::setCurrentProgram(int index)
{
    const auto* program = factoryProgram(index);
    if (program == nullptr)
        return;
    auto& store = getPresetStore();
    const auto& current = store.getCurrent();
    // Hosts also announce the program they already have (after restoring a session, say): the
    // values of the moment must not give way to the preset's then.
    if (current.valid && current.categoryIndex == program->categoryIndex && current.index == program->index)
        return;
    // An unreadable preset file leaves both the state and the selection as they were.
    const auto payload = store.readPresetFile(juce::File(program->path));
    if (!payload)
        return;
    // As the preset browser loads a preset: the values, and the preset becomes the current one.
    store.selectPreset(program->categoryIndex, program->index);
    // Selecting first means the change message that readState sends finds the new preset already
    // current.
    readState(payload->getData(), (int)payload->getSize(), true);
}

const juce::String OrvelundAudioProcessor::getProgramName(int index)
{
    // Without a factory library the one program is the plug-in's default state; hosts show an
    // unnamed program as a blank entry.
    const auto* program = factoryProgram(index);
    if (program == nullptr)
        return "Default";
    // Named as category then preset, for example "LEADS: INIT".
    return getPresetStore().getCategory(program->categoryIndex).displayName + ": " + program->name;
}

void OrvelundAudioProcessor::changeProgramName(int, const juce::String&) {}

juce::String OrvelundAudioProcessor::getPresetFileExtension() const
{
    return presetFileExtension;
}

juce::String OrvelundAudioProcessor::getAppGroupIdentifier() const
{
    return appGroupIdentifier;
}

int OrvelundAudioProcessor::getLegacyPresetSize() const
{
    // A legacy preset is exactly the bare block of parameter values.
    return ParameterBlock::valuesSize;
}

void OrvelundAudioProcessor::writeState(juce::MemoryBlock& destination, bool forPreset)
{
    // The values come first in every state, and a preset holds nothing else.
    ParameterBlock::writeValues(destination, getParameters());
    if (forPreset)
        return;

    const auto& store = getPresetStore();
    const auto& current = store.getCurrent();
    // The category index must also fall inside the store's range before its name is hashed.
    const bool hasIdentity =
        current.valid && current.categoryIndex >= 0 && current.categoryIndex < store.getNumCategories();
    // A default instance writes exactly what every version before wrote.
    const bool extended = hasOwnSetup();
    if (!hasIdentity && !extended)
        return;
    {
        // The stream appends to destination and is closed by this scope before
        // StateExtension::append writes to the same block.
        juce::MemoryOutputStream out(destination, true);
        // Without a current preset the block still goes after a trailer, one of zeros (see
        // StateExtension.h).
        out.writeInt(hasIdentity ? store.getCategory(current.categoryIndex).displayName.hashCode() : 0);
        out.writeInt(hasIdentity ? current.name.hashCode() : 0);
    }
    if (extended)
        StateExtension::append(destination, {controllerBindings.get(), getTuning()});
}

void OrvelundAudioProcessor::readState(const void* data, int sizeInBytes, bool forPreset)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // A null pointer or a negative size reads as an empty state.
    const int size = bytes == nullptr ? 0 : juce::jmax(0, sizeInBytes);
    ParameterBlock::readValues(bytes, size, getParameters());
    // A preset is a sound: it leaves the controller map and the tuning alone.
    if (!forPreset)
    {
        // The identity trailer is read only when bytes follow the values.
        if (size > ParameterBlock::valuesSize)
            readIdentityTrailer(bytes, size);
        // Runs for every non-preset state: a shorter state resets the map to the built-in one, not
        // to the user's saved default.
        restoreOwnSetup(bytes, size);
    }
    // Sent for presets too, so the window refreshes either way.
    sendChangeMessage();
}

bool OrvelundAudioProcessor::hasOwnSetup() const
{
    // Compared with the built-in map, not the user's saved default, so a saved default map still
    // makes the state extended.
    return controllerBindings.get() != ControllerBindings::builtInMap() || !getTuning().isStandard();
}

void OrvelundAudioProcessor::restoreOwnSetup(const uint8_t* data, int sizeInBytes)
{
    // A state from before the block, or with a damaged one, gets the built-in map and the
    // standard tuning; so does a map or a tuning that does not hold up on its own.
    const auto contents = StateExtension::read(data, sizeInBytes);
    // set refuses an invalid map, which then falls back just like a missing block.
    if (!contents || !controllerBindings.set(contents->map))
        controllerBindings.set(ControllerBindings::builtInMap());
    // A non-empty error from setTuning means the tuning was refused.
    if (!contents || setTuning(contents->tuning).isNotEmpty())
        resetTuning();
}

void OrvelundAudioProcessor::readIdentityTrailer(const uint8_t* data, int sizeInBytes)
{
    // The two hashes sit right after the values, category first, four bytes each.
    const auto categoryHash =
        (int32_t)ParameterBlock::readWord(data, sizeInBytes, ParameterBlock::valuesSize);
    const auto presetHash =
        (int32_t)ParameterBlock::readWord(data, sizeInBytes, ParameterBlock::valuesSize + 4);

    auto& store = getPresetStore();
    for (const auto& category : store.getCategories())
    {
        // A category whose hash matches but holds no matching preset lets the search go on to
        // later categories.
        if (category.displayName.hashCode() != categoryHash)
            continue;
        for (const auto& preset : category.presets)
            if (preset.name.hashCode() == presetHash)
            {
                // A hashed match that the store cannot select still leaves no valid identity.
                if (!store.selectPreset(category.index, preset.index))
                    store.getCurrent().valid = false;
                return;
            }
    }
    store.getCurrent().valid = false;
}

void OrvelundAudioProcessor::queueNoteOn(int note, float velocity)
{
    channel->noteOn(0, note, 0, false, velocity);
}

void OrvelundAudioProcessor::queueNoteOff(int note, float velocity)
{
    channel->noteOff(0, note, 0, false, velocity);
}
