/*
 * Drives a real processor and editor, built over EditorFixture's temporary folders, and checks the
 * window from outside. It covers each control's bounds in the full and compact layouts, the tab
 * pages, pixel snapshots across layout changes, parameter bindings, drags with host gestures,
 * value pop-ups, state restores, meters, the window and control menus, undo and redo, MIDI learn
 * and tuning loads. The helpers in the anonymous namespaces turn components, images and menus into
 * plain values that gtest can compare. Each test calls open() first, with or without the archive
 * and factory library, and some later replace the editor to see what a new window restores.
 */
#include "EditorTestSupport.h"
#include "ParameterText.h"

#include <cstdlib>
#include <map>
#include <set>

using namespace editortest;
using namespace widgettest;
using namespace ParameterIndex;

namespace
{
using Page = OrvelundAudioProcessorEditor::Page;
using Plate = OrvelundAudioProcessorEditor::Plate;

// One row of an expected-layout table: a label for failure messages, the component to look up, and
// the bounds it must have.
struct Placed
{
    // Only printed by the layout loops to say which row failed.
    const char* name;
    // Points into the editor under test, so a table is valid only while that editor lives.
    juce::Component* control;
    // Compared with getBounds(), so it is relative to the control's parent and not to the window.
    juce::Rectangle<int> bounds;
};

// Every placed control with its bounds in the content, as the window shows them with the skin's
// art (S knobs 48 units, XS 32, M 64; check boxes 32-unit bounds around their 16-unit box).
std::vector<Placed> expectedFull(OrvelundAudioProcessorEditor& e)
{
    // The pop-up, meters and preset bar are checked by the same table even though they are not
    // parameter controls, so moving any of them in the layout code means updating its row here.
    return {
        {"carrierPad", &e.controlFor(osc1Width), {9, 25, 264, 142}},
        {"ampEnvelope", &e.controlFor(adsrAttack), {9, 185, 334, 142}},
        {"attackVelocity", &e.controlFor(attackVelMod), {75, 166, 32, 32}},
        {"feedbackFader", &e.controlFor(modFeedback), {286, 25, 32, 121}},
        {"feedbackVelocity", &e.controlFor(feedbackVelMod), {286, 135, 32, 32}},
        {"modulatorPad", &e.controlFor(osc2Width), {353, 25, 230, 142}},
        {"ratioButtons", &e.controlFor(modFreqMult), {584, 34, 24, 126}},
        {"modEnvelopePlate", &e.getPlate(Plate::modEnvelope), {353, 185, 254, 142}},
        {"relativeCaption", &e.getPlate(Plate::relativeCaption), {353, 185, 254, 142}},
        {"modAttack", &e.controlFor(modAttack), {379, 193, 32, 113}},
        {"modDecay", &e.controlFor(modDecay), {436, 193, 32, 113}},
        {"modSustain", &e.controlFor(modSustain), {492, 193, 32, 113}},
        {"modRelease", &e.controlFor(modRelease), {549, 193, 32, 113}},
        {"wobblePlate", &e.getPlate(Plate::wobble), {640, 15, 80, 153}},
        {"wobbleSpeed", &e.controlFor(wobbleSpeed), {640, 25, 30, 150}},
        {"wobbleDepth", &e.controlFor(wobbleDepth), {690, 25, 30, 150}},
        {"filterPlate", &e.getPlate(Plate::filter), {624, 209, 112, 94}},
        {"filterFrequency", &e.controlFor(highcutFreq), {624, 227, 48, 48}},
        {"filterResonance", &e.controlFor(highcutReso), {688, 227, 48, 48}},
        {"filterVelocity", &e.controlFor(highCutVelMod), {664, 279, 32, 32}},
        {"delayPlate", &e.getPlate(Plate::delay), {762, 49, 254, 137}},
        {"delayTempo", &e.controlFor(delayTempo), {769, 58, 48, 48}},
        {"delayLength button", &e.controlFor(delayLength), {821, 58, 24, 24}},
        {"delayLength pop-up", &e.getNotePopup(), {844, 50, 112, 118}},
        {"delaySync", &e.controlFor(delaySyncToHost), {817, 80, 32, 32}},
        {"delayFeedback", &e.controlFor(delayFeedback), {873, 58, 48, 48}},
        {"delayFilterA", &e.controlFor(delayLowpass), {863, 130, 32, 32}},
        {"delayFilterB", &e.controlFor(delayHighpass), {899, 130, 32, 32}},
        {"delayMix", &e.controlFor(delayMix), {961, 58, 48, 48}},
        {"chorusKnob", &e.controlFor(chorus), {776, 216, 48, 48}},
        {"outputKnob", &e.controlFor(mainVolume), {922, 208, 64, 64}},
        {"volumeVelocity", &e.controlFor(volumeVelMod), {890, 224, 32, 32}},
        {"meters", &e.getMeters(), {996, 138, 13, 135}},
        {"preset bar", &e.getPresetManager()->getView().getPresetBar(), {739, 303, 282, 32}},
    };
}

// The compact table adds the tab bar, which the full layout hides. carrierPad, modulatorPad and
// delayPlate all sit at 9,29, which the tab test accounts for: compact shows only one of their
// pages at a time.
std::vector<Placed> expectedCompact(OrvelundAudioProcessorEditor& e)
{
    // These bounds are only valid once the editor is exactly 570 by 177, the size the caller sets
    // before it reads this table.
    return {
        {"carrierPad", &e.controlFor(osc1Width), {9, 29, 262, 149}},
        {"ampEnvelope", &e.controlFor(adsrAttack), {335, 49, 214, 129}},
        {"attackVelocity", &e.controlFor(attackVelMod), {518, 30, 32, 32}},
        {"feedbackFader", &e.controlFor(modFeedback), {280, 45, 32, 94}},
        {"feedbackVelocity", &e.controlFor(feedbackVelMod), {280, 132, 32, 32}},
        {"modulatorPad", &e.controlFor(osc2Width), {9, 29, 206, 149}},
        {"ratioButtons", &e.controlFor(modFreqMult), {216, 45, 24, 124}},
        {"modEnvelopePlate", &e.getPlate(Plate::modEnvelope), {249, 49, 214, 129}},
        {"relativeCaption", &e.getPlate(Plate::relativeCaption), {249, 49, 214, 129}},
        {"modAttack", &e.controlFor(modAttack), {271, 57, 32, 100}},
        {"modDecay", &e.controlFor(modDecay), {317, 57, 32, 100}},
        {"modSustain", &e.controlFor(modSustain), {363, 57, 32, 100}},
        {"modRelease", &e.controlFor(modRelease), {409, 57, 32, 100}},
        {"wobblePlate", &e.getPlate(Plate::wobble), {470, 39, 72, 94}},
        {"wobbleSpeed", &e.controlFor(wobbleSpeed), {470, 49, 32, 108}},
        {"wobbleDepth", &e.controlFor(wobbleDepth), {510, 49, 32, 108}},
        {"filterPlate", &e.getPlate(Plate::filter), {329, 29, 118, 149}},
        {"filterFrequency", &e.controlFor(highcutFreq), {344, 62, 48, 48}},
        {"filterResonance", &e.controlFor(highcutReso), {400, 118, 32, 32}},
        {"filterVelocity", &e.controlFor(highCutVelMod), {352, 124, 32, 32}},
        {"delayPlate", &e.getPlate(Plate::delay), {9, 29, 222, 149}},
        {"delayTempo", &e.controlFor(delayTempo), {24, 101, 48, 48}},
        {"delayLength button", &e.controlFor(delayLength), {76, 113, 24, 24}},
        {"delayLength pop-up", &e.getNotePopup(), {99, 105, 199, 69}},
        {"delaySync", &e.controlFor(delaySyncToHost), {32, 53, 32, 32}},
        {"delayFeedback", &e.controlFor(delayFeedback), {112, 101, 48, 48}},
        {"delayFilterA", &e.controlFor(delayLowpass), {100, 45, 32, 32}},
        {"delayFilterB", &e.controlFor(delayHighpass), {140, 45, 32, 32}},
        {"delayMix", &e.controlFor(delayMix), {168, 101, 48, 48}},
        {"chorusKnob", &e.controlFor(chorus), {256, 103, 48, 48}},
        {"outputKnob", &e.controlFor(mainVolume), {472, 83, 64, 64}},
        {"volumeVelocity", &e.controlFor(volumeVelMod), {488, 51, 32, 32}},
        {"meters", &e.getMeters(), {552, 36, 13, 135}},
        {"preset bar", &e.getPresetManager()->getView().getPresetBar(), {285, 0, 282, 32}},
        {"tab bar", &e.getTabs(), {16, 6, 230, 20}},
    };
}

// Renders the whole component with its children at scale 1, so the image is the component's size
// in units.
juce::Image snapshotOf(juce::Component& c)
{
    // Passing true includes child components, so the snapshot shows what the window shows and not
    // only the component's own paint.
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

// Exact comparison of two images, for pictures that must not change at all after a round trip
// through another layout.
bool samePixels(const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes count as different, before any pixel is read.
    if (a.getBounds() != b.getBounds())
        return false;
    // The first differing pixel ends the scan, so the cost is at most width times height reads.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    // Reached only when the sizes match and every pixel is identical.
    return true;
}

// Every parameter component below a component, not descending into one, with the popup's grid.
void collectBindings(juce::Component& component, std::multimap<int, juce::String>& bindings)
{
    // Recurses depth first through plain containers such as pages and plates until it meets a
    // parameter component.
    for (auto* child : component.getChildren())
    {
        // A parameter component is recorded and not descended into, so the parts inside a compound
        // control cannot show up as extra bindings.
        if (auto* bound = dynamic_cast<MBParameterComponent*>(child))
        {
            // An XY pad drives two parameters, so it adds one entry for its X index and one for
            // its Y index, both under the pad's name.
            if (auto* pad = dynamic_cast<ParvelXYPad*>(bound))
            {
                // The multimap keeps both entries even if a pad's X and Y indices were equal, and
                // that would then show up as a count of two.
                bindings.insert({pad->getXIndex(), pad->getName()});
                bindings.insert({pad->getYIndex(), pad->getName()});
            }
            else if (dynamic_cast<ParvelADSR*>(bound) != nullptr)
            {
                // The envelope is recorded as every index from adsrAttack to adsrRelease
                // inclusive, so this relies on those indices being contiguous in ParameterIndex.
                for (int i = adsrAttack; i <= adsrRelease; ++i)
                    bindings.insert({i, "envelope"});
            }
            else
            {
                // Any other parameter component is assumed to drive exactly the one index it
                // reports.
                bindings.insert({bound->getParameterIndex(), child->getName()});
            }
            // Skips the recursion below for this child.
            continue;
        }
        // Containers are walked further, so controls nested at any depth are found.
        collectBindings(*child, bindings);
    }
}

// Counts what a host would see from one parameter: value changes, and gesture begins and ends kept
// apart by the flag.
class GestureCounter : public juce::AudioProcessorParameter::Listener
{
public:
    // Counts each value notification, however many there are in one drag.
    void parameterValueChanged(int, float) override { ++changes; }
    // Splits gesture notifications by their flag, so a complete drag should leave one begin and
    // one end.
    void parameterGestureChanged(int, bool starting) override { (starting ? begins : ends)++; }
    // Starts at zero for every instance, so each test makes its own counter.
    int changes = 0, begins = 0, ends = 0;
};

// Adds nothing to EditorFixture; it exists so these tests are grouped under their own fixture
// name.
class EditorTest : public EditorFixture
{
};
} // namespace

// The window opens at 1024 by 335 with the content filling it exactly and no tab bar, which is the
// full layout.
TEST_F(EditorTest, OpensAtTheFullSizeAndPlacesEveryControlByItsLayoutsTable)
{
    // Installs the archive and the factory library first, so the controls get the skin's art sizes
    // that the tables assume.
    open();
    // ASSERT rather than EXPECT, because at any other size every row of the full table would fail
    // as well.
    ASSERT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1024, 335));
    // With no spare room, the content's offset is zero.
    EXPECT_EQ(editor->getContent().getBounds(), juce::Rectangle<int>(0, 0, 1024, 335));
    // Tabs appear only in the compact layout.
    EXPECT_FALSE(editor->getTabs().isVisible());
    for (const auto& placed : expectedFull(*editor))
        EXPECT_EQ(placed.control->getBounds(), placed.bounds) << placed.name << " in the full layout";

    // 1000 units wide is compact, 1001 full; a bigger window centres the content.
    editor->setSize(1000, 400);
    // The rule under test is that a width of 1000 or less is compact and 1001 or more is full. The
    // height of 400 does not decide it.
    EXPECT_TRUE(editor->isCompact());
    // The 570 by 177 compact content is centred: (1000 − 570) / 2 = 215 across and (400 − 177) / 2
    // = 111.5 down, which the editor must place at 112.
    EXPECT_EQ(editor->getContent().getBounds(), juce::Rectangle<int>(215, 112, 570, 177));
    // Switching to compact shows the tab bar at once.
    EXPECT_TRUE(editor->getTabs().isVisible());
    // At exactly the compact size the content has no margin, so the table's bounds apply as they
    // stand.
    editor->setSize(570, 177);
    // The compact table holds for whichever page is currently showing, since hidden pages keep
    // their bounds.
    for (const auto& placed : expectedCompact(*editor))
        EXPECT_EQ(placed.control->getBounds(), placed.bounds) << placed.name << " in the compact layout";
    // The preset view sits 5 units inside the top, right and bottom edges: 248 + 322 = 570 and 5 +
    // 167 = 172 = 177 − 5.
    EXPECT_EQ(editor->getPresetManager()->getView().getBounds(), juce::Rectangle<int>(248, 5, 322, 167));

    // Checks the boundary from the other side: 1001 is already full.
    editor->setSize(1001, 335);
    // The layout switches on width alone.
    EXPECT_FALSE(editor->isCompact());
    // Leaves 200 units of width and 100 of height spare around the 1024 by 335 content.
    editor->setSize(1224, 435);
    // The spare room is split evenly: 200 / 2 = 100 and 100 / 2 = 50.
    EXPECT_EQ(editor->getContent().getBounds(), juce::Rectangle<int>(100, 50, 1024, 335));
    // In the full layout the view is anchored to the content's right edge with the same 5-unit
    // inset: 100 + 1024 − 322 = 802, 50 + 5 = 55, and 55 + 325 = 380 = 50 + 335 − 5.
    EXPECT_EQ(editor->getPresetManager()->getView().getBounds(), juce::Rectangle<int>(802, 55, 322, 325));
}

