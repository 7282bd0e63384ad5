/*
 * Sets up the single-line name field. It uses an 18-point regular font with transparent
 * background, outlines and shadow, so the field PMSaveAs paints shows through. Text, caret and
 * selection are dark, and selected text takes the field's colour.
 */
#include "PMTextInput.h"

#include "Palette.h"

PMTextInput::PMTextInput()
    : juce::TextEditor("name")
{
    setFont(assets->regularFont(18.0f));
    const juce::Colour ink(0xff3d3d3d);
    setColour(backgroundColourId, juce::Colours::transparentBlack);
    setColour(textColourId, ink);
    setColour(outlineColourId, juce::Colours::transparentBlack);
    setColour(focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour(shadowColourId, juce::Colours::transparentBlack);
    setColour(highlightColourId, ink);
    setColour(highlightedTextColourId, juce::Colour(Palette::dialogueField));
    setColour(juce::CaretComponent::caretColourId, ink);
    setMultiLine(false);
    setReturnKeyStartsNewLine(false);
    // The text is not selected on focus; focusName selects it explicitly.
    setSelectAllWhenFocused(false);
}
