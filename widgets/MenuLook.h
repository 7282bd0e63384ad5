#pragma once

#include "Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Pop-up menus in the window's own light style: a near-white panel with the caption grey for
// text, the accent blue under the item being pointed at and a dot before the chosen one. The
// text fields the menus open look the same.
class MBMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 panelColour = Palette::lightPanel;
    static constexpr juce::uint32 outlineColour = 0xffaab4bc;
    static constexpr juce::uint32 textColour = Palette::caption;
    static constexpr juce::uint32 accentColour = 0xff4f8fbf;
    static constexpr float fontHeight = 14.0f;

    // Items in regular, section headers in semibold; either may be a default font.
    MBMenuLookAndFeel(const juce::Font& regular, const juce::Font& semibold);

    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                           const juce::String& text, const juce::String& shortcutKeyText,
                           const juce::Drawable* icon, const juce::Colour* textColourToUse) override;
    void drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;

private:
    juce::Font itemFont;
    juce::Font headerFont;
};