// In compact, clicking tab n shows page n alone. The chosen tab survives a trip through the full
// layout and gives back the same picture.
TEST_F(EditorTest, CompactLayoutShowsOnePageBehindItsTabAndRemembersIt)
{
    // Opened with the archive, so the tab buttons have real widths to check.
    open();
    // A reference, so the radio clicks below act on the live tab bar.
    auto& tabs = editor->getTabs();
    // There are exactly three tabs, matching the three pages that the arrays and loops below
    // index.
    ASSERT_EQ(tabs.getCount(), 3);
    juce::Component* pages[] = {&editor->getPage(Page::carrier), &editor->getPage(Page::modulator),
                                &editor->getPage(Page::effects)};
    // The buttons sit side by side 5 units apart.
    EXPECT_EQ(tabs.getTab(1).button->getX(), (int)tabs.getTab(0).width + 5);
    // The third button starts after both earlier widths plus two 5-unit gaps.
    EXPECT_EQ(tabs.getTab(2).button->getX(), (int)(tabs.getTab(0).width + tabs.getTab(1).width) + 10);

    // The tab clicks below are made in compact, where they decide which page shows.
    editor->setSize(570, 177);
    // The loop ends on selected = 2, so the effects tab is the one that must be remembered.
    for (int selected = 0; selected < 3; ++selected)
    {
        // Calls the tab bar's radio handler directly instead of simulating a mouse click on a
        // button.
        tabs.radioButtonClicked(selected);
        // All three pages are checked for each selection, so a page that stayed visible would also
        // fail.
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(pages[page]->isVisible(), page == selected) << "tab " << selected << ", page " << page;
    }
    // Taken with the effects page showing, to compare after the round trip.
    const auto compactOnEffects = snapshotOf(*editor);

    // The full layout shows every page at once, whatever tab is chosen.
    editor->setSize(1024, 335);
    // Checks that all three pages became visible again.
    for (auto* page : pages)
        EXPECT_TRUE(page->isVisible()) << "the full layout shows every page";
    // Back in compact, the selection should still be effects.
    editor->setSize(570, 177);
    // Index 2 is the effects tab.
    EXPECT_EQ(tabs.getSelected(), 2);
    // The remembered tab's page is the one visible.
    EXPECT_TRUE(pages[2]->isVisible());
    // The carrier page stays hidden.
    EXPECT_FALSE(pages[0]->isVisible());
    // An exact pixel match, so any stray leftover or offset from the full layout fails the test.
    EXPECT_TRUE(samePixels(snapshotOf(*editor), compactOnEffects)) << "the same picture on coming back";
}

