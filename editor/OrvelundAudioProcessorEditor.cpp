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

// Title captions: SemiBold above the plate, left-aligned and pulled in under the plate's edge.
constexpr juce::Point<float> titleOffset{27.0f, 10.0f};
// Check box captions below their box drop this much further.
constexpr float checkboxCaptionDrop = 20.0f;
// The divider between the synth and the effects, and where the feedback arrows are drawn.
constexpr float dividerX = 753.0f, dividerTop = 16.5f, dividerBottom = 286.0f;
const juce::Rectangle<float> feedbackArrowsArea{857.0f, 58.0f, 80.0f, 104.0f};
// Value pop-up gaps: pads and the full layout's upright faders show it over the control.
constexpr float padPopupGap = -8.0f;
constexpr float knobPopupGap = 8.0f;
// The delay tempo knob fades while the host's tempo rules.
constexpr float lockedTempoAlpha = 0.6f;

void moveCaption(MBBackgroundElement& element, juce::Point<float> by)
{
    element.setLabelOffset(element.getLabelOffset() + by);
}

juce::Rectangle<int> toRectangle(const EditorLayout::Box& box)
{
    return {box.x, box.y, box.width, box.height};
}
} // namespace

OrvelundAudioProcessorEditor::OrvelundAudioProcessorEditor(OrvelundAudioProcessor& owner,
                                                           const SharedDataFolder& sharedData)
    : ParvelEditor(owner, sharedData)
    , instrument(owner)
    , seenMapChanges(owner.getControllerMapChanges())
{
    // 1. The skin.
    background.setFillColour(juce::Colour(Palette::content));
    background.setBackgroundImage(assets.loadImage(Assets::background));
    titleImage = assets.loadImage(Assets::title);
    titleAnchor = Placement::aboveRight;
    feedbackArrows = assets.loadImage(Assets::feedbackArrows);
    setCompactLayout(false);

    const auto titleStyle = WidgetSetUp::largeCaptionStyle(assets, Placement::aboveLeft, titleOffset);
    const auto add = [](juce::Component& page, juce::Component& control) { page.addAndMakeVisible(control); };

    // 2.–6. The carrier page.
    WidgetSetUp::xyPadSetUp(carrierPad, osc1Width, osc1Morph, this, assets, "PWM", "MORPH");
    carrierPad.setBackgroundImageAndLabel({}, "CARRIER", titleStyle);
    add(carrierPage, carrierPad);

    WidgetSetUp::envelopeSetUp(ampEnvelope, adsrAttack, adsrDecay, adsrSustain, adsrRelease, this, assets,
                               juce::Colour(Palette::envelope));
    ampEnvelope.setBackgroundImageAndLabel({}, "ADSR", titleStyle);
    add(carrierPage, ampEnvelope);

    WidgetSetUp::checkboxSetUp(attackVelocity, attackVelMod, this, assets, "VEL MOD", Placement::right);
    add(carrierPage, attackVelocity);

    WidgetSetUp::faderSetUp(feedbackFader, modFeedback, this, assets, Placement::above, "FEEDBACK");
    moveCaption(feedbackFader, {0.0f, 6.0f});
    add(carrierPage, feedbackFader);

    WidgetSetUp::checkboxSetUp(feedbackVelocity, feedbackVelMod, this, assets, "VEL MOD", Placement::below);
    moveCaption(feedbackVelocity, {0.0f, checkboxCaptionDrop});
    add(carrierPage, feedbackVelocity);

    // 7.–13. The modulator page.
    WidgetSetUp::xyPadSetUp(modulatorPad, osc2Width, osc2Morph, this, assets, "PWM", "MORPH");
    modulatorPad.setBackgroundImageAndLabel({}, "MODULATOR", titleStyle);
    add(modulatorPage, modulatorPad);

    WidgetSetUp::plateSetUp(modEnvelopePlate, assets);
    modEnvelopePlate.setBackgroundImageAndLabel({}, "MOD ADSR", titleStyle);
    add(modulatorPage, modEnvelopePlate);

    relativeCaption.setInterceptsMouseClicks(false, false);
    relativeCaption.setShowPlate(false);
    relativeCaption.setBackgroundImageAndLabel(
        {}, "(relative)", WidgetSetUp::captionStyle(assets, Placement::aboveRight, {-27.0f, 8.0f}));
    add(modulatorPage, relativeCaption);

    const std::pair<ParvelSlider*, const char*> modFaders[] = {
        {&modAttack, "ATTACK"}, {&modDecay, "DECAY"}, {&modSustain, "SUSTAIN"}, {&modRelease, "RELEASE"}};
    int modIndex = ParameterIndex::modAttack;
    for (const auto& [fader, caption] : modFaders)
    {
        WidgetSetUp::faderSetUp(*fader, modIndex++, this, assets, Placement::below, caption);
        add(modulatorPage, *fader);
    }

    ratioButtons.setColumnGap(0.0f);
    ratioButtons.setRowGap(4.0f);
    ratioButtons.setGridGroups(1);
    ratioButtons.setVertical(true);
    ratioButtons.setParameterIndex(modFreqMult);
    ratioButtons.setDelegate(this);
    // The modulator picks its ratio from five equal shares of the range: show the one it plays.
    ratioButtons.setMappingMode(MBRadioButtons::truncatedShares);
    for (const char* name : {"05", "1", "2", "3", "4"})
        WidgetSetUp::addValueImageButton(ratioButtons, assets, name);
    ratioButtons.setBackgroundImageAndLabel({}, "x", WidgetSetUp::captionStyle(assets, Placement::above));
    add(modulatorPage, ratioButtons);

    wobblePlate.setInterceptsMouseClicks(false, false);
    wobblePlate.setShowPlate(false);
    wobblePlate.setBackgroundImageAndLabel(
        {}, "WOBBLE", WidgetSetUp::largeCaptionStyle(assets, Placement::above, {0.0f, 30.0f}));
    add(modulatorPage, wobblePlate);

    WidgetSetUp::faderSetUp(wobbleSpeed, ParameterIndex::wobbleSpeed, this, assets, Placement::below,
                            "SPEED");
    WidgetSetUp::faderSetUp(wobbleDepth, ParameterIndex::wobbleDepth, this, assets, Placement::below,
                            "DEPTH");
    add(modulatorPage, wobbleSpeed);
    add(modulatorPage, wobbleDepth);

    // 14.–26. The effects and master page.
    WidgetSetUp::plateSetUp(filterPlate, assets);
    filterPlate.setBackgroundImageAndLabel({}, "LP FILTER",
                                           WidgetSetUp::largeCaptionStyle(assets, Placement::above));
    add(effectsPage, filterPlate);

    WidgetSetUp::knobSetUp(filterFrequency, highcutFreq, this, assets, ParvelKnob::small, 3, "FREQ");
    add(effectsPage, filterFrequency);

    WidgetSetUp::resizableKnobSetUp(filterResonance, highcutReso, this, assets, ParvelKnob::small, 3, "RESO");
    add(effectsPage, filterResonance);

    WidgetSetUp::checkboxSetUp(filterVelocity, highCutVelMod, this, assets, "VEL MOD", Placement::below);
    moveCaption(filterVelocity, {0.0f, checkboxCaptionDrop});
    add(effectsPage, filterVelocity);

    WidgetSetUp::plateSetUp(delayPlate, assets);
    delayPlate.setBackgroundImageAndLabel({}, "DELAY", titleStyle);
    add(effectsPage, delayPlate);

    WidgetSetUp::notePopupSetUp(delayLength, assets, &content, ParameterIndex::delayLength, this);
    add(effectsPage, delayLength.getParameterButton());

    WidgetSetUp::checkboxSetUp(delaySync, delaySyncToHost, this, assets, "SYNC", Placement::below);
    moveCaption(delaySync, {0.0f, checkboxCaptionDrop});
    add(effectsPage, delaySync);

    WidgetSetUp::delayKnobSetUp(delayTempo, ParameterIndex::delayTempo, this, assets, ParvelKnob::small, 3,
                                "BPM");
    add(effectsPage, delayTempo);

    WidgetSetUp::knobSetUp(delayFeedback, ParameterIndex::delayFeedback, this, assets, ParvelKnob::small, 3,
                           "FEEDBACK");
    add(effectsPage, delayFeedback);

    // The first filter sets the delay input's lower corner and the second its upper one, so
    // they are captioned for what they do, whatever their host names say.
    WidgetSetUp::knobSetUp(delayFilterA, delayLowpass, this, assets, ParvelKnob::extraSmall, 5, "HP");
    WidgetSetUp::knobSetUp(delayFilterB, delayHighpass, this, assets, ParvelKnob::extraSmall, 5, "LP");
    add(effectsPage, delayFilterA);
    add(effectsPage, delayFilterB);

    WidgetSetUp::knobSetUp(delayMix, ParameterIndex::delayMix, this, assets, ParvelKnob::small, 3, "MIX");
    WidgetSetUp::knobSetUp(chorusKnob, chorus, this, assets, ParvelKnob::small, 3, "CHORUS");
    WidgetSetUp::knobSetUp(outputKnob, mainVolume, this, assets, ParvelKnob::medium, 3, "OUTPUT");
    add(effectsPage, delayMix);
    add(effectsPage, chorusKnob);
    add(effectsPage, outputKnob);

    WidgetSetUp::checkboxSetUp(volumeVelocity, volumeVelMod, this, assets, "VEL MOD", Placement::left);
    add(effectsPage, volumeVelocity);

    // Each parameter's control, for the tests and the snapshot tool.
    const std::pair<int, MBParameterComponent*> bindings[] = {
        {mainVolume, &outputKnob},
        {attackVelMod, &attackVelocity},
        {highCutVelMod, &filterVelocity},
        {volumeVelMod, &volumeVelocity},
        {feedbackVelMod, &feedbackVelocity},
        {adsrAttack, &ampEnvelope},
        {adsrDecay, &ampEnvelope},
        {adsrSustain, &ampEnvelope},
        {adsrRelease, &ampEnvelope},
        {osc1Morph, &carrierPad},
        {osc1Width, &carrierPad},
        {osc2Morph, &modulatorPad},
        {osc2Width, &modulatorPad},
        {ParameterIndex::modAttack, &modAttack},
        {ParameterIndex::modDecay, &modDecay},
        {ParameterIndex::modSustain, &modSustain},
        {ParameterIndex::modRelease, &modRelease},
        {modFeedback, &feedbackFader},
        {modFreqMult, &ratioButtons},
        {ParameterIndex::wobbleSpeed, &wobbleSpeed},
        {ParameterIndex::wobbleDepth, &wobbleDepth},
        {highcutFreq, &filterFrequency},
        {highcutReso, &filterResonance},
        {chorus, &chorusKnob},
        {ParameterIndex::delayTempo, &delayTempo},
        {ParameterIndex::delayFeedback, &delayFeedback},
        {delayLowpass, &delayFilterA},
        {delayHighpass, &delayFilterB},
        {ParameterIndex::delayMix, &delayMix},
        {ParameterIndex::delayLength, &delayLength.getParameterButton()},
        {delaySyncToHost, &delaySync},
    };
    for (const auto& [index, control] : bindings)
        controls[(size_t)index] = control;

    // 27. The pages, then the rest of the frame.
    addTab(&carrierPage, Assets::tabCarrier);
    addTab(&modulatorPage, Assets::tabModulator);
    addTab(&effectsPage, Assets::tabEffects);
    completeFrame();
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
    return modEnvelopePlate;
}

