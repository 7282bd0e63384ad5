#pragma once

#include "ParvelAudioProcessor.h"

#include "ControllerBindings.h"
#include "InstrumentChannel.h"
#include "TuningSource.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The instrument as the host sees it: 31 automatable parameters, MIDI in, stereo (or mono) out.
// Each host block is rendered at twice the host rate and every second frame is kept.
class OrvelundAudioProcessor : public ParvelAudioProcessor
{
public:
    static constexpr int parameterCount = instrumentParameterCount;

    // The product keeps its files in its fixed folders; tests pass folders of their own.
    OrvelundAudioProcessor();
    explicit OrvelundAudioProcessor(SupportFolders folders);
    ~OrvelundAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    bool canAddBus(bool isInput) const override;
    bool canRemoveBus(bool isInput) const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    // The window lives in a layer above the processor; the plug-in hands the processor the means
    // to make it. Without a factory (the command-line tools) there is no window.
    using EditorFactory = std::function<juce::AudioProcessorEditor*(OrvelundAudioProcessor&)>;
    void setEditorFactory(EditorFactory factory);
    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    juce::String getPresetFileExtension() const override;
    juce::String getAppGroupIdentifier() const override;
    int getLegacyPresetSize() const override;
    void writeState(juce::MemoryBlock& destination, bool forPreset) override;
    void readState(const void* data, int sizeInBytes, bool forPreset) override;
    void queueNoteOn(int note, float velocity) override;
    void queueNoteOff(int note, float velocity) override;

    juce::AudioParameterFloat& getHostParameter(int index) const { return *hostParameters[(size_t)index]; }

    // MIDI learn. Each parameter answers at most one controller; a new instance starts from the
    // map saved with saveControllerMapAsDefault, else from the built-in one. The controller map
    // and the tuning belong to the instance: they travel with the host state, not with presets.
    using ControllerMap = ControllerBindings::Map;
    static ControllerMap builtInControllerMap() { return ControllerBindings::builtInMap(); }
    // Arms learning: the next control change (any controller but the mod wheel, the sustain
    // pedal and 120..127) binds its controller to the parameter, in place of the parameter's
    // and the controller's earlier bindings, and moves the parameter at once. -1 cancels.
    void learnController(int parameterIndex);
    // The armed parameter; -1 when not learning.
    int getLearningParameter() const;
    void forgetController(int parameterIndex);
    // The controller a parameter answers; -1: none.
    int getControllerFor(int parameterIndex) const;
    int getParameterForController(int controllerNumber) const;
    ControllerMap getControllerMap() const;
    // Replaces the whole map (undo); a map that binds a parameter twice, binds a reserved
    // controller or names no parameter is refused (false).
    bool setControllerMap(const ControllerMap& map);
    // Counts every change of the map and of the armed parameter, also those the audio thread
    // makes when a learn completes: a window polls it.
    uint32_t getControllerMapChanges() const;
    // Keeps the current map in the user's settings for new instances; false when it cannot.
    bool saveControllerMapAsDefault();

    // Microtuning (message thread). Answers an empty string, or why the tuning was refused
    // ("just.scl: line 5: ..."), in which case the tuning stays as it was. Notes take the new
    // tuning when they start; sounding notes keep their pitch.
    juce::String setTuning(const TuningSource& source);
    // Replaces the scale (keeping the keyboard mapping) or the mapping (keeping the scale).
    juce::String loadScalaFile(const juce::File& file);
    juce::String loadKeyboardMappingFile(const juce::File& file);
    // Twelve equal steps, A4 = 440 Hz.
    void resetTuning();
    TuningSource getTuning() const;
    juce::String getTuningName() const;
    // Counts every change of the tuning, also those a restored state or an undo makes: a window
    // polls it.
    uint32_t getTuningChanges() const { return tuningChanges.load(std::memory_order_acquire); }
    double getHostSampleRate() const { return hostSampleRate; }
    // The engine, for tests and tools; only the audio thread may render it.
    InstrumentChannel& getChannel() { return *channel; }

private:
    static void callbackLockHook(bool lock, void* context);
    // The programs are the factory presets in the browser's order.
    int factoryProgramCount() const;
    const PresetEntry* factoryProgram(int index) const;
    void handOverParameters(int numSamples);
    void handleMidi(const juce::MidiBuffer& midi, int numSamples);
    void updateHostTempo();
    void chooseInitialPreset();
    void readIdentityTrailer(const uint8_t* data, int sizeInBytes);
    // Whether the host state needs the extension block: the map or the tuning is not built in.
    bool hasOwnSetup() const;
    void restoreOwnSetup(const uint8_t* data, int sizeInBytes);

    EditorFactory editorFactory;
    const juce::String presetFileExtension{"orvelundpreset"};
    const juce::String appGroupIdentifier{"group.mossbrink.orvelund"};
    double hostSampleRate = 44100.0;
    juce::AudioBuffer<float> oversampledBuffer;
    std::unique_ptr<InstrumentChannel> channel;
    ControllerBindings controllerBindings;
    // The tuning as given; guarded because hosts save and restore the state from threads of
    // their own. The audio thread reads only the channel's table.
    mutable std::mutex tuningLock;
    TuningSource tuning;
    std::atomic<uint32_t> tuningChanges{0};
    std::array<juce::AudioParameterFloat*, parameterCount> hostParameters{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OrvelundAudioProcessor)
};
