#pragma once

#include "Tooltips.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The centred component that carries every control of the window: the pages, the tab bar, the
// meters and the preset bar. The value pop-up attaches itself here.
class ContentComponent : public juce::Component, public MBTooltipParent
{
public:
    ContentComponent() = default;

    void paint(juce::Graphics& g) override { g.fillAll(backgroundColour); }

    juce::Colour backgroundColour{0x00000000};
};