// Captions that the layout code moves must end up where they began after full → compact → full, or
// the picture drifts on each switch.
TEST_F(EditorTest, FullCompactFullGivesTheSamePictureAndCaptions)
{
    // Opened at the full size, which is the picture the test returns to.
    open();
    // The reference picture and caption offsets are read before any resize.
    const auto first = snapshotOf(*editor);
    // The delay plate's caption offset, read before the switch.
    const auto delayCaption = editor->getPlate(Plate::delay).getLabelOffset();
    // The sync check box's caption offset, read before the switch.
    const auto syncCaption = editor->controlFor<ParvelCheckbox>(delaySyncToHost).getLabelOffset();
    // Switches to compact, where captions may be placed differently.
    editor->setSize(570, 177);
    // Choosing the effects tab puts the delay plate on screen in compact before going back.
    editor->getTabs().radioButtonClicked(2);
    // Back to the full size.
    editor->setSize(1024, 335);
    // The plate's caption is back where it began.
    EXPECT_EQ(editor->getPlate(Plate::delay).getLabelOffset(), delayCaption);
    // A second move of the check box caption would leave it off by the compact offset.
    EXPECT_EQ(editor->controlFor<ParvelCheckbox>(delaySyncToHost).getLabelOffset(), syncCaption)
        << "a check box's caption is moved once";
    // An exact pixel match with the first picture.
    EXPECT_TRUE(samePixels(snapshotOf(*editor), first));
}

// Walks the component tree once and requires every instrument parameter to be bound to exactly one
// control, with nothing bound to any other index.
TEST_F(EditorTest, EveryParameterHasExactlyOneControl)
{
    // The editor's component tree is built by this call.
    open();
    // A multimap, so a parameter bound twice shows up as a count of two instead of being merged.
    std::multimap<int, juce::String> bindings;
    // Starts at the editor itself, so controls on every page are collected.
    collectBindings(*editor, bindings);
    // The note pop-up's grid is part of the delay length's one control, shown only while open.
    bindings.erase(ParameterIndex::several);
    // Each index from 0 below instrumentParameterCount must appear exactly once.
    for (int index = 0; index < instrumentParameterCount; ++index)
        EXPECT_EQ(bindings.count(index), 1u) << instrumentParameters[(size_t)index].name;
    // The total matching the parameter count rules out entries for indices outside that range.
    EXPECT_EQ(bindings.size(), (size_t)instrumentParameterCount);
    // The pop-up's grid itself reports the delay length, which counts as the same control as the
    // delay length button.
    EXPECT_EQ(editor->getNotePopup().getContent().getParameterIndex(), ParameterIndex::delayLength);
}

