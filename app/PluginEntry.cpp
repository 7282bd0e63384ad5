/*
 * Creates the instrument's processor for JUCE's plug-in wrappers and hands it a factory that
 * builds its editor from it.
 */
#include "OrvelundAudioProcessor.h"
#include "OrvelundAudioProcessorEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new OrvelundAudioProcessor();
    processor->setEditorFactory([](OrvelundAudioProcessor& owner) -> juce::AudioProcessorEditor*
                                { return new OrvelundAudioProcessorEditor(owner); });
    return processor;
}
