#pragma once

#include "EditorLayout.h"
#include "OrvelundAudioProcessor.h"
#include "ParvelEditor.h"
#include "PresetFileDialog.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Orvelund's window: one control for every parameter, on three pages (carrier, modulator,
// effects and master), placed for the full and the compact layout, with the product's own
// background art and value readouts.
class OrvelundAudioProcessorEditor : public ParvelEditor
{
public:
    explicit OrvelundAudioProcessorEditor(OrvelundAudioProcessor& processor);
    ~OrvelundAudioProcessorEditor() override;

    void timerTick() override;
    juce::String formatValue(int index, float value) override;
    juce::String getWidestValueText(int index) override;
    float getValuePopupGap(MBParameterComponent* control) override;
    bool shouldShowValuePopup(int index) override;
    std::optional<float> parseValueText(int index, const juce::String& text) override;
    juce::String valueEntryText(int index) override;
    // The window menu with the tuning and the MIDI map; each control's menu with its controller.
    juce::PopupMenu createWindowMenu() override;
    void addParameterItems(juce::PopupMenu& menu, MBParameterComponent* control, int index) override;
    juce::String getStatusText() override;
    // Loads a tuning file (a scale, or a keyboard mapping) as one undoable step; a file that is
    // not one shows why, and the tuning stays as it was. What the file dialogs call.
    bool loadTuningFile(const juce::File& file, bool keyboardMapping);
    void useStandardTuning();
    // Arms MIDI learn for a parameter, or forgets its controller, as undoable steps.
    void learnController(int index);
    void forgetController(int index);
    void paintBackground(juce::Graphics& g, float width, float height) override;
    void layoutFull() override;
    void layoutCompact() override;

    // The control that edits a parameter of the list: each XY pad and the envelope edit several,
    // the note value's control is the button that opens its pop-up.
    MBParameterComponent& controlFor(int parameterIndex) { return *controls.at((size_t)parameterIndex); }
    template <typename Control>
    Control& controlFor(int parameterIndex)
    {
        return dynamic_cast<Control&>(controlFor(parameterIndex));
    }

    // The parts that edit no parameter.
    enum class Page
    {
        carrier,
        modulator,
        effects
    };
    juce::Component& getPage(Page page);
    enum class Plate
    {
        modEnvelope,
        relativeCaption,
        wobble,
        filter,
        delay
    };
    ParvelPlate& getPlate(Plate plate);
    // The delay's note values, opened by their button.
    ParvelPopupList& getNotePopup() { return delayLength; }

private:
    juce::Component carrierPage;
    ParvelXYPad carrierPad;
    ParvelADSR ampEnvelope;
    ParvelCheckbox attackVelocity;
    ParvelSlider feedbackFader;
    ParvelCheckbox feedbackVelocity;
    juce::Component modulatorPage;
    ParvelXYPad modulatorPad;
    ParvelRadioButtons ratioButtons;
    ParvelPlate modEnvelopePlate;
    ParvelPlate relativeCaption;
    ParvelSlider modAttack, modDecay, modSustain, modRelease;
    ParvelPlate wobblePlate;
    ParvelSlider wobbleSpeed, wobbleDepth;
    juce::Component effectsPage;
    ParvelPlate filterPlate;
    ParvelKnob filterFrequency;
    ResizeableParvelKnob filterResonance;
    ParvelCheckbox filterVelocity;
    DelayKnob delayTempo;
    ParvelPlate delayPlate;
    ParvelPopupList delayLength;
    ParvelCheckbox delaySync;
    ParvelKnob delayFeedback;
    ParvelKnob delayFilterA;
    ParvelKnob delayFilterB;
    ParvelKnob delayMix;
    ParvelKnob chorusKnob;
    ParvelKnob outputKnob;
    ParvelCheckbox volumeVelocity;
    juce::Image feedbackArrows;
    std::array<MBParameterComponent*, instrumentParameterCount> controls{};

    // Sets a part up, adds it to its page and makes it the control of the parameters it edits.
    void addPart(juce::Component& page, const EditorLayout::PartRow& row);
    void applyLayout(const EditorLayout::Layout& layout);
    void chooseTuningFile(bool keyboardMapping);
    void changeTuning(const juce::String& stepName, const std::function<juce::String()>& change);
    // A learn the audio thread completed since the last tick becomes an undoable step.
    void noticeLearnedController();
    // The map's change since `before` as an undoable step, when there is one.
    void recordMapChange(const juce::String& stepName, const OrvelundAudioProcessor::ControllerMap& before);

    OrvelundAudioProcessor& instrument;
    std::unique_ptr<PresetFileDialog> tuningDialog;
    // The map before the armed learn, and the change count the window last saw.
    std::optional<OrvelundAudioProcessor::ControllerMap> mapBeforeLearn;
    uint32_t seenMapChanges = 0;
    // The tuning change count the window's status text was last drawn for.
    uint32_t seenTuningChanges = 0;
    // Puts a check box's 16-unit box at (x, y) inside its 32-unit bounds, moving its caption by
    // half the difference once for each caption position.
    void placeCheckbox(ParvelCheckbox& box, int x, int y);

    struct CheckboxCompensation
    {
        Placement position;
        juce::Point<float> result;
    };
    std::map<const ParvelCheckbox*, CheckboxCompensation> compensations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OrvelundAudioProcessorEditor)
};
