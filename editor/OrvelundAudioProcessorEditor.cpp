/*
 * Builds the synth's editor by describing every control as a PartRow in one table per page.
 * addPart sets each part up according to its kind, adds it to its page and records which control
 * edits each parameter, and applyLayout later places the same members from EditorLayout's full or
 * compact table. The timer tick compares the processor's change counters against the values last
 * seen: tuning changes refresh the status text, and a finished MIDI learn becomes an undo step.
 * Menu actions for tuning and controller mapping go through changeTuning and recordMapChange,
 * which add steps to the edit history only when something actually changed. Value readouts and
 * pop-up gaps are adjusted per control.
 */
#include "OrvelundAudioProcessorEditor.h"

#include "ParameterText.h"
#include "ValueReadouts.h"

namespace
{
using namespace ParameterIndex;

namespace Assets
{
constexpr const char* background = "orvelund/bg.png";
constexpr const char* title = "orvelund/title.png";
constexpr const char* feedbackArrows = "orvelund/feedback_arrows.png";
constexpr const char* tabCarrier = "orvelund/tabbar_carrier";
constexpr const char* tabModulator = "orvelund/tabbar_mod";
constexpr const char* tabEffects = "orvelund/tabbar_fx-master";
} // namespace Assets

// The title pull-in of 27 across and 10 down matches the pad caption offsets in the full layout.
constexpr juce::Point<float> titleOffset{27.0f, 10.0f};
// Check box captions below their box drop this much further.
constexpr juce::Point<float> checkboxCaptionDrop{0.0f, 20.0f};
// The divider between the synth and the effects, and where the feedback arrows are drawn.
constexpr float dividerX = 753.0f, dividerTop = 16.5f, dividerBottom = 286.0f;
const juce::Rectangle<float> feedbackArrowsArea{857.0f, 58.0f, 80.0f, 104.0f};
// Value pop-up gaps: pads and the full layout's upright faders show it over the control.
constexpr float padPopupGap = -8.0f;
constexpr float knobPopupGap = 8.0f;
// The delay tempo knob fades while the host's tempo rules.
constexpr float lockedTempoAlpha = 0.6f;

// Adds to whatever offset the set-up left, so caption shifts in the tables are relative, not
// absolute.
void moveCaption(MBBackgroundElement& element, juce::Point<float> by)
{
    element.setLabelOffset(element.getLabelOffset() + by);
}

// A title: SemiBold above a plate, left-aligned and pulled in under the plate's edge.
constexpr EditorLayout::PartCaption titleCaption(const char* text)
{
    return {text, Placement::aboveLeft, titleOffset, true};
}

// A dynamic_cast to a reference throws std::bad_cast when a row's kind does not match its
// component's type, so a mismatched PartRow fails during construction instead of setting up the
// wrong kind of control.
template <typename Part>
Part& as(juce::Component* part)
{
    return dynamic_cast<Part&>(*part);
}

juce::Rectangle<int> toRectangle(const EditorLayout::Box& box)
{
    return {box.x, box.y, box.width, box.height};
}
} // namespace

