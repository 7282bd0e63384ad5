#pragma once

#include "Knobs.h"
#include "Placement.h"

#include <optional>

// What every part of the window's pages is, and where it sits, one table per layout, in content
// coordinates (units of the 100 % window). Settings in a row are applied before the control is
// placed.
namespace EditorLayout
{
// How a part of a page is set up: what kind of part it is, the parameters it edits and its
// caption.
enum class PartKind
{
    knob,
    resizableKnob,
    tempoKnob,
    fader,
    checkbox,
    xyPad,        // across, then upwards
    envelope,     // attack, decay, sustain, release
    plate,        // framed by the skin's panel, letting clicks through
    caption,      // a caption alone, letting clicks through
    ratioButtons, // the modulator's five ratios
    noteValues,   // the delay's note values, opened by their button
};
struct PartParameters
{
    int first = ParameterIndex::unbound, second = ParameterIndex::unbound;
    int third = ParameterIndex::unbound, fourth = ParameterIndex::unbound;
};
// Where the caption sits; knobs place their own below. The shift moves it from where its
// style (or a control's own set-up) puts it.
struct PartCaption
{
    const char* text = "";
    Placement at = Placement::below;
    juce::Point<float> shift{};
    bool large = false;
};
struct PartKnob
{
    int size = ParvelKnob::small;
    int marks = 3;
};
struct PartRow
{
    PartKind kind;
    juce::Component* part;
    PartParameters parameters{};
    PartCaption caption{};
    PartKnob knob{};
};

struct Box
{
    int x, y, width, height;
};

struct Point
{
    float x, y;
};

// A check box's 16-unit box at (x, y); its caption at a position and offset when given.
struct CheckboxPlace
{
    int x, y;
    std::optional<Placement> captionPosition{}; // none: keep the caption where it is
    Point captionOffset{0.0f, 0.0f};
    bool setsCaptionOffset = false;
};

struct GridSettings
{
    bool vertical;
    float columnGap, rowGap;
    int gridGroups;
};

struct Layout
{
    Point carrierPadCaptionOffset;
    Box carrierPad;
    Box ampEnvelope;
    CheckboxPlace attackVelocity;
    Box feedbackFader;
    CheckboxPlace feedbackVelocity;
    Point modulatorPadCaptionOffset;
    Box modulatorPad;
    GridSettings ratioGrid;
    Box ratioButtons;
    Box modEnvelopePlate;
    Box relativeCaption;
    Box modAttack, modDecay, modSustain, modRelease;
    Box wobblePlate;
    Box wobbleSpeed, wobbleDepth;
    bool filterPlateFramed;
    Placement filterPlateCaptionPosition;
    Point filterPlateCaptionOffset;
    Box filterPlate;
    Point filterFrequency;
    int filterResonanceSize;
    Point filterResonance;
    CheckboxPlace filterVelocity;
    bool delayPlateFramed;
    Point delayPlateCaptionOffset;
    Box delayPlate;
    Point delayTempo;
    Point delayLengthButton; // sized by the note images
    GridSettings noteGrid;
    CheckboxPlace delaySync;
    Point delayFeedback;
    Point delayFilterA, delayFilterB;
    Point delayMix;
    Point chorusKnob;
    Point outputKnob;
    CheckboxPlace volumeVelocity;
    Box meters;
};

// 1024 × 335: the three pages side by side.
inline constexpr Layout full{
    .carrierPadCaptionOffset = {27, 10},
    .carrierPad = {9, 25, 264, 142},
    .ampEnvelope = {9, 185, 334, 142},
    .attackVelocity = {83, 174, Placement::right, {10, 0}, true},
    .feedbackFader = {286, 25, 32, 121},
    .feedbackVelocity = {294, 143},
    .modulatorPadCaptionOffset = {27, 10},
    .modulatorPad = {353, 25, 230, 142},
    .ratioGrid = {true, 0.0f, 4.0f, 1},
    .ratioButtons = {584, 34, 24, 126},
    .modEnvelopePlate = {353, 185, 254, 142},
    .relativeCaption = {353, 185, 254, 142},
    .modAttack = {379, 193, 32, 113},
    .modDecay = {436, 193, 32, 113},
    .modSustain = {492, 193, 32, 113},
    .modRelease = {549, 193, 32, 113},
    .wobblePlate = {640, 15, 80, 153},
    .wobbleSpeed = {640, 25, 30, 150},
    .wobbleDepth = {690, 25, 30, 150},
    .filterPlateFramed = false,
    .filterPlateCaptionPosition = Placement::above,
    .filterPlateCaptionOffset = {0, 36},
    .filterPlate = {624, 209, 112, 94},
    .filterFrequency = {624, 227},
    .filterResonanceSize = 1,
    .filterResonance = {688, 227},
    .filterVelocity = {672, 287, std::nullopt, {0, 10}, true},
    .delayPlateFramed = false,
    .delayPlateCaptionOffset = {27, 10},
    .delayPlate = {762, 49, 254, 137},
    .delayTempo = {769, 58},
    .delayLengthButton = {821, 58},
    .noteGrid = {true, 5.0f, 25.0f, 3},
    .delaySync = {825, 88},
    .delayFeedback = {873, 58},
    .delayFilterA = {863, 130},
    .delayFilterB = {899, 130},
    .delayMix = {961, 58},
    .chorusKnob = {776, 216},
    .outputKnob = {922, 208},
    .volumeVelocity = {898, 232, Placement::left, {-10, 0}, true},
    .meters = {996, 138, 13, 135},
};

// 570 × 177: one page at a time behind the tab bar.
inline constexpr Layout compact{
    .carrierPadCaptionOffset = {27, 48},
    .carrierPad = {9, 29, 262, 149},
    .ampEnvelope = {335, 49, 214, 129},
    .attackVelocity = {526, 38, Placement::left, {-10, 0}, true},
    .feedbackFader = {280, 45, 32, 94},
    .feedbackVelocity = {288, 140},
    .modulatorPadCaptionOffset = {27, 48},
    .modulatorPad = {9, 29, 206, 149},
    .ratioGrid = {true, 0.0f, 3.5f, 1},
    .ratioButtons = {216, 45, 24, 124},
    .modEnvelopePlate = {249, 49, 214, 129},
    .relativeCaption = {249, 49, 214, 129},
    .modAttack = {271, 57, 32, 100},
    .modDecay = {317, 57, 32, 100},
    .modSustain = {363, 57, 32, 100},
    .modRelease = {409, 57, 32, 100},
    .wobblePlate = {470, 39, 72, 94},
    .wobbleSpeed = {470, 49, 32, 108},
    .wobbleDepth = {510, 49, 32, 108},
    .filterPlateFramed = true,
    .filterPlateCaptionPosition = Placement::aboveLeft,
    .filterPlateCaptionOffset = {27, 48},
    .filterPlate = {329, 29, 118, 149},
    .filterFrequency = {344, 62},
    .filterResonanceSize = 0,
    .filterResonance = {400, 118},
    .filterVelocity = {360, 132, std::nullopt, {0, 14}, true},
    .delayPlateFramed = true,
    .delayPlateCaptionOffset = {27, 48},
    .delayPlate = {9, 29, 222, 149},
    .delayTempo = {24, 101},
    .delayLengthButton = {76, 113},
    .noteGrid = {false, 5.0f, 25.0f, 1},
    .delaySync = {40, 61},
    .delayFeedback = {112, 101},
    .delayFilterA = {100, 45},
    .delayFilterB = {140, 45},
    .delayMix = {168, 101},
    .chorusKnob = {256, 103},
    .outputKnob = {472, 83},
    .volumeVelocity = {496, 59, Placement::above, {0, -10}, true},
    .meters = {552, 36, 13, 135},
};
} // namespace EditorLayout
