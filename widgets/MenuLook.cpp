/*
 * Implements the pop-up menu look. The constructor resizes the two fonts and writes the palette
 * into the colour ids of menus and text fields, and the overrides then draw the panel, each item
 * and each section header, and report item sizes. Drawing and sizing share the constants below.
 * textInset holds both the tick dot and the left padding of the measured width, so changing it in
 * one routine without the other misplaces or clips text.
 */
#include "MenuLook.h"

#include <cmath>

namespace
{
constexpr int itemHeight = 22;
constexpr int separatorHeight = 9;
constexpr int border = 4;
constexpr float cornerRadius = 4.0f;
constexpr float textInset = 22.0f; // room for the chosen item's dot
} // namespace

// Both fonts are copies at fixed heights: items at 14 px, headers at 12 px.
MBMenuLookAndFeel::MBMenuLookAndFeel(const juce::Font& regular, const juce::Font& semibold)
    : itemFont(regular.withHeight(fontHeight))
    , headerFont(semibold.withHeight(fontHeight - 2.0f))
{
    // The drawing routines below read the palette constants directly; these ids serve any other
    // code that asks this look and feel for its colours.
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(panelColour));
    setColour(juce::PopupMenu::textColourId, juce::Colour(textColour));
    setColour(juce::PopupMenu::headerTextColourId, juce::Colour(textColour));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(accentColour));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    // The fields the window opens from its menus (a typed value) are panels of the same kind.
    setColour(juce::TextEditor::backgroundColourId, juce::Colour(panelColour));
    setColour(juce::TextEditor::textColourId, juce::Colour(textColour));
    setColour(juce::TextEditor::outlineColourId, juce::Colour(outlineColour));
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(accentColour));
    // At 35% alpha the selection stays light enough for selected text to keep the normal text
    // colour.
    setColour(juce::TextEditor::highlightColourId, juce::Colour(accentColour).withAlpha(0.35f));
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(textColour));
    setColour(juce::CaretComponent::caretColourId, juce::Colour(textColour));
}

juce::Font MBMenuLookAndFeel::getPopupMenuFont()
{
    return itemFont;
}

int MBMenuLookAndFeel::getPopupMenuBorderSize()
{
    return border;
}

void MBMenuLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    // Reducing by half a pixel puts the 1-px outline on pixel centres, so no side of it is clipped
    // at the component's edge.
    const auto area = juce::Rectangle<float>((float)width, (float)height);
    // fillAll paints the whole square, so the area outside the rounded outline is panel colour
    // too.
    g.fillAll(juce::Colour(panelColour));
    g.setColour(juce::Colour(outlineColour));
    g.drawRoundedRectangle(area.reduced(0.5f), cornerRadius, 1.0f);
}

void MBMenuLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                          bool hasSubMenu, const juce::String& text,
                                          const juce::String& shortcutKeyText, const juce::Drawable*,
                                          const juce::Colour* textColourToUse)
{
    auto box = area.toFloat();
    if (isSeparator)
    {
        g.setColour(juce::Colour(outlineColour).withAlpha(0.6f));
        // A 1-px line, vertically centred and 8 px in from each side: a 200-px item gets a 184-px
        // line.
        g.fillRect(box.reduced(8.0f, 0.0f).withSizeKeepingCentre(box.getWidth() - 16.0f, 1.0f));
        return;
    }

    // A colour passed by the caller replaces the text colour.
    auto ink = textColourToUse != nullptr ? *textColourToUse : juce::Colour(textColour);
    // Only active items take the highlight; a highlighted inactive item falls to the dimming
    // branch instead.
    if (isHighlighted && isActive)
    {
        g.setColour(juce::Colour(accentColour));
        g.fillRoundedRectangle(box.reduced(1.0f, 0.0f), 3.0f);
        ink = juce::Colours::white;
    }
    else if (!isActive)
    {
        ink = ink.withMultipliedAlpha(0.45f);
    }
    g.setColour(ink);

    if (isTicked)
    {
        const float dot = 6.0f;
        // The 6-px dot is centred in the 22-px inset, so it starts (22 − 6) / 2 = 8 px from the
        // item's left.
        g.fillEllipse(box.getX() + (textInset - dot) * 0.5f, box.getCentreY() - dot * 0.5f, dot, dot);
    }

    auto textArea = box.withTrimmedLeft(textInset).withTrimmedRight(10.0f);
    if (hasSubMenu)
    {
        // Taking 8 px off the right of the text area keeps the label and the shortcut clear of the
        // 5 × 8 arrow.
        const auto arrow = textArea.removeFromRight(8.0f).withSizeKeepingCentre(5.0f, 8.0f);
        juce::Path path;
        path.addTriangle(arrow.getTopLeft(), arrow.getBottomLeft(), {arrow.getRight(), arrow.getCentreY()});
        g.fillPath(path);
    }
    g.setFont(itemFont);
    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont(itemFont.withHeight(fontHeight - 2.0f));
        g.drawText(shortcutKeyText, textArea, juce::Justification::centredRight, false);
        // The shortcut is drawn 2 px smaller; the item font is restored for the label.
        g.setFont(itemFont);
    }
    // At most one line, so a long label is squashed or shortened rather than wrapped.
    g.drawFittedText(text, textArea.toNearestInt(), juce::Justification::centredLeft, 1);
}

void MBMenuLookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                   const juce::String& sectionName)
{
    g.setFont(headerFont);
    g.setColour(juce::Colour(textColour).withMultipliedAlpha(0.7f));
    // The name is upper-cased, inset 10 px from the left and 4 px from the top, and ends in an
    // ellipsis when it does not fit.
    g.drawText(sectionName.toUpperCase(), area.toFloat().withTrimmedLeft(10.0f).withTrimmedTop(4.0f),
               juce::Justification::centredLeft, true);
}

void MBMenuLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int,
                                                  int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = separatorHeight;
        return;
    }
    idealHeight = itemHeight;
    // The 48 px covers the 10-px right trim and the 8-px arrow with room to spare: a 100-px label
    // gives ceil(100 + 22 + 48) = 170, leaving a 130-px text area.
    idealWidth = (int)std::ceil(itemFont.getStringWidthFloat(text) + textInset + 48.0f);
}