// The change counters start at the processor's current values, so the first timer tick does not
// treat the existing tuning or map as new.
OrvelundAudioProcessorEditor::OrvelundAudioProcessorEditor(OrvelundAudioProcessor& owner)
    : ParvelEditor(owner)
    , instrument(owner)
    , seenMapChanges(owner.getControllerMapChanges())
    , seenTuningChanges(owner.getTuningChanges())
{
    // 1. The skin.
    background.setFillColour(juce::Colour(Palette::content));
    background.setBackgroundImage(assets.loadImage(Assets::background));
    titleImage = assets.loadImage(Assets::title);
    titleAnchor = Placement::aboveRight;
    feedbackArrows = assets.loadImage(Assets::feedbackArrows);
    setCompactLayout(false);

    // Every part of a page in the order it is added (later parts draw over earlier ones), with
    // what it edits and its caption.
    using K = EditorLayout::PartKind;
    using EditorLayout::PartRow;
    using P = Placement;
    namespace I = ParameterIndex;
    // Within a row, the parameters fill first through fourth in order. Fields left out keep their
    // defaults: unbound parameters, an empty caption below the part, and a small knob with 3
    // marks.
    const PartRow carrierParts[] = {
        {K::xyPad, &carrierPad, {osc1Width, osc1Morph}, titleCaption("CARRIER")},
        {K::envelope, &ampEnvelope, {adsrAttack, adsrDecay, adsrSustain, adsrRelease}, titleCaption("ADSR")},
        {K::checkbox, &attackVelocity, {attackVelMod}, {"VEL MOD", P::right}},
        {K::fader, &feedbackFader, {modFeedback}, {"FEEDBACK", P::above, {0.0f, 6.0f}}},
        {K::checkbox, &feedbackVelocity, {feedbackVelMod}, {"VEL MOD", P::below, checkboxCaptionDrop}},
    };
    const PartRow modulatorParts[] = {
        {K::xyPad, &modulatorPad, {osc2Width, osc2Morph}, titleCaption("MODULATOR")},
        {K::plate, &modEnvelopePlate, {}, titleCaption("MOD ADSR")},
        {K::caption, &relativeCaption, {}, {"(relative)", P::aboveRight, {-27.0f, 8.0f}}},
        {K::fader, &modAttack, {I::modAttack}, {"ATTACK"}},
        {K::fader, &modDecay, {I::modDecay}, {"DECAY"}},
        {K::fader, &modSustain, {I::modSustain}, {"SUSTAIN"}},
        {K::fader, &modRelease, {I::modRelease}, {"RELEASE"}},
        {K::ratioButtons, &ratioButtons, {modFreqMult}, {"x", P::above}},
        {K::caption, &wobblePlate, {}, {"WOBBLE", P::above, {0.0f, 30.0f}, true}},
        {K::fader, &wobbleSpeed, {I::wobbleSpeed}, {"SPEED"}},
        {K::fader, &wobbleDepth, {I::wobbleDepth}, {"DEPTH"}},
    };
    const PartRow effectsParts[] = {
        {K::plate, &filterPlate, {}, {"LP FILTER", P::above, {}, true}},
        {K::knob, &filterFrequency, {highcutFreq}, {"FREQ"}},
        {K::resizableKnob, &filterResonance, {highcutReso}, {"RESO"}},
        {K::checkbox, &filterVelocity, {highCutVelMod}, {"VEL MOD", P::below, checkboxCaptionDrop}},
        {K::plate, &delayPlate, {}, titleCaption("DELAY")},
        {K::noteValues, &delayLength, {I::delayLength}},
        {K::checkbox, &delaySync, {delaySyncToHost}, {"SYNC", P::below, checkboxCaptionDrop}},
        {K::tempoKnob, &delayTempo, {I::delayTempo}, {"BPM"}},
        {K::knob, &delayFeedback, {I::delayFeedback}, {"FEEDBACK"}},
        // The first filter sets the delay input's lower corner and the second its upper one, so
        // they are captioned for what they do, whatever their host names say.
        {K::knob, &delayFilterA, {delayLowpass}, {"HP"}, {ParvelKnob::extraSmall, 5}},
        {K::knob, &delayFilterB, {delayHighpass}, {"LP"}, {ParvelKnob::extraSmall, 5}},
        {K::knob, &delayMix, {I::delayMix}, {"MIX"}},
        {K::knob, &chorusKnob, {chorus}, {"CHORUS"}},
        {K::knob, &outputKnob, {mainVolume}, {"OUTPUT"}, {ParvelKnob::medium, 3}},
        {K::checkbox, &volumeVelocity, {volumeVelMod}, {"VEL MOD", P::left}},
    };
    for (const auto& row : carrierParts)
        addPart(carrierPage, row);
    for (const auto& row : modulatorParts)
        addPart(modulatorPage, row);
    for (const auto& row : effectsParts)
        addPart(effectsPage, row);

    // 27. The pages, then the rest of the frame.
    addTab(&carrierPage, Assets::tabCarrier);
    addTab(&modulatorPage, Assets::tabModulator);
    addTab(&effectsPage, Assets::tabEffects);
    completeFrame();
}

