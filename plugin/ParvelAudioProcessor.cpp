/*
 * Supplies the framework processor's defaults: the state and note hooks do nothing until a product
 * overrides them, the host's state calls go to writeState and readState with forPreset false, and
 * each rendered block's levels feed the meters' peaks.
 */
#include "ParvelAudioProcessor.h"

namespace
{
// Only raises, so levels gather across blocks until the editor resets the peak.
void raisePeak(std::atomic<float>& peak, float level)
{
    if (level > peak.load(std::memory_order_relaxed))
        peak.store(level, std::memory_order_relaxed);
}
} // namespace

ParvelAudioProcessor::ParvelAudioProcessor(const BusesProperties& buses)
    : juce::AudioProcessor(buses)
{
}

ParvelAudioProcessor::~ParvelAudioProcessor() = default;

void ParvelAudioProcessor::createPresetStore(SupportFolders folders)
{
    presetStore = std::make_unique<PresetStore>(getPresetFileExtension(), getAppGroupIdentifier(),
                                                getLegacyPresetSize(), std::move(folders));
    // Built after the store, since the history takes a reference to it.
    editHistory = std::make_unique<EditHistory>(*this, *presetStore);
}

void ParvelAudioProcessor::writeState(juce::MemoryBlock&, bool) {}

void ParvelAudioProcessor::readState(const void*, int, bool) {}

void ParvelAudioProcessor::queueNoteOn(int, float) {}

void ParvelAudioProcessor::queueNoteOff(int, float) {}

void ParvelAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    writeState(destination, false);
}

void ParvelAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    readState(data, sizeInBytes, false);
}

void ParvelAudioProcessor::recordOutputPeaks(const juce::AudioBuffer<float>& buffer, int numSamples)
{
    raisePeak(peakLeft, buffer.getMagnitude(0, 0, numSamples));
    // Mono: the right peak copies the left rather than gathering its own.
    if (buffer.getNumChannels() == 2)
        raisePeak(peakRight, buffer.getMagnitude(1, 0, numSamples));
    else
        peakRight.store(peakLeft.load(std::memory_order_relaxed), std::memory_order_relaxed);
}
