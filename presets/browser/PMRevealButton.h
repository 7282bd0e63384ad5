/*
 * Declares the preset bar and its delegate, which has three click callbacks and two queries. The
 * bar keeps style-derived state (font, two text colours, optional background, arrow offsets, text
 * insets and justification) plus a copy of the displayed record. A PressTracker turns a press and
 * release on the name into openClicked.
 */
#pragma once

#include "PMSimpleButton.h"
#include "PresetStore.h"
#include "PresetViewStyle.h"

// The preset bar: the current preset's name between a previous and a next arrow. A click on the
// name opens the browser.
class PMRevealButton : public juce::Component, private PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void openClicked() = 0;
        virtual void nextClicked() = 0;
        virtual void previousClicked() = 0;
        virtual bool hasNext() = 0;
        virtual bool hasPrevious() = 0;
    };

    explicit PMRevealButton(const PresetViewStyle& style);

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }
    void setDisplayedPreset(const PresetEntry& record);
    // Returns a reference to the bar's own copy, which the next setDisplayedPreset replaces.
    const PresetEntry& getDisplayedPreset() const { return displayed; }
    // The colour the name is drawn in now.
    juce::Colour getTextColour() const { return textColours[displayed.valid ? 0 : 1]; }
    bool isPressed() const { return tracker.isPressed(); }

    PMSimpleButton& getLeftArrow() { return leftArrow; }
    PMSimpleButton& getRightArrow() { return rightArrow; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    void buttonClicked(PMSimpleButton* button) override;
    void paintArrow(juce::Graphics& g, const PMSimpleButton& arrow, bool pointsLeft) const;

    juce::Point<int> leftArrowOffset;
    juce::Point<int> rightArrowOffset;
    juce::Font font;
    // Index 0 is for a valid record and index 1 for a detached one, both taken from the style.
    juce::Colour textColours[2];
    juce::Image background;
    juce::Justification justification{juce::Justification::centred};
    // Zero by default, so the text fills the whole bar.
    juce::Rectangle<int> textInsets; // x, y, width delta, height delta
    // When false, the arrows carry no images and paint() draws triangles for them.
    bool drawsArrowImages = true;
    PressTracker tracker{PressTracker::Inside::wholeUnits, PressTracker::MenuClicks::press};
    Delegate* delegate = nullptr;
    // A copy, replaced whole by setDisplayedPreset.
    PresetEntry displayed;
    // These are declared last, so they are constructed after the state the constructor body reads.
    PMSimpleButton leftArrow{"previous"};
    PMSimpleButton rightArrow{"next"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMRevealButton)
};