// Knobs, faders and check boxes take their caption text and position through their own set-up;
// only the pads, the envelope, the plates, the caption parts and the ratio buttons use the style
// lambda. shown is normally the part itself, but for the note values it becomes the pop-up's
// button, which is what the page holds.
void OrvelundAudioProcessorEditor::addPart(juce::Component& page, const EditorLayout::PartRow& row)
{
    const auto& [first, second, third, fourth] = row.parameters;
    const auto& caption = row.caption;
    const auto style = [this, &caption]
    {
        return caption.large ? WidgetSetUp::largeCaptionStyle(assets, caption.at, caption.shift)
                             : WidgetSetUp::captionStyle(assets, caption.at, caption.shift);
    };
    juce::Component* shown = row.part;
    switch (row.kind)
    {
    case EditorLayout::PartKind::knob:
        WidgetSetUp::knobSetUp(as<ParvelKnob>(row.part), first, this, assets, row.knob.size, row.knob.marks,
                               caption.text);
        break;
    case EditorLayout::PartKind::resizableKnob:
        WidgetSetUp::resizableKnobSetUp(as<ResizeableParvelKnob>(row.part), first, this, assets,
                                        row.knob.size, row.knob.marks, caption.text);
        break;
    case EditorLayout::PartKind::tempoKnob:
        WidgetSetUp::delayKnobSetUp(as<DelayKnob>(row.part), first, this, assets, row.knob.size,
                                    row.knob.marks, caption.text);
        break;
    case EditorLayout::PartKind::fader:
        WidgetSetUp::faderSetUp(as<ParvelSlider>(row.part), first, this, assets, caption.at, caption.text);
        // The fader set-up places the caption according to caption.at, and the shift is then added
        // to it; FEEDBACK, for example, moves 6 units down.
        moveCaption(as<ParvelSlider>(row.part), caption.shift);
        break;
    case EditorLayout::PartKind::checkbox:
        WidgetSetUp::checkboxSetUp(as<ParvelCheckbox>(row.part), first, this, assets, caption.text,
                                   caption.at);
        moveCaption(as<ParvelCheckbox>(row.part), caption.shift);
        break;
    case EditorLayout::PartKind::xyPad:
        WidgetSetUp::xyPadSetUp(as<ParvelXYPad>(row.part), first, second, this, assets, "PWM", "MORPH");
        as<ParvelXYPad>(row.part).setBackgroundImageAndLabel({}, caption.text, style());
        break;
    case EditorLayout::PartKind::envelope:
        WidgetSetUp::envelopeSetUp(as<ParvelADSR>(row.part), first, second, third, fourth, this, assets,
                                   juce::Colour(Palette::envelope));
        as<ParvelADSR>(row.part).setBackgroundImageAndLabel({}, caption.text, style());
        break;
    case EditorLayout::PartKind::plate:
        WidgetSetUp::plateSetUp(as<ParvelPlate>(row.part), assets);
        as<ParvelPlate>(row.part).setBackgroundImageAndLabel({}, caption.text, style());
        break;
    case EditorLayout::PartKind::caption:
    {
        auto& plate = as<ParvelPlate>(row.part);
        // Caption parts let clicks through to the controls under them and draw no plate, only
        // their caption.
        plate.setInterceptsMouseClicks(false, false);
        plate.setShowPlate(false);
        plate.setBackgroundImageAndLabel({}, caption.text, style());
        break;
    }
    case EditorLayout::PartKind::ratioButtons:
    {
        auto& buttons = as<ParvelRadioButtons>(row.part);
        // These are only starting values: applyLayout's grid step then replaces them with the
        // layout's ratioGrid settings.
        buttons.setColumnGap(0.0f);
        buttons.setRowGap(4.0f);
        buttons.setGridGroups(1);
        buttons.setVertical(true);
        buttons.setParameterIndex(first);
        buttons.setDelegate(this);
        // The modulator picks its ratio from five equal shares of the range: show the one it plays.
        buttons.setMappingMode(MBRadioButtons::truncatedShares);
        // Buttons are added in this order, one per share from the lowest up, so the order must
        // match the shares.
        for (const char* name : {"05", "1", "2", "3", "4"})
            WidgetSetUp::addValueImageButton(buttons, assets, name);
        buttons.setBackgroundImageAndLabel({}, caption.text, style());
        break;
    }
    case EditorLayout::PartKind::noteValues:
    {
        // The pop-up opens over the content; the page shows its button.
        auto& notes = as<ParvelPopupList>(row.part);
        // The pop-up is parented to the content rather than the page, so it can open over
        // whichever page is showing.
        WidgetSetUp::notePopupSetUp(notes, assets, &content, first, this);
        shown = &notes.getParameterButton();
        break;
    }
    }
    page.addAndMakeVisible(*shown);

    // Each bound parameter maps to the control shown, so a pad is registered under both of its
    // indices and the envelope under all four. Plates and captions are not parameter components
    // and register nothing.
    if (auto* control = dynamic_cast<MBParameterComponent*>(shown))
        for (const int index : {first, second, third, fourth})
            if (index != ParameterIndex::unbound)
                controls[(size_t)index] = control;
}