// One drag gives one gesture begin and one end at the host, moves the value by the drag's length,
// and shows a pop-up with the formatted value while the pointer is down.
TEST_F(EditorTest, ADragChangesTheHostParameterWithGesturesAndShowsItsValue)
{
    // The pop-up's sizing depends on the skin's fonts and art, so the archive is installed.
    open();
    // Listens on the processor's parameter, which is what a host would see.
    GestureCounter host;
    // The delay feedback parameter object, looked up by index in the processor's list.
    auto* feedback = processor->getParameters()[delayFeedback];
    // The listener is removed again before the test ends, while the parameter still exists.
    feedback->addListener(&host);
    // The value before the drag, to measure the change against.
    const float before = parameter(delayFeedback);

    // The knob is 48 units, so 24,24 is its centre.
    auto& knob = editor->controlFor(delayFeedback);
    // The press starts the gesture.
    press(knob, {24, 24});
    // Moves the pointer 20 units straight up.
    dragTo(knob, {24, 4});
    // The expected change is 20 × 0.45 / 60 = 0.15, so the test fixes the drag sensitivity as well
    // as the direction.
    EXPECT_NEAR(parameter(delayFeedback), before + 20.0f * 0.45f / 60.0f, 1e-6f);
    // The pop-up is made during the drag.
    auto* popup = editor->getValuePopup();
    // ASSERT, because the checks after it dereference the pop-up.
    ASSERT_NE(popup, nullptr);
    // The pop-up is a child of the content, so it moves with the content when the window centres
    // it.
    EXPECT_EQ(popup->getParentComponent(), &editor->getContent());
    // The text is the editor's own formatting of the value after the drag.
    EXPECT_EQ(popup->getText(), editor->formatValue(delayFeedback, parameter(delayFeedback)));
    // Sized by the widest text the parameter shows, in the tooltip's default font, plus 11.
    const float reference =
        std::ceil(juce::Font().getStringWidthFloat(editor->getWidestValueText(delayFeedback)));
    // The width is the ceiling of that text width plus 6 and 5, which adds 11 units.
    EXPECT_EQ(popup->getWidth(), (int)(reference + 6.0f + 5.0f));
    // The height does not depend on the text.
    EXPECT_EQ(popup->getHeight(), 36);
    // Releasing ends the gesture.
    release(knob, {24, 4});
    // The pop-up is hidden on release; it keeps its parent, which the tempo check relies on.
    EXPECT_FALSE(popup->getShowing());
    // Exactly one gesture begin.
    EXPECT_EQ(host.begins, 1);
    // Exactly one gesture end.
    EXPECT_EQ(host.ends, 1);
    // Removed while the parameter still exists.
    feedback->removeListener(&host);

    // The tempo knob prints its own value: no pop-up, yet the host still sees the gestures.
    popup->getParentComponent()->removeChildComponent(popup);
    // A separate counter, so the tempo drag's counts are not mixed with the feedback drag's.
    GestureCounter tempoHost;
    // Listens on the tempo parameter only.
    processor->getParameters()[delayTempo]->addListener(&tempoHost);
    // A press at the centre, a move 10 units up, and a release, all in one helper call.
    drag(editor->controlFor(delayTempo), {24, 24}, {{24, 14}});
    // The pop-up was detached first, so being re-attached during this drag would show as a parent
    // here.
    EXPECT_EQ(popup->getParentComponent(), nullptr);
    // One gesture begin even without a pop-up.
    EXPECT_EQ(tempoHost.begins, 1);
    // One gesture end.
    EXPECT_EQ(tempoHost.ends, 1);
    // The value changed at least once during the drag.
    EXPECT_GT(tempoHost.changes, 0);
    // Removed before the test ends.
    processor->getParameters()[delayTempo]->removeListener(&tempoHost);
}

// A host state restore must update every control and the preset bar's name by the time queued
// messages are handled, without waiting for the editor's timer.
TEST_F(EditorTest, AStateRestoreRefreshesEveryControlAndThePresetNameBeforeTheNextTick)
{
    // The preset bar must exist here to show the restored preset's name.
    open();
    // Builds state bytes by hand: one raw float per parameter in index order, then the two hashes
    // below.
    juce::MemoryBlock state;
    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        // Every parameter is set to 0.25 except delay sync, which is set to 0.
        const float value = i == delaySyncToHost ? 0.0f : 0.25f;
        // Appended as raw bytes, so the layout follows the platform's float representation.
        state.append(&value, sizeof value);
    }
    // Two 32-bit string hashes end the state; this test names "PADS" and "Warm Pad" with them.
    const int32_t trailer[2] = {juce::String("PADS").hashCode(), juce::String("Warm Pad").hashCode()};
    // Appends both hashes after the parameter values.
    state.append(trailer, sizeof trailer);
    // The restore the host would call.
    processor->setStateInformation(state.getData(), (int)state.getSize());
    // Handles queued messages without firing the timer.
    processor->dispatchPendingMessages(); // the change message, without the timer

    // A plain knob shows the restored value.
    EXPECT_EQ(editor->controlFor(mainVolume).getValue(), 0.25f);
    // A fader shows the restored value.
    EXPECT_EQ(editor->controlFor(modFeedback).getValue(), 0.25f);
    // The pad's X axis is osc1Width and shows the restored value.
    EXPECT_EQ(editor->controlFor<ParvelXYPad>(osc1Width).getXValue(), 0.25f);
    // A check box reads 0.25 as off.
    EXPECT_FALSE(editor->controlFor<ParvelCheckbox>(attackVelMod).getSwitch().getState());
    // 5 × 0.25 = 1.25, which truncates to the second ratio button.
    EXPECT_EQ(editor->controlFor<ParvelRadioButtons>(modFreqMult).getSelectedIndex(), 1); // trunc(5 · 0.25)
    // The preset manager's view, which holds the preset bar.
    auto& view = editor->getPresetManager()->getView();
    // The name comes from the hash trailer, not from any file read.
    EXPECT_EQ(view.getPresetBar().getDisplayedPreset().name, "Warm Pad");
}

// Without the skin's archive or the factory library the window still opens at its size, keeps its
// tabs, preset manager and meters, and its controls still drive their parameters.
TEST_F(EditorTest, WithoutTheArchiveTheWindowStillWorks)
{
    // Neither the archive nor the factory library is installed.
    open(false, false);
    // The window's size does not depend on the art.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1024, 335));
    // The page's size does not depend on tab images.
    EXPECT_EQ(editor->getPage(Page::carrier).getBounds(), juce::Rectangle<int>(0, 0, 1024, 335))
        << "pages have their size even without tab images";
    // Still three tabs without art.
    EXPECT_EQ(editor->getTabs().getCount(), 3);
    // A preset manager is created without the factory library.
    EXPECT_NE(editor->getPresetManager(), nullptr);
    // The meters are visible without art.
    EXPECT_TRUE(editor->getMeters().isVisible());

    // A check box and a fader still reach their parameters.
    const bool wasOn = parameter(volumeVelMod) >= 0.5f;
    // 4,4 lies inside the check box's switch.
    click(editor->controlFor<ParvelCheckbox>(volumeVelMod).getSwitch(), {4, 4});
    // 0.5 is the line between off and on.
    EXPECT_EQ(parameter(volumeVelMod) >= 0.5f, !wasOn);
    // The fader is dragged 20 units up.
    drag(editor->controlFor(modFeedback), {16, 60}, {{16, 40}});
    // Moving up raises the value above the default.
    EXPECT_GT(parameter(modFeedback), instrumentParameters[modFeedback].defaultValue);

    // Compact still works without tab images.
    editor->setSize(570, 177);
    // The width alone selects compact.
    EXPECT_TRUE(editor->isCompact());
    // The first page shows by default.
    EXPECT_TRUE(editor->getPage(Page::carrier).isVisible());
    // Other pages stay hidden.
    EXPECT_FALSE(editor->getPage(Page::effects).isVisible());
}

