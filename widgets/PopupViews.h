#pragma once

#include "Buttons.h"
#include "Palette.h"
#include "RadioButtons.h"
#include "Scale9Frame.h"
#include "WidgetBase.h"

#include <array>

// A plain area that reports presses: the click-catching backdrop behind a pop-up.
class MBPlateView : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void plateViewClicked(MBPlateView* view) = 0;
    };

    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }
    // Transparent unless set: the backdrop catches clicks without dimming what lies under it.
    void setFillColour(juce::Colour colour) { fillColour = colour; }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

private:
    Delegate* delegate = nullptr;
    juce::Colour fillColour{0x00000000};
};

// A floating panel attached to a host component, above an optional backdrop that closes it when
// clicked. It renders its own background (frame, fill and its children's decoration), so an
// enclosing owner leaves it out of its own.
class MBPopupView : public juce::Component,
                    public MBBackgroundLayer,
                    public MBPlateView::Delegate,
                    public MBBackground::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void popupClosed(MBPopupView* view) = 0;
    };

    MBPopupView();

    virtual void show();
    // Detaches the pop-up (and its backdrop); reports only when it was attached.
    virtual void hide();
    void paintBackground(juce::Graphics& g, float width, float height) override;
    void plateViewClicked(MBPlateView* view) override;

    void setHost(juce::Component* newHost) { host = newHost; }
    juce::Component* getHost() const { return host; }
    void setPopupDelegate(Delegate* newDelegate) { popupDelegate = newDelegate; }
    // A frame drawn over the whole pop-up; without one the pop-up is filled plainly.
    void setFrame(const Scale9Frame& newFrame);
    void clearFrame();
    bool hasFrame() const { return framed; }
    void setFillColour(juce::Colour colour) { fillColour = colour; }
    juce::Colour getFillColour() const { return fillColour; }
    void setUseBackdrop(bool use) { useBackdrop = use; }
    bool isOpen() const { return getParentComponent() != nullptr; }
    MBPlateView& getBackdrop() { return backdrop; }
    const MBBackground& getBackground() const { return background; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Component* host = nullptr;
    MBPlateView backdrop;
    MBBackground background;
    Delegate* popupDelegate = nullptr;
    bool framed = false;
    juce::Colour fillColour{Palette::window};
    Scale9Frame frame;
    bool useBackdrop = false;
};

// The note-value pop-up: a value button that shows the current note's picture and opens a grid of
// note buttons beside it. Picking a note leaves the pop-up open until its backdrop is clicked.
class ParvelPopupList : public MBPopupView, public ParameterButton::Delegate, public MBButton::Delegate
{
public:
    static constexpr int stepCount = ParameterButton::stepCount;
    // The arrow's top edge in the pop-up.
    static constexpr float arrowTop = 7.0f;

    ParvelPopupList();

    void parameterStepChanged(ParameterButton* button, int step) override;
    void buttonClicked(MBButton* button) override;

    // The pictures and caption of one step; steps outside 0..5 are ignored.
    void setStepImages(int step, const juce::Image& off, const juce::Image& on, const juce::Image& mouseDown,
                       const juce::String& caption);
    const juce::Image& getStepOffImage(int step) const;
    void setArrowImage(const juce::Image& image);
    void setArrowOnRight(bool onRight) { arrowOnRight = onRight; }
    bool isArrowOnRight() const { return arrowOnRight; }

    ParameterButton& getParameterButton() { return parameterButton; }
    ParvelRadioButtons& getContent() { return content; }

    void paint(juce::Graphics& g) override;

private:
    std::array<juce::Image, stepCount> offImages, onImages, mouseDownImages;
    std::array<juce::String, stepCount> captions;
    ParameterButton parameterButton;
    ParvelRadioButtons content;
    juce::Image arrowImage, mirroredArrowImage;
    bool arrowOnRight = false;
};

// Sizes the pop-up from its note grid and puts it beside its value button.
void placePopup(ParvelPopupList& list);