OrvelundAudioProcessorEditor::~OrvelundAudioProcessorEditor()
{
    // The note pop-up and its backdrop may still be attached to the content.
    delayLength.hide();
}

juce::Component& OrvelundAudioProcessorEditor::getPage(Page page)
{
    switch (page)
    {
    case Page::modulator:
        return modulatorPage;
    case Page::effects:
        return effectsPage;
    case Page::carrier:
        break;
    }
    // The carrier page is also the fallback for a value outside the enum, so every path returns a
    // page.
    return carrierPage;
}

ParvelPlate& OrvelundAudioProcessorEditor::getPlate(Plate plate)
{
    switch (plate)
    {
    case Plate::relativeCaption:
        return relativeCaption;
    case Plate::wobble:
        return wobblePlate;
    case Plate::filter:
        return filterPlate;
    case Plate::delay:
        return delayPlate;
    case Plate::modEnvelope:
        break;
    }
    // The mod envelope plate is the fallback in the same way.
    return modEnvelopePlate;
}

//==============================================================================
void OrvelundAudioProcessorEditor::placeCheckbox(ParvelCheckbox& box, int x, int y)
{
    // The caption was set for a 16-unit box; the box's bounds are 32 units, so the caption moves
    // back by half the difference (in canvas units, 16) towards where the box is drawn.
    const auto position = box.getLabelPosition();
    const auto offset = box.getLabelOffset();
    // Each box's compensation is remembered as its caption position and the offset that resulted.
    // If neither has changed since, the 16-unit shift is not added again, so switching layouts
    // back and forth never piles up shifts. For a caption to the right, the direction is (1, 0)
    // and the shift is (-16, 0), so an offset of {10, 0} becomes {-6, 0}. If placeBox later sets
    // {10, 0} again, it no longer matches the stored result, and the shift is applied again.
    const auto found = compensations.find(&box);
    if (found == compensations.end() || found->second.position != position || found->second.result != offset)
    {
        // Against the way the caption points from the box: a centred caption stays.
        constexpr float half = 16.0f;
        // A centred caption has no direction, so its shift is (0, 0).
        const auto away = PlacementGeometry::directionOf(position).value_or(juce::Point<int>());
        const juce::Point<float> shift((float)-away.x * half, (float)-away.y * half);
        box.setLabelOffset(offset + shift);
        compensations[&box] = {position, offset + shift};
    }
    constexpr int inset = 8, side = 32;
    // The 16-unit box at (x, y) sits in the middle of the 32-unit bounds; (83, 174) gives bounds
    // of (75, 166, 32, 32).
    box.setBounds(x - inset, y - inset, side, side);
}