// Each tick the editor reads and zeroes the processor's peaks. A peak shows at once as decibels,
// and with no new peak the level falls 1 dB per tick down to a floor of −100.
TEST_F(EditorTest, MetersRiseAtOnceAndFallOneDecibelPerTick)
{
    // Opened with the archive.
    open();
    // Written straight to the processor's peak fields, the way the audio side would.
    processor->peakLeft = 1.0f;
    // Half the left peak, to check the decibel conversion.
    processor->peakRight = 0.5f;
    // Called directly, so the number of ticks is exact.
    editor->timerCallback();
    // A peak of 1.0 is 0 dB.
    EXPECT_EQ(editor->getMeters().getLeft().getLevel(), 0.0f);
    // 20 · log10(0.5) ≈ −6.0206 dB.
    EXPECT_NEAR(editor->getMeters().getRight().getLevel(), -6.0206f, 1e-3f);
    // The read resets the peak, so the next ticks see no new input.
    EXPECT_EQ(processor->peakLeft.load(), 0.0f) << "read and reset";
    // 100 ticks reach the floor.
    for (int tick = 1; tick <= 100; ++tick)
    {
        // One tick, with no new peak.
        editor->timerCallback();
        // After n ticks the left meter shows −n dB, never below −100.
        EXPECT_EQ(editor->getMeters().getLeft().getLevel(), std::max(-100.0f, -(float)tick))
            << "tick " << tick;
    }
}

// After a timer tick, the ratio buttons and the note button show the value the engine uses,
// including the difference between truncating and rounding.
TEST_F(EditorTest, TheRatioAndNoteButtonsShowWhatTheEnginePlays)
{
    // The note images come from the archive.
    open();
    // One row per check: two parameter values and the button each should light.
    struct Case
    {
        // The ratio parameter value to set.
        float ratioValue;
        // The first row gives 5 × 0.45 = 2.25, which truncates to index 2.
        int ratioButton; // 0.5, 1, 2, 3, 4: the engine truncates 5 v
        // The delay length value to set.
        float lengthValue;
        // The first row gives 5 × 0.3 = 1.5, which rounds to index 2; 0.29 gives 1.45, which
        // rounds to 1.
        int noteButton; // 1/2 ... 1/16: the engine rounds 5 v
    };
    // Other rows: 0.85 gives 4.25, truncated to 4; 0.19 gives 0.95, truncated to 0; a length of
    // 1.0 gives note 5.
    for (const auto& c : {Case{0.45f, 2, 0.3f, 2}, Case{0.85f, 4, 0.29f, 1}, Case{0.19f, 0, 1.0f, 5}})
    {
        // Set the way a host would, with notification.
        setParameter(modFreqMult, c.ratioValue);
        // Same for the delay length.
        setParameter(delayLength, c.lengthValue);
        // The controls only update on the tick.
        editor->timerCallback();
        // The selected ratio button.
        EXPECT_EQ(editor->controlFor<ParvelRadioButtons>(modFreqMult).getSelectedIndex(), c.ratioButton)
            << c.ratioValue;
        // The note pop-up, checked below by its button image.
        auto& notes = editor->getNotePopup();
        // The note button shows the pop-up's off image for the expected step, compared as an
        // image.
        EXPECT_TRUE(notes.getParameterButton().getValueButton().getDefaultImage() ==
                    notes.getStepOffImage(c.noteButton))
            << c.lengthValue;
    }
}

// While delay sync is on, the tempo knob is disabled, drawn at 60 % opacity and ignores drags;
// turning sync off restores it on the next tick.
TEST_F(EditorTest, TheTempoKnobRestsWhileTheDelayFollowsTheHost)
{
    // Opened with the archive.
    open();
    // A reference to the tempo knob for both halves of the test.
    auto& tempo = editor->controlFor(delayTempo);
    // Set the way a host would.
    setParameter(delaySyncToHost, 1.0f);
    // The knob's state follows only on a tick.
    editor->timerCallback();
    // Disabled.
    EXPECT_FALSE(tempo.isEnabled());
    // Dimmed to 0.6.
    EXPECT_FLOAT_EQ(tempo.getAlpha(), 0.6f);
    // The value before the drag.
    const float before = parameter(delayTempo);
    // Would move the value if the knob were enabled.
    drag(tempo, {24, 24}, {{24, 4}});
    // Not even one change is allowed.
    EXPECT_EQ(parameter(delayTempo), before) << "a resting knob ignores the pointer";

    // Sync off.
    setParameter(delaySyncToHost, 0.0f);
    // Applied on the next tick.
    editor->timerCallback();
    // Enabled again.
    EXPECT_TRUE(tempo.isEnabled());
    // Fully opaque again.
    EXPECT_FLOAT_EQ(tempo.getAlpha(), 1.0f);
}

// The gap between a control and its value pop-up depends on the kind of control, and for faders
// also on the layout.
TEST_F(EditorTest, ValuePopupGapsFollowTheKindOfControl)
{
    // The layout is full at first.
    open();
    // One control with its expected gap in each layout.
    struct Case
    {
        // The control whose gap is read.
        MBParameterComponent* control;
        // The expected gap in the full layout, then in the compact one.
        float full, compact;
    };
    // Pads get −8, knobs 8, and the feedback and wobble faders −8 in full but 2 in compact; the
    // envelope sliders, check box and ratio buttons get 2 in both.
    const Case cases[] = {
        {&editor->controlFor(osc1Width), -8.0f, -8.0f},  {&editor->controlFor(osc2Width), -8.0f, -8.0f},
        {&editor->controlFor(mainVolume), 8.0f, 8.0f},   {&editor->controlFor(highcutReso), 8.0f, 8.0f},
        {&editor->controlFor(delayTempo), 8.0f, 8.0f},   {&editor->controlFor(modFeedback), -8.0f, 2.0f},
        {&editor->controlFor(wobbleDepth), -8.0f, 2.0f}, {&editor->controlFor(modAttack), 2.0f, 2.0f},
        {&editor->controlFor(volumeVelMod), 2.0f, 2.0f}, {&editor->controlFor(modFreqMult), 2.0f, 2.0f},
    };
    // The full-layout gaps.
    for (const auto& c : cases)
        EXPECT_EQ(editor->getValuePopupGap(c.control), c.full);
    // Compact, where the fader gaps change.
    editor->setSize(570, 177);
    // The compact gaps.
    for (const auto& c : cases)
        EXPECT_EQ(editor->getValuePopupGap(c.control), c.compact);
}

namespace
{
// The menu's items as "text" or "text *" when ticked; headers in brackets.
std::vector<juce::String> itemsOf(const juce::PopupMenu& menu)
{
    // Separators are left out, so an index into this vector counts only headers and items.
    std::vector<juce::String> items;
    // Iterates the menu's items in order, header entries included.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        // A reference to the current item.
        const auto& item = it.getItem();
        // Header entries are set apart by brackets.
        if (item.isSectionHeader)
            items.push_back("[" + item.text + "]");
        else if (!item.isSeparator)
            items.push_back(item.text + (item.isTicked ? " *" : ""));
    }
    // The list the tests compare or index into.
    return items;
}

