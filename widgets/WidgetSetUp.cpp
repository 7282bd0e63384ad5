/*
 * Configures each kind of widget from the skin's asset archive, with one function per widget:
 * images, fonts, caption styles, parameter indices and delegate. The captionStyle helpers build
 * every caption from the archive's fonts in the palette caption colour. Each set-up loads named
 * images through load and hands them to its widget. The checkbox, XY pad and note popup set-ups
 * also read the delegate's current value, so those widgets start in step with their parameters.
 */
#include "WidgetSetUp.h"

#include "AssetArchive.h"
#include "KnobImageSet.h"
#include "Scale9Frame.h"

namespace WidgetSetUp
{
namespace
{
// Knob captions sit this far below the knob's decoration box.
constexpr juce::Point<float> knobCaptionOffset{0.0f, 10.0f};
// The fader's handle, in editor units.
constexpr float faderHandleWidth = 38.0f;
constexpr float faderHandleHeight = 18.0f;
constexpr float faderTrackThickness = 2.0f;
// Radio captions tuck up under their button.
constexpr juce::Point<float> radioCaptionOffset{0.0f, -2.0f};
// The check box caption is drawn this far towards the box, whichever side it is on.
constexpr float checkboxCaptionPull = 10.0f;
// The tempo digits on the delay knob's cap.
constexpr float tempoTextHeight = 14.0f;
// The note grid: three columns of two rows.
constexpr int noteGridGroups = 3;
constexpr float noteColumnGap = 5.0f;
constexpr float noteRowGap = 25.0f;
// Meters.
constexpr int meterLedCount = 30;
constexpr float meterLedSize = 4.0f;

juce::Image load(AssetArchive& archive, const juce::String& name)
{
    // Names reach the archive as raw UTF-8.
    return archive.loadImage(name.toRawUTF8());
}

LabelStyle style(AssetArchive& archive, const char* fontName, float height, Placement position,
                 juce::Point<float> offset)
{
    LabelStyle s;
    s.position = position;
    s.colour = juce::Colour(Palette::caption);
    s.offset = offset;
    // The font carries the height too, but getSizedLabelFont sizes from fontHeight, so both are
    // set.
    s.font = archive.getFont(fontName).withHeight(height);
    s.fontHeight = height;
    return s;
}
} // namespace

// Six note values indexed by step, each pairing an image base name with its caption, in the order
// the popup and its radio group use.
const std::array<NoteStep, ParameterButton::stepCount> noteSteps{{{"radio_notepicker_1-2", "1/2"},
                                                                  {"radio_notepicker_1-4d", "1/4."},
                                                                  {"radio_notepicker_1-4", "1/4"},
                                                                  {"radio_notepicker_1-8d", "1/8."},
                                                                  {"radio_notepicker_1-8", "1/8"},
                                                                  {"radio_notepicker_1-16", "1/16"}}};

LabelStyle captionStyle(AssetArchive& archive, Placement position, juce::Point<float> offset)
{
    return style(archive, Assets::regularFont, captionHeight, position, offset);
}

LabelStyle largeCaptionStyle(AssetArchive& archive, Placement position, juce::Point<float> offset)
{
    return style(archive, Assets::semiboldFont, largeCaptionHeight, position, offset);
}

void knobSetUp(ParvelKnob& knob, int parameterIndex, MBParameterDelegate* delegate, AssetArchive& archive,
               int sizeIndex, int marksStyle, const juce::String& caption)
{
    // Size and marks style are set first, and the size also names the image set whose front and
    // marks images are loaded below.
    knob.setSizeIndex(sizeIndex);
    knob.setMarksStyle(marksStyle);
    const auto size = KnobImageSet::sizeName(sizeIndex);
    knob.setFrontImage(load(archive, KnobImageSet::imageName(size, "front")));
    knob.setParameterIndex(parameterIndex);
    knob.setDelegate(delegate);
    // Medium knobs take the larger semibold caption, and every other size takes the regular one.
    const auto labelStyle = sizeIndex == ParvelKnob::medium
                                ? largeCaptionStyle(archive, Placement::below, knobCaptionOffset)
                                : captionStyle(archive, Placement::below, knobCaptionOffset);
    // The marks image becomes the static background drawn into the owner's canvas, with the
    // caption placed below the knob.
    knob.setBackgroundImageAndLabel(load(archive, KnobImageSet::fixedKnobMarksName(size, marksStyle)),
                                    caption, labelStyle);
}

void delayKnobSetUp(DelayKnob& knob, int parameterIndex, MBParameterDelegate* delegate, AssetArchive& archive,
                    int sizeIndex, int marksStyle, const juce::String& caption)
{
    knobSetUp(knob, parameterIndex, delegate, archive, sizeIndex, marksStyle, caption);
    // Builds on knobSetUp, then styles the tempo digits in the semibold font at height 14 in the
    // caption colour.
    knob.setValueFont(archive.getFont(Assets::semiboldFont).withHeight(tempoTextHeight));
    knob.setValueColour(juce::Colour(Palette::caption));
}

void resizableKnobSetUp(ResizeableParvelKnob& knob, int parameterIndex, MBParameterDelegate* delegate,
                        AssetArchive& archive, int sizeIndex, int marksStyle, const juce::String& caption)
{
    // Images are loaded for every size, not just the starting one.
    for (int i = 0; i < KnobImageSet::sizeCount; ++i)
        knob.setImageSet(i, KnobImageSet::load(archive, i));
    knob.setCaptionStyles(captionStyle(archive, Placement::below, knobCaptionOffset),
                          largeCaptionStyle(archive, Placement::below, knobCaptionOffset));
    // There is no background image here. The caption starts in the style of the starting size, and
    // selectSize runs last, once index, delegate and marks style are set.
    knob.setBackgroundImageAndLabel({}, caption, knob.getCaptionStyle(sizeIndex));
    knob.setParameterIndex(parameterIndex);
    knob.setDelegate(delegate);
    knob.setMarksStyle(marksStyle);
    knob.selectSize(sizeIndex);
}

void faderSetUp(MBSlider& slider, int parameterIndex, MBParameterDelegate* delegate, AssetArchive& archive,
                Placement captionPosition, const juce::String& caption)
{
    const auto horizontalHandle = load(archive, Assets::faderHandleHorizontal);
    const auto verticalHandle = load(archive, Assets::faderHandleVertical);
    // Both orientations are handed over, with the vertical handle made current to match
    // setHorizontal(false).
    slider.setHandleImages(horizontalHandle, verticalHandle);
    slider.setHandleImage(verticalHandle);
    slider.setParameterIndex(parameterIndex);
    slider.setDelegate(delegate);
    slider.setHorizontal(false);
    slider.setHandleSize(faderHandleWidth, faderHandleHeight);
    // The fader caption uses the regular style with no offset, at the placement the caller chose.
    slider.setBackgroundImageAndLabel({}, caption, captionStyle(archive, captionPosition));
    slider.setTrackThickness(faderTrackThickness);
}

void checkboxSetUp(MBCheckbox& checkbox, int parameterIndex, MBParameterDelegate* delegate,
                   AssetArchive& archive, const juce::String& caption, Placement captionPosition)
{
    auto& button = checkbox.getSwitch();
    button.setImages(load(archive, Assets::checkboxOn), load(archive, Assets::checkboxOff),
                     load(archive, Assets::checkboxMouseDown));
    // The switch starts from the delegate's current value after sanitising, so NaN reads as off.
    // Without a delegate it starts off.
    const float initial = delegate != nullptr ? sanitisedValue(delegate->getValue(parameterIndex)) : 0.0f;
    button.setState(initial >= MBCheckbox::onThreshold);
    button.setPressed(false);
    // The switch becomes the checkbox's child and reports to the checkbox, while the checkbox
    // holds the parameter delegate.
    button.setDelegate(&checkbox);
    checkbox.addAndMakeVisible(button);
    checkbox.setParameterIndex(parameterIndex);
    checkbox.setDelegate(delegate);

    juce::Point<float> offset;
    // The caption is pulled 10 towards the box on the named side: below gives (0,-10) and left
    // gives (-10,0). Any other placement gets no pull.
    switch (captionPosition)
    {
    case Placement::above:
        offset = {0.0f, checkboxCaptionPull};
        break;
    case Placement::right:
        offset = {checkboxCaptionPull, 0.0f};
        break;
    case Placement::below:
        offset = {0.0f, -checkboxCaptionPull};
        break;
    case Placement::left:
        offset = {-checkboxCaptionPull, 0.0f};
        break;
    default:
        break;
    }
    checkbox.setBackgroundImageAndLabel({}, caption, captionStyle(archive, captionPosition, offset));
}

bool addButton(MBRadioButtons& group, AssetArchive& archive, const juce::Image& on, const juce::Image& off,
               const juce::Image& mouseDown, const juce::String& caption)
{
    // Radio captions use the regular style below the button, tucked 2 up. The group's result is
    // returned unchanged.
    return group.addButton(on, off, mouseDown, caption,
                           captionStyle(archive, Placement::below, radioCaptionOffset));
}

bool addValueImageButton(MBRadioButtons& group, AssetArchive& archive, const juce::String& name)
{
    // Files are named radio_value_<name>_on.png, _off.png and _mousedown.png, and these buttons
    // have no caption.
    const auto base = "radio_value_" + name;
    return addButton(group, archive, load(archive, base + "_on.png"), load(archive, base + "_off.png"),
                     load(archive, base + "_mousedown.png"), {});
}

void xyPadSetUp(ParvelXYPad& pad, int xIndex, int yIndex, MBParameterDelegate* delegate,
                AssetArchive& archive, const juce::String& xCaption, const juce::String& yCaption)
{
    // The pad edits two parameters, so its own index is -2 and the x and y indices are given
    // separately.
    pad.setParameterIndex(ParameterIndex::several);
    pad.setCaptionLook(archive.getFont(Assets::regularFont).withHeight(captionHeight),
                       juce::Colour(Palette::caption));
    pad.setDelegate(delegate);
    pad.setParameterIndices(xIndex, yIndex);
    // Initial x and y values are read only when there is a delegate, and are passed on as the
    // delegate returns them.
    if (delegate != nullptr)
    {
        pad.setParameterValue(xIndex, delegate->getValue(xIndex));
        pad.setParameterValue(yIndex, delegate->getValue(yIndex));
    }
    pad.setCaptions(xCaption, yCaption);
    pad.setHandleImages(load(archive, Assets::xyActive), load(archive, Assets::xyDefault));
    plateSetUp(pad.getPlate(), archive);
}

void envelopeSetUp(ParvelADSR& envelope, int attackIndex, int decayIndex, int sustainIndex, int releaseIndex,
                   MBParameterDelegate* delegate, AssetArchive& archive, juce::Colour envelopeColour)
{
    // The envelope edits four parameters under index -2. Unlike the pad, it reads no starting
    // values here.
    envelope.setParameterIndex(ParameterIndex::several);
    envelope.setDelegate(delegate);
    envelope.setHandleImages(load(archive, Assets::adsrHandleDefault),
                             load(archive, Assets::adsrHandleActive));
    envelope.setParameterIndices(attackIndex, decayIndex, sustainIndex, releaseIndex);
    envelope.setEnvelopeColour(envelopeColour);
    plateSetUp(envelope.getPlate(), archive);
}

void plateSetUp(ParvelPlate& plate, AssetArchive& archive)
{
    // The plate ignores the mouse, so clicks pass through to what lies beneath it.
    plate.setInterceptsMouseClicks(false, false);
    plate.setFrame(Scale9Frame::cutInThirds(load(archive, Assets::panel)));
}

void notePopupSetUp(ParvelPopupList& list, AssetArchive& archive, juce::Component* host, int parameterIndex,
                    MBParameterDelegate* delegate)
{
    const auto box = load(archive, Assets::notePopupBox);
    // The frame is built even when the image is missing, because its fill colour is used either
    // way.
    const auto frame = Scale9Frame::forNotePopup(box);
    // Without its image the box is filled plainly, in the frame's dark colour.
    if (box.isValid())
        list.setFrame(frame);
    else
        list.clearFrame();
    list.setFillColour(frame.fillColour);
    list.setUseBackdrop(true);
    list.setHost(host);
    list.setArrowImage(load(archive, Assets::notePopupArrow));

    auto& group = list.getContent();
    group.setParameterIndex(parameterIndex);
    group.setDelegate(delegate);
    // The delay rounds its note value's step: show the one it plays.
    group.setMappingMode(MBRadioButtons::roundedSteps);
    group.setVertical(true);
    group.setGridGroups(noteGridGroups);
    group.setColumnGap(noteColumnGap);
    group.setRowGap(noteRowGap);
    for (int step = 0; step < ParameterButton::stepCount; ++step)
    {
        // Each step's images go to both the popup (off before on) and the radio group (on before
        // off), with the same caption.
        const juce::String base = noteSteps[(size_t)step].imageBase;
        const auto on = load(archive, base + "_on.png");
        const auto off = load(archive, base + "_off.png");
        const auto mouseDown = load(archive, base + "_mousedown.png");
        list.setStepImages(step, off, on, mouseDown, noteSteps[(size_t)step].caption);
        addButton(group, archive, on, off, mouseDown, noteSteps[(size_t)step].caption);
    }
    // Once every button exists, the group reads the current value without notifying the delegate.
    group.syncFromDelegate(false);

    auto& button = list.getParameterButton();
    button.setParameterIndex(parameterIndex);
    button.setDelegate(delegate);
    // The parameter button reports step changes and value-button presses to the list.
    button.setStepDelegate(&list);
    button.getValueButton().setDelegate(&list);
}

void tooltipSetUp(ParvelTooltip& tooltip, AssetArchive& archive)
{
    tooltip.setBox(Scale9Frame::cutInThirds(load(archive, Assets::tooltipBox)));
    tooltip.setArrowImage(load(archive, Assets::tooltipArrow));
    tooltip.setTextFont(archive.getFont(Assets::regularFont).withHeight(ParvelTooltip::textHeight));
    // Repeats what MBTooltip's constructor sets: invisible until faded in, and click-through.
    tooltip.setAlpha(0.0f);
    tooltip.setInterceptsMouseClicks(false, false);
}

void meterSetUp(MBMeters& meter, AssetArchive& archive)
{
    meter.setImages(load(archive, Assets::ledGreen), load(archive, Assets::ledYellow),
                    load(archive, Assets::ledRed), load(archive, Assets::ledOff));
    // Thirty vertical LEDs of size 4, starting at the silent level and ignoring the mouse.
    meter.setLedSize(meterLedSize);
    meter.setHorizontal(false);
    meter.setLedCount(meterLedCount);
    meter.setLevel(MBMeters::silentLevel);
    meter.setInterceptsMouseClicks(false, false);
}

void meterSetUp(ParvelMeters& meters, AssetArchive& archive)
{
    // Both stereo channels are set up the same way.
    meterSetUp(meters.getLeft(), archive);
    meterSetUp(meters.getRight(), archive);
}
} // namespace WidgetSetUp