//==============================================================================
void OrvelundAudioProcessorEditor::placeCheckbox(ParvelCheckbox& box, int x, int y)
{
    // The caption was set for a 16-unit box; the box's bounds are 32 units, so the caption moves
    // back by half the difference (in canvas units, 16) towards where the box is drawn.
    const auto position = box.getLabelPosition();
    const auto offset = box.getLabelOffset();
    const auto found = compensations.find(&box);
    if (found == compensations.end() || found->second.position != position || found->second.result != offset)
    {
        // Against the way the caption points from the box: a centred caption stays.
        constexpr float half = 16.0f;
        const auto away = PlacementGeometry::directionOf(position).value_or(juce::Point<int>());
        const juce::Point<float> shift((float)-away.x * half, (float)-away.y * half);
        box.setLabelOffset(offset + shift);
        compensations[&box] = {position, offset + shift};
    }
    constexpr int inset = 8, side = 32;
    box.setBounds(x - inset, y - inset, side, side);
}

void OrvelundAudioProcessorEditor::applyLayout(const EditorLayout::Layout& layout)
{
    const auto placeBox = [this](ParvelCheckbox& box, const EditorLayout::CheckboxPlace& place)
    {
        if (place.captionPosition)
            box.setLabelPosition(*place.captionPosition);
        if (place.setsCaptionOffset)
            box.setLabelOffset({place.captionOffset.x, place.captionOffset.y});
        placeCheckbox(box, place.x, place.y);
    };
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
    filterResonance.selectSize(layout.filterResonanceSize);
    at(filterResonance, layout.filterResonance);
    placeBox(filterVelocity, layout.filterVelocity);

    delayPlate.setShowPlate(layout.delayPlateFramed);
    delayPlate.setLabelOffset({layout.delayPlateCaptionOffset.x, layout.delayPlateCaptionOffset.y});
    delayPlate.setBounds(toRectangle(layout.delayPlate));
    at(delayTempo, layout.delayTempo);
    const auto noteSize = displaySizeOf(delayLength.getStepOffImage(0)).toInt();
    delayLength.getParameterButton().setBounds((int)layout.delayLengthButton.x,
                                               (int)layout.delayLengthButton.y, noteSize.x, noteSize.y);
    grid(delayLength.getContent(), layout.noteGrid);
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
    if (const auto status = getStatusText(); status != shownStatus)
    {
        shownStatus = status;
        refreshBackground();
    }

    // The tempo knob means nothing while the delay follows the host's tempo.
    const bool unlocked = getValue(delaySyncToHost) < 0.5f;
    if (delayTempo.isEnabled() == unlocked)
        return;
    delayTempo.setEnabled(unlocked);
    delayTempo.setAlpha(unlocked ? 1.0f : lockedTempoAlpha);
}

