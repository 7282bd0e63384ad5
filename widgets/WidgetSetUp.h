#pragma once

#include "Buttons.h"
#include "EnvelopeEditor.h"
#include "Knobs.h"
#include "Meters.h"
#include "Palette.h"
#include "Plates.h"
#include "PopupViews.h"
#include "RadioButtons.h"
#include "Sliders.h"
#include "Tooltips.h"
#include "XYPad.h"

#include <array>

class AssetArchive;

// The shared set-up routines by which the editor (and the widget gallery) give controls their
// images, captions and bindings from the skin's archive. Font heights of captions are in canvas
// units (twice the editor's).
namespace WidgetSetUp
{
// Entries of the archive the widgets ask for.
namespace Assets
{
inline constexpr const char* regularFont = "fonts/overpass-regular.ttf";
inline constexpr const char* semiboldFont = "fonts/overpass-semibold.ttf";
inline constexpr const char* panel = "scale9_panel.png";
inline constexpr const char* tooltipBox = "scale9_tooltip_box.png";
inline constexpr const char* tooltipArrow = "scale9_tooltip_arrow.png";
inline constexpr const char* notePopupBox = "scale9_notepopup_box.png";
inline constexpr const char* notePopupArrow = "scale9_notepopup_arrow.png";
inline constexpr const char* faderHandleHorizontal = "fader_handle_horizontal.png";
inline constexpr const char* faderHandleVertical = "fader_handle_vertical.png";
inline constexpr const char* checkboxOn = "checkbox_on.png";
inline constexpr const char* checkboxOff = "checkbox_off.png";
inline constexpr const char* checkboxMouseDown = "checkbox_mousedown.png";
inline constexpr const char* xyActive = "xy_active.png";
inline constexpr const char* xyDefault = "xy_default.png";
inline constexpr const char* adsrHandleDefault = "adsr_handle_default.png";
inline constexpr const char* adsrHandleActive = "adsr_handle_active.png";
inline constexpr const char* ledGreen = "led_green.png";
inline constexpr const char* ledYellow = "led_yellow.png";
inline constexpr const char* ledRed = "led_red.png";
inline constexpr const char* ledOff = "led_off.png";
} // namespace Assets

inline constexpr float captionHeight = 24.0f;
inline constexpr float largeCaptionHeight = 30.0f;

// Captions: Overpass Regular at 24 in the caption grey, at a position and offset.
LabelStyle captionStyle(AssetArchive& archive, Placement position, juce::Point<float> offset = {});
// Overpass SemiBold at 30, for titles and the larger knobs.
LabelStyle largeCaptionStyle(AssetArchive& archive, Placement position, juce::Point<float> offset = {});

// A fixed-size knob: size 0 "XS", 1 "S" or 2 "M", its front image, the decoration of its marks
// style and its caption below. The creator then places it with setPosition.
void knobSetUp(ParvelKnob& knob, int parameterIndex, MBParameterDelegate* delegate, AssetArchive& archive,
               int sizeIndex, int marksStyle, const juce::String& caption);
// The tempo knob: a knob whose cap prints its tempo in SemiBold at 14.
void delayKnobSetUp(DelayKnob& knob, int parameterIndex, MBParameterDelegate* delegate, AssetArchive& archive,
                    int sizeIndex, int marksStyle, const juce::String& caption);
// A knob that changes size with the layout: all four image sets, both caption styles (the large
// one for "M" and "L", chosen by the first size), then the first size selected.
void resizableKnobSetUp(ResizeableParvelKnob& knob, int parameterIndex, MBParameterDelegate* delegate,
                        AssetArchive& archive, int sizeIndex, int marksStyle, const juce::String& caption);
// A vertical fader with the skin's handle, captioned above or below.
void faderSetUp(MBSlider& slider, int parameterIndex, MBParameterDelegate* delegate, AssetArchive& archive,
                Placement captionPosition, const juce::String& caption);
// A check box, switched on when its parameter reads 0.5 or more, captioned above, right, below or
// left of it with the caption drawn 10 units towards the box.
void checkboxSetUp(MBCheckbox& checkbox, int parameterIndex, MBParameterDelegate* delegate,
                   AssetArchive& archive, const juce::String& caption, Placement captionPosition);
// The next button of a radio group, captioned below; false when the group is full.
bool addButton(MBRadioButtons& group, AssetArchive& archive, const juce::Image& on, const juce::Image& off,
               const juce::Image& mouseDown, const juce::String& caption);
// A button from "radio_value_" + name + "_on.png", "_off.png" and "_mousedown.png", uncaptioned.
bool addValueImageButton(MBRadioButtons& group, AssetArchive& archive, const juce::String& name);
// An XY pad over a plate, editing xIndex across and yIndex upwards.
void xyPadSetUp(ParvelXYPad& pad, int xIndex, int yIndex, MBParameterDelegate* delegate,
                AssetArchive& archive, const juce::String& xCaption, const juce::String& yCaption);
// An envelope editor over a plate, editing the four indices.
void envelopeSetUp(ParvelADSR& envelope, int attackIndex, int decayIndex, int sustainIndex, int releaseIndex,
                   MBParameterDelegate* delegate, AssetArchive& archive, juce::Colour envelopeColour);
// A plate framed by the skin's panel, letting clicks through.
void plateSetUp(ParvelPlate& plate, AssetArchive& archive);
// The note-value pop-up on host, bound to parameterIndex: frame, arrow, the six note buttons and
// the value button, all reporting to delegate. The owner adds the parameter button to its page
// and calls placePopup whenever its layout changes.
void notePopupSetUp(ParvelPopupList& list, AssetArchive& archive, juce::Component* host, int parameterIndex,
                    MBParameterDelegate* delegate);
// The value pop-up: the skin's tooltip box, its arrow and Overpass Regular at 14.
void tooltipSetUp(ParvelTooltip& tooltip, AssetArchive& archive);
// 30 vertical LEDs of 4 units from the skin's LED images, silent.
void meterSetUp(MBMeters& meter, AssetArchive& archive);
void meterSetUp(ParvelMeters& meters, AssetArchive& archive);

struct NoteStep
{
    const char* imageBase;
    const char* caption;
};
// The delay's note values from the longest: 1/2, dotted 1/4, 1/4, dotted 1/8, 1/8, 1/16.
extern const std::array<NoteStep, ParameterButton::stepCount> noteSteps;
} // namespace WidgetSetUp
