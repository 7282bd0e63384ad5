#pragma once

#include "PressTracker.h"
#include "WidgetBase.h"

#include <functional>

// A push button drawn from bitmaps: default, pressed and not-clickable images.
class MBButton : public juce::Component, public MBBackgroundElement
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void buttonClicked(MBButton* button) = 0;
    };

    // Opacity of a pressed button that has no pressed image, and of a button that cannot be
    // clicked and has no image for that.
    static constexpr float pressedWithoutImageOpacity = 0.8f;
    static constexpr float unclickableOpacity = 0.3f;

    MBButton();

    virtual void paintWithoutImage(juce::Graphics& g);

    std::function<void(MBButton*)> onClick;

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }
    void setDefaultImage(const juce::Image& image) { defaultImage = image; }
    const juce::Image& getDefaultImage() const { return defaultImage; }
    void setMouseDownImage(const juce::Image& image) { mouseDownImage = image; }
    const juce::Image& getMouseDownImage() const { return mouseDownImage; }
    void setHasMouseDownImage(bool has) { hasMouseDownImage = has; }
    void setDisabledImage(const juce::Image& image) { disabledImage = image; }
    // The size the images are drawn at, centred in the bounds.
    void setImageDrawSize(float width, float height) { imageDrawSize = {width, height}; }
    juce::Point<float> getButtonImageDrawSize() const { return imageDrawSize; }
    void setShowFallbackText(bool show) { showFallbackText = show; }
    void setClickable(bool canBeClicked) { clickable = canBeClicked; }
    bool isClickable() const { return clickable; }
    bool isPressed() const { return tracker.isPressed(); }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    juce::Image defaultImage, mouseDownImage, disabledImage;
    juce::Point<float> imageDrawSize;
    bool hasMouseDownImage = false;
    Delegate* delegate = nullptr;
    bool showFallbackText = true;
    bool clickable = true;
    PressTracker tracker{PressTracker::Inside::farEdgesIncluded, PressTracker::MenuClicks::leftToTheWindow};
};

// A two-state switch that toggles on a release inside it.
class MBSwitchButton : public juce::Component, public MBBackgroundElement
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void switchChanged(MBSwitchButton* button, bool state) = 0;
        virtual void switchEntered(MBSwitchButton* button) = 0;
        virtual void switchExited(MBSwitchButton* button) = 0;
    };

    virtual void paintWithoutImage(juce::Graphics& g);

    std::function<void(MBSwitchButton*, bool)> onChange;

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }
    void setImages(const juce::Image& on, const juce::Image& off, const juce::Image& mouseDown);
    void setState(bool newState) { state = newState; }
    bool getState() const { return state; }
    void setPressed(bool isPressed) { tracker.setPressed(isPressed); }
    bool isPressed() const { return tracker.isPressed(); }

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    juce::Image onImage, offImage, mouseDownImage;
    bool state = false;
    PressTracker tracker{PressTracker::Inside::farEdgesIncluded, PressTracker::MenuClicks::leftToTheWindow};
    Delegate* delegate = nullptr;
};

// A check box bound to a parameter: on at 0.5 and above, reporting 1 or 0.
class MBCheckbox : public MBParameterComponent, public MBBackgroundElement, public MBSwitchButton::Delegate
{
public:
    // Values from here up show the box checked.
    static constexpr float onThreshold = 0.5f;

    MBCheckbox();

    void setValueInternal(bool shouldRepaint, float newValue) override;

    void switchChanged(MBSwitchButton* button, bool state) override;
    void switchEntered(MBSwitchButton* button) override;
    void switchExited(MBSwitchButton* button) override;

    MBSwitchButton& getSwitch() { return switchButton; }
    Placement getCaptionPosition() const { return getLabelPosition(); }

    void resized() override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    MBSwitchButton switchButton;
};

class ParvelCheckbox : public MBCheckbox
{
};

// Turns its parameter's value into one of six steps for a step delegate (the note pop-up's value
// button shows the step's picture).
class ParameterButton : public MBParameterComponent
{
public:
    static constexpr int stepCount = 6;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void parameterStepChanged(ParameterButton* button, int step) = 0;
    };

    ParameterButton();

    // 0..5; values at or past 5/6 all give the last step.
    static int stepForValue(float v);

    void setValue(float newValue) override;

    void setStepDelegate(Delegate* newDelegate) { stepDelegate = newDelegate; }
    MBButton& getValueButton() { return valueButton; }

    void resized() override;

private:
    Delegate* stepDelegate = nullptr;
    MBButton valueButton;
};
