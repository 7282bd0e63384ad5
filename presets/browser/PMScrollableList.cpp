/*
 * Gives the browser list a thin custom scroll bar and hosts the list in a viewport without owning
 * it. The look-and-feel paints only a rounded track and thumb. The viewport shows a vertical bar
 * only, and resizes and rewinds the list whenever it is itself resized.
 */
#include "PMScrollableList.h"

ScrollerLookAndFeel::ScrollerLookAndFeel()
{
    setColour(juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff4e4e4e));
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffcccccc));
}

void ScrollerLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int, int, int width,
                                        int height, bool, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour(scrollbar.findColour(juce::ScrollBar::trackColourId));
    // Position arguments are ignored. The track and thumb are each drawn 2 px shorter, leaving a
    // gap at their ends.
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)(height - 2), 2.0f);
    g.setColour(scrollbar.findColour(juce::ScrollBar::thumbColourId));
    g.fillRoundedRectangle(0.0f, (float)thumbStartPosition, (float)width, (float)(thumbSize - 2), 2.0f);
}

PMScrollableList::PMScrollableList(PMList& viewedList)
    : list(viewedList)
{
    // The look-and-feel is a member, so the destructor clears it before it is destroyed.
    setLookAndFeel(&lookAndFeel);
    setScrollBarsShown(true, false);
    setScrollBarThickness(4);
    // false means the viewport never deletes the list; the list is only referenced here.
    setViewedComponent(&list, false);
    setWantsKeyboardFocus(false);
}

PMScrollableList::~PMScrollableList()
{
    setViewedComponent(nullptr, false);
    setLookAndFeel(nullptr);
}

void PMScrollableList::sizeList()
{
    // The 8 px taken off the width leaves room for the 4 px bar. With 3 rows and a visible height
    // of 200, the height is max(3 × rowHeight, 195).
    list.setBounds(0, 0, getWidth() - 8,
                   juce::jmax(list.getNumRows() * PMList::rowHeight, getMaximumVisibleHeight() - 5));
}

void PMScrollableList::resized()
{
    juce::Viewport::resized();
    sizeList();
    // Every resize scrolls back to the top.
    setViewPosition(0, 0);
}