// Share of pixels that differ by more than a rounding step in any channel.
double differingShare(const juce::Image& a, const juce::Image& b)
{
    // A size mismatch counts as every pixel differing.
    if (a.getBounds() != b.getBounds())
        return 1.0;
    // Pixels whose difference passes the threshold.
    int differing = 0;
    // Every pixel is compared.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // The two pixels at the same position.
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            // Alpha is not compared; a red, green or blue difference above 2 counts as differing.
            if (std::abs(p.getRed() - q.getRed()) > 2 || std::abs(p.getGreen() - q.getGreen()) > 2 ||
                std::abs(p.getBlue() - q.getBlue()) > 2)
                ++differing;
        }
    // For example, 2000 differing pixels in a 1140 by 354 image is about 0.5 %.
    return (double)differing / (double)(a.getWidth() * a.getHeight());
}
} // namespace

// The window menu picks layout and zoom together, the window resizes to that layout scaled by the
// zoom, and a new editor for the same processor opens with the last choice.
TEST_F(EditorTest, TheWindowMenuChoosesLayoutAndZoomAndNewWindowsOpenAsChosen)
{
    // Opened with the archive.
    open();
    // The expected list from itemsOf: headers in brackets and ticked items with a star.
    EXPECT_EQ(itemsOf(editor->createWindowMenu()),
              (std::vector<juce::String>{"Undo", "Redo", "[Layout]", "Compact layout", "Full layout *",
                                         "[Zoom]", "100 % *", "125 %", "150 %", "200 %", "[Tuning]",
                                         "Load Scala tuning (.scl)...", "Load keyboard mapping (.kbm)...",
                                         "Standard tuning *", "[MIDI]", "Save MIDI map as default"}));

    // Twice the compact layout: the window takes twice its size and shows what the compact
    // window at 100 % shows, drawn at twice the scale.
    editor->setSize(570, 177);
    // The compact content at 100 %, rendered at twice the scale, for comparison.
    const auto compactAtTwice = editor->createComponentSnapshot(editor->getLocalBounds(), true, 2.0f);
    // Compact layout at 200 %.
    editor->chooseWindow(true, 200);
    // 570 × 2 = 1140 and 177 × 2 = 354.
    ASSERT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1140, 354));
    // Compact, as chosen.
    EXPECT_TRUE(editor->isCompact());
    // The zoom, as chosen.
    EXPECT_EQ(editor->getZoomPercent(), 200);
    // The content's own 570 by 177 area maps onto the full window, so the zoom is a transform and
    // not a relayout.
    EXPECT_EQ(editor->getLocalArea(&editor->getContent(), editor->getContent().getLocalBounds()),
              juce::Rectangle<int>(0, 0, 1140, 354));
    // Below 1 % of pixels may differ, allowing for resampling.
    EXPECT_LT(differingShare(snapshotOf(*editor), compactAtTwice), 0.01);
    // A user's drag can shrink it to the compact layout at this zoom, no further.
    EXPECT_EQ(editor->getConstrainer()->getMinimumWidth(), 1140);
    // The minimum height is compact × zoom.
    EXPECT_EQ(editor->getConstrainer()->getMinimumHeight(), 354);
    // Index 3 is the "Compact layout" item, counted after Undo, Redo and the layout header.
    EXPECT_EQ(itemsOf(editor->createWindowMenu())[3], "Compact layout *");

    // The full layout keeps the zoom; a zoom that is not offered changes nothing.
    editor->chooseWindow(false, 150);
    // 1024 × 1.5 = 1536 and 335 × 1.5 = 502.5, which the editor must give as 503.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1536, 503));
    // Full, as chosen.
    EXPECT_FALSE(editor->isCompact());
    // A zoom that is not offered.
    editor->chooseWindow(true, 37);
    // Neither the layout nor the zoom changes.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1536, 503));

    // A new window opens as the last choice left it.
    editor = std::make_unique<OrvelundAudioProcessorEditor>(*processor);
    // The size chosen last.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1536, 503));
    // The zoom chosen last.
    EXPECT_EQ(editor->getZoomPercent(), 150);
}

// Settings the editor cannot use, such as an unknown zoom or layout or text that is not a settings
// file, fall back to the full layout at 100 %.
TEST_F(EditorTest, SettingsThatMakeNoSenseOpenTheDefaultWindow)
{
    // No archive or library is needed here.
    open(false, false);
    // Each text replaces the settings file before a new editor opens.
    for (const auto* text : {"<PROPERTIES><VALUE name=\"windowZoom\" val=\"37\"/>"
                             "<VALUE name=\"windowLayout\" val=\"sideways\"/></PROPERTIES>",
                             "not a settings file", ""})
    {
        // The file is rewritten for each case.
        ASSERT_TRUE(folders().userSettingsFile().replaceWithText(text));
        // The settings are checked at construction.
        editor = std::make_unique<OrvelundAudioProcessorEditor>(*processor);
        // The default size.
        EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1024, 335)) << text;
        // The default zoom.
        EXPECT_EQ(editor->getZoomPercent(), 100) << text;
    }
}

// The window menu belongs to the editor, the content, pages and plates; controls, the preset bar
// and tab buttons do not open it.
TEST_F(EditorTest, OnlyTheBackgroundOpensTheWindowMenu)
{
    // The pages and plates exist after this.
    open();
    // The editor itself counts as background.
    EXPECT_TRUE(editor->isBackground(editor.get()));
    // The content counts as background.
    EXPECT_TRUE(editor->isBackground(&editor->getContent()));
    // A page counts as background.
    EXPECT_TRUE(editor->isBackground(&editor->getPage(Page::effects)));
    // A plate counts as background.
    EXPECT_TRUE(editor->isBackground(&editor->getPlate(Plate::delay)));
    // One knob, the pad, the ratio buttons, the preset bar and the first tab button.
    for (juce::Component* control : std::initializer_list<juce::Component*>{
             &editor->controlFor(mainVolume), &editor->controlFor(osc1Width),
             &editor->controlFor(modFreqMult), &editor->getPresetManager()->getView().getPresetBar(),
             editor->getTabs().getTab(0).button.get()})
        EXPECT_FALSE(editor->isBackground(control)) << control->getName();
}

namespace
{
// The action of a menu's item by its text, searched through the sections.
std::function<void()> actionOf(const juce::PopupMenu& menu, const juce::String& text)
{
    // Goes through headers too, so items in any section are found.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().action;
    // When no item has that text this returns an empty function, and calling it throws
    // std::bad_function_call.
    return {};
}

// Return reaches the field's owner as a message the field posts to itself.
void typeAndReturn(juce::TextEditor& field, const juce::String& text)
{
    // false sets the text without sending a change notification.
    field.setText(text, false);
    // The key press reaches the field directly, without focus.
    field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // Delivers the message that the field posted, so the entry is committed before the caller
    // checks.
    testevents::dispatchPendingMessages();
}
} // namespace