void OrvelundAudioProcessorEditor::applyLayout(const EditorLayout::Layout& layout)
{
    // The caption position changes only when the table gives one, and the offset only when
    // setsCaptionOffset is set. placeCheckbox then applies its compensation to the result.
    const auto placeBox = [this](ParvelCheckbox& box, const EditorLayout::CheckboxPlace& place)
    {
        if (place.captionPosition)
            box.setLabelPosition(*place.captionPosition);
        if (place.setsCaptionOffset)
            box.setLabelOffset({place.captionOffset.x, place.captionOffset.y});
        placeCheckbox(box, place.x, place.y);
    };
    // Knobs are placed by their top-left corner only and keep their own size; the coordinates are
    // truncated to int.
    const auto at = [](ParvelKnob& knob, EditorLayout::Point point)
    { knob.setPosition((int)point.x, (int)point.y); };
    const auto grid = [](ParvelRadioButtons& group, const EditorLayout::GridSettings& settings)
    {
        group.setVertical(settings.vertical);
        group.setColumnGap(settings.columnGap);
        group.setRowGap(settings.rowGap);
        group.setGridGroups(settings.gridGroups);
    };

    carrierPad.setLabelOffset({layout.carrierPadCaptionOffset.x, layout.carrierPadCaptionOffset.y});
    carrierPad.setBounds(toRectangle(layout.carrierPad));
    ampEnvelope.setBounds(toRectangle(layout.ampEnvelope));
    placeBox(attackVelocity, layout.attackVelocity);
    feedbackFader.setBounds(toRectangle(layout.feedbackFader));
    placeBox(feedbackVelocity, layout.feedbackVelocity);

    modulatorPad.setLabelOffset({layout.modulatorPadCaptionOffset.x, layout.modulatorPadCaptionOffset.y});
    modulatorPad.setBounds(toRectangle(layout.modulatorPad));
    // The grid settings go in before the bounds. The explicit resized call re-lays out the buttons
    // even when the bounds did not change, since setBounds with an unchanged size does not call
    // it.
    grid(ratioButtons, layout.ratioGrid);
    ratioButtons.setBounds(toRectangle(layout.ratioButtons));
    ratioButtons.resized();
    modEnvelopePlate.setBounds(toRectangle(layout.modEnvelopePlate));
    relativeCaption.setBounds(toRectangle(layout.relativeCaption));
    modAttack.setBounds(toRectangle(layout.modAttack));
    modDecay.setBounds(toRectangle(layout.modDecay));
    modSustain.setBounds(toRectangle(layout.modSustain));
    modRelease.setBounds(toRectangle(layout.modRelease));
    wobblePlate.setBounds(toRectangle(layout.wobblePlate));
    wobbleSpeed.setBounds(toRectangle(layout.wobbleSpeed));
    wobbleDepth.setBounds(toRectangle(layout.wobbleDepth));

    filterPlate.setShowPlate(layout.filterPlateFramed);
    filterPlate.setLabelPosition(layout.filterPlateCaptionPosition);
    filterPlate.setLabelOffset({layout.filterPlateCaptionOffset.x, layout.filterPlateCaptionOffset.y});
    filterPlate.setBounds(toRectangle(layout.filterPlate));
    at(filterFrequency, layout.filterFrequency);
    // The resonance knob's size is chosen before it is placed.
    filterResonance.selectSize(layout.filterResonanceSize);
    at(filterResonance, layout.filterResonance);
    placeBox(filterVelocity, layout.filterVelocity);

    delayPlate.setShowPlate(layout.delayPlateFramed);
    delayPlate.setLabelOffset({layout.delayPlateCaptionOffset.x, layout.delayPlateCaptionOffset.y});
    delayPlate.setBounds(toRectangle(layout.delayPlate));
    at(delayTempo, layout.delayTempo);
    // The note button takes its size from the display size of the first note's off image, so only
    // its corner comes from the layout.
    const auto noteSize = displaySizeOf(delayLength.getStepOffImage(0)).toInt();
    delayLength.getParameterButton().setBounds((int)layout.delayLengthButton.x,
                                               (int)layout.delayLengthButton.y, noteSize.x, noteSize.y);
    grid(delayLength.getContent(), layout.noteGrid);
    // The pop-up is placed only after its grid has been changed.
    placePopup(delayLength);
    placeBox(delaySync, layout.delaySync);
    at(delayFeedback, layout.delayFeedback);
    at(delayFilterA, layout.delayFilterA);
    at(delayFilterB, layout.delayFilterB);
    at(delayMix, layout.delayMix);
    at(chorusKnob, layout.chorusKnob);
    at(outputKnob, layout.outputKnob);
    placeBox(volumeVelocity, layout.volumeVelocity);
    meters.setBounds(toRectangle(layout.meters));
}

