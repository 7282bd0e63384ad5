#include "ParvelAudioProcessor.h"

namespace
{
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
    announceParametersToLv2Host();
}

void ParvelAudioProcessor::recordOutputPeaks(const juce::AudioBuffer<float>& buffer, int numSamples)
{
    raisePeak(peakLeft, buffer.getMagnitude(0, 0, numSamples));
    if (buffer.getNumChannels() == 2)
        raisePeak(peakRight, buffer.getMagnitude(1, 0, numSamples));
    else
        peakRight.store(peakLeft.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void ParvelAudioProcessor::announceParametersToLv2Host()
{
    // JUCE's LV2 wrapper tells the host a parameter's value only when the parameter reports a
    // change, and some hosts (Ardour) show a parameter they were never told about as 0. So when
    // the plug-in starts and after its state is restored, every value is reported once.
    if (wrapperType != wrapperType_LV2)
        return;
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners(parameter->getValue());
}