// A control's menu offers typed entry, reset to default and MIDI controller items. Typed text that
// parses sets the value and text that does not leaves it alone, and a reset can be undone.
TEST_F(EditorTest, EachControlsMenuTypesAndResetsItsValue)
{
    // Opened with the archive.
    open();
    // A right-click leaves the control as it was: no gesture, no change.
    GestureCounter host;
    // Added for this check only.
    processor->getParameters()[delayFeedback]->addListener(&host);
    // The right button's modifier.
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    // A right-button drag.
    drag(editor->controlFor(delayFeedback), {24, 24}, {{24, 4}}, right);
    // Neither a gesture begin nor a value change.
    EXPECT_EQ(host.begins + host.changes, 0);
    // Removed right after the check.
    processor->getParameters()[delayFeedback]->removeListener(&host);

    // One parameter's items, or a section per parameter of the pad and of the envelope's points.
    EXPECT_EQ(itemsOf(editor->createControlMenu(&editor->controlFor(delayFeedback), {delayFeedback})),
              (std::vector<juce::String>{"Enter value...", "Reset to default", "CC 43", "Learn MIDI CC",
                                         "Forget MIDI CC"}));
    // At the pad's origin the menu covers both of its parameters, one section each.
    const auto padItems = itemsOf(editor->createControlMenu(
        &editor->controlFor(osc1Width), editor->controlFor<ParvelXYPad>(osc1Width).parametersAt({})));
    // Twelve entries: two headers and their items.
    ASSERT_EQ(padItems.size(), 12u);
    // The first header is the X parameter's name.
    EXPECT_EQ(
        padItems[0],
        "[" +
            processor->getParameters()[editor->controlFor<ParvelXYPad>(osc1Width).getXIndex()]->getName(64) +
            "]");
    // The envelope's geometry from its current values.
    const auto geometry = editor->controlFor<ParvelADSR>(adsrAttack)
                              .getGeometry(editor->controlFor<ParvelADSR>(adsrAttack).readValues());
    // The peak point reaches only the attack.
    EXPECT_EQ(editor->controlFor<ParvelADSR>(adsrAttack).parametersAt(geometry.peak),
              juce::Array<int>{adsrAttack});
    // A point far outside the envelope's points covers all four envelope parameters.
    EXPECT_EQ(editor->controlFor<ParvelADSR>(adsrAttack).parametersAt({1000.0f, 0.0f}).size(), 4);

    // "Enter value..." opens a field at the control with the value as the host reads it back.
    actionOf(editor->createControlMenu(&editor->controlFor(highcutFreq), {highcutFreq}), "Enter value...")();
    // The field it opened.
    auto* field = editor->getValueEntry();
    // ASSERT, because the next checks use the field.
    ASSERT_NE(field, nullptr);
    // The field holds the value as ParameterText writes it.
    EXPECT_EQ(field->getText(), ParameterText::toText(highcutFreq, parameter(highcutFreq)));
    // The field overlaps the control, compared in content coordinates.
    EXPECT_TRUE(
        editor->getContent()
            .getLocalArea(&editor->controlFor(highcutFreq), editor->controlFor(highcutFreq).getLocalBounds())
            .intersects(field->getBounds()));
    // Return and the posted message complete the entry.
    typeAndReturn(*field, "3 kHz");
    // The field closes after Return.
    EXPECT_EQ(editor->getValueEntry(), nullptr);
    // Set to what ParameterText parses from the same text.
    EXPECT_EQ(parameter(highcutFreq), *ParameterText::fromText(highcutFreq, "3 kHz"));

    // Text that is no value leaves the parameter, and the history, as they were.
    const float typed = parameter(highcutFreq);
    // Opens a new entry field.
    actionOf(editor->createControlMenu(&editor->controlFor(highcutFreq), {highcutFreq}), "Enter value...")();
    // Text that ParameterText cannot parse.
    typeAndReturn(*editor->getValueEntry(), "loud");
    // The parameter is unchanged.
    EXPECT_EQ(parameter(highcutFreq), typed);
    // The newest step is still the typed entry, named after the parameter.
    EXPECT_EQ(editor->getEditHistory().getUndoName(), processor->getParameters()[highcutFreq]->getName(64));

    // Reset through the menu.
    actionOf(editor->createControlMenu(&editor->controlFor(highcutFreq), {highcutFreq}),
             "Reset to default")();
    // The parameter's default value.
    EXPECT_EQ(parameter(highcutFreq), processor->getParameters()[highcutFreq]->getDefaultValue());
    // Undo reverses only the reset.
    ASSERT_TRUE(editor->undoEdit());
    // Back to the typed value.
    EXPECT_EQ(parameter(highcutFreq), typed);
}

