#pragma once

#include "PMList.h"

// The browser's thin scroll bar: a rounded track with a rounded thumb, nothing else.
class ScrollerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ScrollerLookAndFeel();

    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
};

// A viewport that scrolls one PMList vertically, with a 4-pixel scroll bar.
class PMScrollableList : public juce::Viewport
{
public:
    explicit PMScrollableList(PMList& list);
    ~PMScrollableList() override;

    // Fits the list to the viewport's width (less the scroll bar's lane) and to its rows, never
    // shorter than the visible height.
    void sizeList();

    void resized() override;

private:
    ScrollerLookAndFeel lookAndFeel;
    PMList& list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMScrollableList)
};
