#pragma once

#include "PressTracker.h"

#include <juce_gui_basics/juce_gui_basics.h>

// An image button of the preset browser: a normal, a pressed and a disabled image, any of which
// may be null (nothing is drawn then). It fires when released over itself. Its enabled flag is a
// look-and-behaviour flag of its own, independent of juce::Component::setEnabled.
class PMSimpleButton : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void buttonClicked(PMSimpleButton* button) = 0;
    };

    explicit PMSimpleButton(const juce::String& buttonName = {});

    void setImages(const juce::Image& normal, const juce::Image& pressedImage, const juce::Image& disabled);
    // 0 × 0 stretches the image over the bounds; otherwise it is drawn at this size, centred.
    void setDrawSize(float width, float height);
    float getDrawWidth() const { return drawWidth; }
    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }

    void setButtonEnabled(bool shouldBeEnabled);
    bool isButtonEnabled() const { return enabled; }
    bool isPressed() const { return tracker.isPressed(); }
    // The image paint() draws in the present state.
    const juce::Image& currentImage() const;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    juce::Image normalImage;
    juce::Image pressedImage;
    juce::Image disabledImage;
    float drawWidth = 0.0f;
    float drawHeight = 0.0f;
    Delegate* delegate = nullptr;
    bool enabled = true;
    // Any button presses it, as any button clicks the browser's buttons.
    PressTracker tracker{PressTracker::Inside::wholeUnits, PressTracker::MenuClicks::press};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMSimpleButton)
};