juce::PopupMenu OrvelundAudioProcessorEditor::createWindowMenu()
{
    auto menu = ParvelEditor::createWindowMenu();
    juce::Component::SafePointer<OrvelundAudioProcessorEditor> safe(this);
    const auto later = [safe](auto&& action)
    {
        return [safe, action]
        {
            if (safe != nullptr)
                action(*safe);
        };
    };
    menu.addSectionHeader("Tuning");
    menu.addItem("Load Scala tuning (.scl)...", later([](auto& e) { e.chooseTuningFile(false); }));
    menu.addItem("Load keyboard mapping (.kbm)...", later([](auto& e) { e.chooseTuningFile(true); }));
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
    const int controller = instrument.getControllerFor(index);
    menu.addSeparator();
    menu.addItem(juce::PopupMenu::Item(controller >= 0 ? "CC " + juce::String(controller) : "No MIDI CC")
                     .setEnabled(false));
    const bool learning = instrument.getLearningParameter() == index;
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
    return instrument.getTuning().isStandard() ? juce::String() : instrument.getTuningName();
}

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
    const auto after = instrument.getControllerMap();
    seenMapChanges = instrument.getControllerMapChanges();
    if (after == before)
        return;
    auto& owner = instrument;
    getEditHistory().record(
        "Forget MIDI CC", [&owner, before] { owner.setControllerMap(before); },
        [&owner, after] { owner.setControllerMap(after); });
}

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
    const auto after = instrument.getControllerMap();
    if (after == before)
        return;
    auto& owner = instrument;
    getEditHistory().record(
        "Learn MIDI CC", [&owner, before] { owner.setControllerMap(before); },
        [&owner, after] { owner.setControllerMap(after); });
}

void OrvelundAudioProcessorEditor::chooseTuningFile(bool keyboardMapping)
{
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
    shownStatus = getStatusText();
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
    if (isCompact())
        return;
    g.setColour(juce::Colour(Palette::caption));
    g.drawLine(dividerX, dividerTop, dividerX, dividerBottom);
    if (feedbackArrows.isValid())
        g.drawImage(feedbackArrows, feedbackArrowsArea);
}