void OrvelundAudioProcessorEditor::layoutFull()
{
    // The frame's compact flag is set first, then every control is placed from the table;
    // layoutCompact below does the same with the compact table.
    setCompactLayout(false);
    applyLayout(EditorLayout::full);
}

void OrvelundAudioProcessorEditor::layoutCompact()
{
    setCompactLayout(true);
    applyLayout(EditorLayout::compact);
}

//==============================================================================
void OrvelundAudioProcessorEditor::timerTick()
{
    noticeLearnedController();
    // The status text names the tuning, which an undo or a restored state may change too.
    if (const auto changes = instrument.getTuningChanges(); changes != seenTuningChanges)
    {
        seenTuningChanges = changes;
        // Refreshes the status text only when the tuning counter has moved.
        refreshBackground();
    }

    // The tempo knob means nothing while the delay follows the host's tempo.
    const bool unlocked = getValue(delaySyncToHost) < 0.5f;
    // Enabling and fading happen only when the state actually changes.
    if (delayTempo.isEnabled() == unlocked)
        return;
    delayTempo.setEnabled(unlocked);
    delayTempo.setAlpha(unlocked ? 1.0f : lockedTempoAlpha);
}

juce::PopupMenu OrvelundAudioProcessorEditor::createWindowMenu()
{
    auto menu = ParvelEditor::createWindowMenu();
    juce::Component::SafePointer<OrvelundAudioProcessorEditor> safe(this);
    // Wraps each action so it runs only if the editor still exists when the menu item fires.
    const auto later = [safe](auto&& action)
    {
        return [safe, action]
        {
            if (safe != nullptr)
                action(*safe);
        };
    };
    // The tuning's name also stands here, for the compact layout, which has no room for it.
    const auto status = getStatusText();
    // Standard tuning has an empty status, so the header then reads just "Tuning".
    menu.addSectionHeader(status.isEmpty() ? juce::String("Tuning") : "Tuning: " + status);
    menu.addItem("Load Scala tuning (.scl)...", later([](auto& e) { e.chooseTuningFile(false); }));
    menu.addItem("Load keyboard mapping (.kbm)...", later([](auto& e) { e.chooseTuningFile(true); }));
    // This item shows a tick while the tuning is standard.
    menu.addItem("Standard tuning", true, instrument.getTuning().isStandard(),
                 later([](auto& e) { e.useStandardTuning(); }));
    menu.addSectionHeader("MIDI");
    menu.addItem("Save MIDI map as default",
                 later(
                     [](auto& e)
                     {
                         if (!e.instrument.saveControllerMapAsDefault())
                             e.showMessage("MIDI map not saved", "The settings file could not be written.");
                     }));
    return menu;
}