// Undo and redo step through the window's own edits, where a preset load is one step, and never
// touch what the host changes or restores.
TEST_F(EditorTest, UndoAndRedoStepThroughTheWindowsEditsButNotTheHosts)
{
    // The factory library supplies the preset that nextPreset loads.
    open();
    // The editor's edit history.
    auto& history = editor->getEditHistory();
    // The value before the drag.
    const float feedbackBefore = parameter(delayFeedback);
    // A drag in two moves is still one step.
    drag(editor->controlFor(delayFeedback), {24, 24}, {{24, 14}, {24, 4}});
    // The value after the drag.
    const float dragged = parameter(delayFeedback);
    // The drag has to change something for the undo checks to mean anything.
    ASSERT_NE(dragged, feedbackBefore);

    // The host automates another parameter meanwhile; it is no step and no undo touches it.
    setParameter(mainVolume, 0.2f);

    // A preset load is one step: values and the preset bar's name go back together.
    auto& view = editor->getPresetManager()->getView();
    // The displayed name before the load.
    const auto nameBefore = view.getPresetBar().getDisplayedPreset().name;
    // The mix before the load.
    const float mixBefore = parameter(delayMix);
    // Loads the next preset.
    view.nextPreset();
    // Delivers the load's messages.
    processor->dispatchPendingMessages();
    // The name shown after the load.
    const auto loadedName = view.getPresetBar().getDisplayedPreset().name;
    // The mix after the load.
    const float mixLoaded = parameter(delayMix);
    // The load has to change the name for the undo checks to mean anything.
    ASSERT_NE(loadedName, nameBefore);

    // Ctrl+Z is passed to the editor's key handler directly.
    ASSERT_TRUE(editor->keyPressed(juce::KeyPress('z', juce::ModifierKeys::ctrlModifier, 0), editor.get()));
    // Delivers the undo's messages.
    processor->dispatchPendingMessages();
    // The load is undone.
    EXPECT_EQ(parameter(delayMix), mixBefore);
    // The drag is still in place.
    EXPECT_EQ(parameter(delayFeedback), dragged);
    // The name goes back together with the values.
    EXPECT_EQ(view.getPresetBar().getDisplayedPreset().name, nameBefore);

    // The second undo reverses the drag.
    ASSERT_TRUE(editor->undoEdit());
    // Back to the value before the drag.
    EXPECT_EQ(parameter(delayFeedback), feedbackBefore);
    // The host's volume change is untouched.
    EXPECT_EQ(parameter(mainVolume), 0.2f);
    // Nothing is left to undo.
    EXPECT_FALSE(editor->undoEdit());

    // Redo the drag.
    ASSERT_TRUE(editor->redoEdit());
    // The drag's value is back.
    EXPECT_EQ(parameter(delayFeedback), dragged);
    // Ctrl+Shift+Z redoes.
    ASSERT_TRUE(editor->keyPressed(
        juce::KeyPress('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0),
        editor.get()));
    // Delivers the redo's messages.
    processor->dispatchPendingMessages();
    // The load is redone.
    EXPECT_EQ(parameter(delayMix), mixLoaded);
    // Its name is back.
    EXPECT_EQ(view.getPresetBar().getDisplayedPreset().name, loadedName);
    // Nothing is left to redo.
    EXPECT_FALSE(history.canRedo());

    // A restored state from the host records nothing; a hundred wheel steps are a hundred steps.
    juce::MemoryBlock state;
    // Round-trips the current state.
    processor->getStateInformation(state);
    // A host restore.
    processor->setStateInformation(state.getData(), (int)state.getSize());
    // Adds no step.
    EXPECT_EQ(history.getUndoName(), "Load preset");
    // Alternating steps of +0.1 and −0.1; each wheel step is a separate entry in the history.
    for (int i = 0; i < EditHistory::minimumSteps; ++i)
        editor->controlFor(delayMix).mouseWheelMove(
            testevents::mouseEvent(editor->controlFor(delayMix), {24, 24}),
            juce::MouseWheelDetails{0.0f, i % 2 == 0 ? 0.1f : -0.1f, false, false, false});
    // The history keeps at least minimumSteps steps.
    for (int i = 0; i < EditHistory::minimumSteps; ++i)
        ASSERT_TRUE(editor->undoEdit()) << i;
    // The mix is back to its value after the load.
    EXPECT_EQ(parameter(delayMix), mixLoaded);
    // The load is still the newest step.
    EXPECT_EQ(history.getUndoName(), "Load preset");
}

// MIDI learn binds the next controller the processor sees, which the editor records on its tick;
// forget and learn can be undone, and so can a tuning load, while a bad tuning file changes
// nothing.
TEST_F(EditorTest, ControllersAreLearnedAndTuningsLoadedAsUndoableSteps)
{
    // Opened with the archive.
    open();
    // The editor's edit history.
    auto& history = editor->getEditHistory();
    // A menu built for one index, returned as item texts.
    auto itemsFor = [&](int index)
    { return itemsOf(editor->createControlMenu(&editor->controlFor(mainVolume), {index})); };
    // The main volume starts on CC 7.
    EXPECT_EQ(itemsFor(mainVolume), (std::vector<juce::String>{"Enter value...", "Reset to default", "CC 7",
                                                               "Learn MIDI CC", "Forget MIDI CC"}));

    // Learn: the next controller moved binds; the window records it on its next tick.
    actionOf(editor->createControlMenu(&editor->controlFor(mainVolume), {mainVolume}), "Learn MIDI CC")();
    // While waiting, the learn item is ticked and its text changes.
    EXPECT_EQ(itemsFor(mainVolume)[3], "Learn MIDI CC (move a controller) *");
    // processBlock needs the processor prepared first.
    processor->prepareToPlay(44100.0, 256);
    // Two channels, 256 samples.
    juce::AudioBuffer<float> buffer(2, 256);
    // The block's MIDI events.
    juce::MidiBuffer midi;
    // Controller 74 on channel 1 with value 100, at the first sample.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 74, 100), 0);
    // The audio side binds the controller.
    processor->processBlock(buffer, midi);
    // The editor records it on its tick.
    editor->timerTick();
    // Bound to controller 74.
    EXPECT_EQ(processor->getControllerFor(mainVolume), 74);
    // The menu shows it.
    EXPECT_EQ(itemsFor(mainVolume)[2], "CC 74");
    // Recorded as a step.
    EXPECT_EQ(history.getUndoName(), "Learn MIDI CC");

    // Unbinds.
    actionOf(editor->createControlMenu(&editor->controlFor(mainVolume), {mainVolume}), "Forget MIDI CC")();
    // No controller is bound.
    EXPECT_EQ(processor->getControllerFor(mainVolume), -1);
    // The first undo restores the learned controller.
    ASSERT_TRUE(editor->undoEdit());
    // Back on controller 74.
    EXPECT_EQ(processor->getControllerFor(mainVolume), 74);
    // The second undo restores the first binding.
    ASSERT_TRUE(editor->undoEdit());
    // Back on controller 7.
    EXPECT_EQ(processor->getControllerFor(mainVolume), 7);

    // A tuning: its name beside the version; a file that is no scale leaves it and says why.
    const auto scale = root.getChildFile("nineteen.scl");
    // A Scala header: a description line, then the number of notes.
    juce::String text = "! nineteen.scl\nNineteen equal steps\n19\n";
    // Each step in cents, 1200 · step / 19, with 5 decimals.
    for (int step = 1; step <= 19; ++step)
        text << juce::String(1200.0 * step / 19.0, 5) << "\n";
    // The scale file is written.
    ASSERT_TRUE(scale.replaceWithText(text));
    // The second argument is false in both loads.
    ASSERT_TRUE(editor->loadTuningFile(scale, false));
    // The status text names the file.
    EXPECT_TRUE(editor->getStatusText().contains("nineteen.scl"));
    // The MIDI item stays last.
    EXPECT_EQ(itemsOf(editor->createWindowMenu()).back(), "Save MIDI map as default");
    // Index 10 is the tuning header, which shows the status text.
    EXPECT_EQ(itemsOf(editor->createWindowMenu())[10], "[Tuning: " + editor->getStatusText() + "]");

    // A file that is not a scale.
    const auto broken = root.getChildFile("broken.scl");
    // Its second line is not a number.
    ASSERT_TRUE(broken.replaceWithText("not a scale\nmany\n"));
    // The load fails.
    EXPECT_FALSE(editor->loadTuningFile(broken, false));
    // The message text explains the failure.
    EXPECT_TRUE(editor->getMessageText().startsWith("Tuning not loaded"));
    // The nineteen-step tuning stays.
    EXPECT_TRUE(editor->getStatusText().contains("nineteen.scl"));

    // Undo the first tuning load.
    ASSERT_TRUE(editor->undoEdit());
    // Standard tuning again.
    EXPECT_TRUE(processor->getTuning().isStandard());
    // No status text.
    EXPECT_TRUE(editor->getStatusText().isEmpty());
    // Redo the load.
    ASSERT_TRUE(editor->redoEdit());
    // The status text names the file again.
    EXPECT_TRUE(editor->getStatusText().contains("nineteen.scl"));
}
