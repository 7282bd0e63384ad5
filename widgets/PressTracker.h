#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The press and release of a button: pressed from a press until the release (or until the
// button cancels it), and on the release whether the pointer was let go inside the button.
class PressTracker
{
public:
    // Presses, drags and releases of a menu click (right button, or ctrl-click on one-button
    // mice) open a control's menu.
    static bool isMenuClick(const juce::MouseEvent& e) { return e.mods.isPopupMenu(); }

    // Where a release counts as inside the button.
    enum class Inside
    {
        // Both far edges count: a release exactly on the right or bottom edge is still a click.
        farEdgesIncluded,
        // The far edges belong to the neighbour, as in a row of radio buttons.
        farEdgesExcluded,
        // The pointer rounded to whole units, inside the button's whole-unit bounds.
        wholeUnits,
    };

    // What a menu click does to the button.
    enum class MenuClicks
    {
        leftToTheWindow, // nothing: the window opens the control's menu
        press,           // a press like any other
    };

    struct Release
    {
        bool wasPressed; // the button had been pressed
        bool inside;     // and was let go inside
    };

    PressTracker(Inside insideRule, MenuClicks menuClickRule)
        : inside(insideRule)
        , menuClicks(menuClickRule)
    {
    }

    bool isPressed() const { return pressed; }
    void setPressed(bool isPressed) { pressed = isPressed; }
    void cancel() { pressed = false; }

    // Takes a press; false for a menu click left to the window.
    bool press(const juce::MouseEvent& e)
    {
        if (leftToTheWindow(e))
            return false;
        pressed = true;
        return true;
    }

    // Ends the press, if any; nothing for a menu click left to the window.
    std::optional<Release> release(const juce::Component& button, const juce::MouseEvent& e)
    {
        if (leftToTheWindow(e))
            return std::nullopt;
        const bool wasPressed = pressed;
        pressed = false;
        return Release{wasPressed, isInside(button, e)};
    }

    bool isInside(const juce::Component& button, const juce::MouseEvent& e) const
    {
        if (inside == Inside::wholeUnits)
            return button.getLocalBounds().contains(e.getPosition());
        const auto p = e.position;
        const float w = (float)button.getWidth(), h = (float)button.getHeight();
        if (inside == Inside::farEdgesIncluded)
            return p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h;
        return p.x >= 0.0f && p.x < w && p.y >= 0.0f && p.y < h;
    }

private:
    bool leftToTheWindow(const juce::MouseEvent& e) const
    {
        return menuClicks == MenuClicks::leftToTheWindow && isMenuClick(e);
    }

    Inside inside;
    MenuClicks menuClicks;
    bool pressed = false;
};