void OrvelundAudioProcessorEditor::addParameterItems(juce::PopupMenu& menu, MBParameterComponent* control,
                                                     int index)
{
    ParvelEditor::addParameterItems(menu, control, index);
    juce::Component::SafePointer<OrvelundAudioProcessorEditor> safe(this);
    // A negative number means no controller is assigned, which also disables "Forget MIDI CC"
    // below.
    const int controller = instrument.getControllerFor(index);
    menu.addSeparator();
    menu.addItem(juce::PopupMenu::Item(controller >= 0 ? "CC " + juce::String(controller) : "No MIDI CC")
                     .setEnabled(false));
    const bool learning = instrument.getLearningParameter() == index;
    // Choosing the item while this parameter is learning cancels the learn by passing -1.
    menu.addItem(learning ? "Learn MIDI CC (move a controller)" : "Learn MIDI CC", true, learning,
                 [safe, index, learning]
                 {
                     if (safe != nullptr)
                         safe->learnController(learning ? -1 : index);
                 });
    menu.addItem("Forget MIDI CC", controller >= 0, false,
                 [safe, index]
                 {
                     if (safe != nullptr)
                         safe->forgetController(index);
                 });
}

juce::String OrvelundAudioProcessorEditor::getStatusText()
{
    const auto tuning = instrument.getTuning();
    return tuning.isStandard() ? juce::String() : tuning.displayName();
}

// A snapshot of the map is kept for a learn and cleared on a cancel. Syncing seenMapChanges keeps
// any change made by this call itself from being taken for a learned controller.
void OrvelundAudioProcessorEditor::learnController(int index)
{
    // The map as it stands is what undo goes back to, whichever controller moves.
    mapBeforeLearn = index >= 0 ? std::optional(instrument.getControllerMap()) : std::nullopt;
    instrument.learnController(index);
    seenMapChanges = instrument.getControllerMapChanges();
}

void OrvelundAudioProcessorEditor::forgetController(int index)
{
    const auto before = instrument.getControllerMap();
    instrument.forgetController(index);
    // The counter is synced before recording, so the next timer tick does not treat this change as
    // a learn.
    seenMapChanges = instrument.getControllerMapChanges();
    recordMapChange("Forget MIDI CC", before);
}

void OrvelundAudioProcessorEditor::recordMapChange(const juce::String& stepName,
                                                   const OrvelundAudioProcessor::ControllerMap& before)
{
    const auto after = instrument.getControllerMap();
    // An unchanged map records no undo step.
    if (after == before)
        return;
    auto& owner = instrument;
    getEditHistory().record(
        stepName, [&owner, before] { owner.setControllerMap(before); },
        [&owner, after] { owner.setControllerMap(after); });
}

// Runs on each timer tick. Once the map counter has moved and learning has ended with a snapshot
// pending, it records the step from that snapshot to the current map. While a parameter is still
// learning, the counter is synced but the snapshot is kept.
void OrvelundAudioProcessorEditor::noticeLearnedController()
{
    const auto changes = instrument.getControllerMapChanges();
    if (changes == seenMapChanges)
        return;
    seenMapChanges = changes;
    if (!mapBeforeLearn || instrument.getLearningParameter() >= 0)
        return;
    const auto before = *mapBeforeLearn;
    mapBeforeLearn.reset();
    recordMapChange("Learn MIDI CC", before);
}

void OrvelundAudioProcessorEditor::chooseTuningFile(bool keyboardMapping)
{
    // The dialog is created on first use and reused; a second request while it is showing is
    // ignored.
    if (tuningDialog == nullptr)
        tuningDialog = createNativePresetFileDialog();
    if (tuningDialog->isShowing())
        return;
    PresetFileDialog::Request request;
    request.title = keyboardMapping ? "Load Keyboard Mapping" : "Load Scala Tuning";
    request.pattern = keyboardMapping ? "*.kbm" : "*.scl";
    request.initialFolder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    juce::Component::SafePointer<OrvelundAudioProcessorEditor> safe(this);
    tuningDialog->show(request,
                       [safe, keyboardMapping](const juce::File& chosen)
                       {
                           // An empty File, as when the dialog is cancelled, loads nothing.
                           if (safe != nullptr && chosen != juce::File())
                               safe->loadTuningFile(chosen, keyboardMapping);
                       });
}

