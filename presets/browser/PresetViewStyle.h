#pragma once

#include "Palette.h"

#include <juce_graphics/juce_graphics.h>

// The look of the preset bar, which the editor supplies: the name's font comes from the editor's
// asset archive, as do the arrow images. Everything else in the browser is embedded.
struct PresetViewStyle
{
    juce::Font font;
    float fontHeight = 14.0f;
    // Drawn behind the name, stretched over the bar; none in this product.
    juce::Image background;
    // The name's colour for a listed preset and for a detached one (no current preset).
    juce::Colour validTextColour{Palette::caption};
    juce::Colour detachedTextColour{Palette::detachedCaption};
    juce::Image leftArrow;
    juce::Image leftArrowPressed;
    juce::Image leftArrowDisabled;
    juce::Image rightArrow;
    juce::Image rightArrowPressed;
    juce::Image rightArrowDisabled;
    float arrowWidth = 40.0f;
    float arrowHeight = 40.0f;
    // Without the arrow images the bar draws plain triangles in the text colours.
    bool useArrowImages = true;
};
