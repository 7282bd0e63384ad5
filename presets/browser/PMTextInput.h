#pragma once

#include "BrowserAssets.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The save-as box's name field: dark text on the light field the box paints behind it.
class PMTextInput : public juce::TextEditor
{
public:
    PMTextInput();

private:
    juce::SharedResourcePointer<BrowserAssets> assets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMTextInput)
};