bool OrvelundAudioProcessorEditor::loadTuningFile(const juce::File& file, bool keyboardMapping)
{
    bool loaded = false;
    changeTuning(keyboardMapping ? "Load keyboard mapping" : "Load tuning",
                 [&]
                 {
                     const auto problem = keyboardMapping ? instrument.loadKeyboardMappingFile(file)
                                                          : instrument.loadScalaFile(file);
                     // An empty problem string means the file loaded; the flag escapes the lambda
                     // through the capture by reference.
                     loaded = problem.isEmpty();
                     return problem;
                 });
    return loaded;
}

void OrvelundAudioProcessorEditor::useStandardTuning()
{
    changeTuning("Standard tuning",
                 [this]
                 {
                     instrument.resetTuning();
                     return juce::String();
                 });
}

// The tuning is snapshotted before the change. A non-empty problem is reported and records
// nothing, and so does a change that leaves the tuning equal, such as loading the same file again.
// Otherwise the step is recorded, and the counter is synced so the timer tick does not refresh a
// second time before the immediate refresh.
void OrvelundAudioProcessorEditor::changeTuning(const juce::String& stepName,
                                                const std::function<juce::String()>& change)
{
    const auto before = instrument.getTuning();
    if (const auto problem = change(); problem.isNotEmpty())
    {
        showMessage("Tuning not loaded", problem);
        return;
    }
    const auto after = instrument.getTuning();
    if (after == before)
        return;
    auto& owner = instrument;
    getEditHistory().record(
        stepName, [&owner, before] { owner.setTuning(before); }, [&owner, after] { owner.setTuning(after); });
    seenTuningChanges = instrument.getTuningChanges();
    refreshBackground();
}

std::optional<float> OrvelundAudioProcessorEditor::parseValueText(int index, const juce::String& text)
{
    return ParameterText::fromText(index, text);
}

juce::String OrvelundAudioProcessorEditor::valueEntryText(int index)
{
    return ParameterText::toText(index, getValue(index));
}

juce::String OrvelundAudioProcessorEditor::formatValue(int index, float value)
{
    // The envelope's readout shows all four of its values as the envelope itself reads them.
    return ValueReadouts::formatValue(index, value,
                                      [this](int i)
                                      {
                                          // The four envelope parameters are treated as the index
                                          // span from adsrAttack to adsrRelease.
                                          if (i >= adsrAttack && i <= adsrRelease)
                                              return ampEnvelope.getParameterValue(i);
                                          return getValue(i);
                                      });
}

juce::String OrvelundAudioProcessorEditor::getWidestValueText(int index)
{
    return ValueReadouts::widestValueText(index, [this](int i) { return getValue(i); });
}

float OrvelundAudioProcessorEditor::getValuePopupGap(MBParameterComponent* control)
{
    // Checked in order: pads first, then knobs, then the upright faders, which take the pad gap
    // only in the full layout; anything else uses the base gap.
    if (control == &carrierPad || control == &modulatorPad)
        return padPopupGap;
    if (dynamic_cast<ParvelKnob*>(control) != nullptr)
        return knobPopupGap;
    const bool overTheFader = control == &feedbackFader || control == &wobbleSpeed || control == &wobbleDepth;
    if (overTheFader && !isCompact())
        return padPopupGap;
    return ParvelEditor::getValuePopupGap(control);
}

bool OrvelundAudioProcessorEditor::shouldShowValuePopup(int index)
{
    // The tempo knob prints its own value.
    return index != ParameterIndex::delayTempo;
}

void OrvelundAudioProcessorEditor::paintBackground(juce::Graphics& g, float width, float height)
{
    ParvelEditor::paintBackground(g, width, height);
    // The compact layout shows one page at a time, so it has no divider or feedback arrows.
    if (isCompact())
        return;
    g.setColour(juce::Colour(Palette::caption));
    g.drawLine(dividerX, dividerTop, dividerX, dividerBottom);
    // The arrows are drawn only if their image loaded.
    if (feedbackArrows.isValid())
        g.drawImage(feedbackArrows, feedbackArrowsArea);
}
