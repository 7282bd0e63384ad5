#pragma once

#include "EditHistory.h"
#include "PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// The product framework's processor: a JUCE processor that also broadcasts a change message
// after every state read, with hooks for the preset file identity, the state payload and notes
// queued from the user interface.
class ParvelAudioProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster
{
public:
    explicit ParvelAudioProcessor(const BusesProperties& buses);
    ~ParvelAudioProcessor() override;

    virtual juce::String getPresetFileExtension() const = 0;
    virtual juce::String getAppGroupIdentifier() const = 0;
    // Byte length of a preset payload without header.
    virtual int getLegacyPresetSize() const { return 4919; }
    // Appends one parameter block to destination; forPreset leaves out the preset identity.
    virtual void writeState(juce::MemoryBlock& destination, bool forPreset);
    virtual void readState(const void* data, int sizeInBytes, bool forPreset);
    virtual void queueNoteOn(int note, float velocity);
    virtual void queueNoteOff(int note, float velocity);

    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // Largest absolute output sample of each side since the meters last read them. Written by
    // the audio thread, read and reset by the editor; a peak lost in between is accepted.
    std::atomic<float> peakLeft{0.0f};
    std::atomic<float> peakRight{0.0f};

    PresetStore& getPresetStore() { return *presetStore; }
    const PresetStore& getPresetStore() const { return *presetStore; }
    // Where this instance's files live: its presets, the user's settings and the skin's archive.
    // Its window asks here for the archive, so that both always read the same installation.
    const SupportFolders& getSupportFolders() const { return presetStore->getFolders(); }
    // The window's edits; kept here so that they outlive a closed window.
    EditHistory& getEditHistory() { return *editHistory; }

protected:
    // Called by the product's constructor, once the preset hooks can answer.
    void createPresetStore(SupportFolders folders);
    // Raises the meters' peaks by a rendered block (audio thread). A mono output shows on both.
    void recordOutputPeaks(const juce::AudioBuffer<float>& buffer, int numSamples);

private:
    std::unique_ptr<PresetStore> presetStore;
    std::unique_ptr<EditHistory> editHistory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParvelAudioProcessor)
};
