/*
 * Exercises the push button, switch, checkbox, radio group, radio button and six-step parameter
 * button by feeding them simulated pointer events through the helpers of WidgetTestSupport.h, then
 * checking what they report and what they paint. The small log structs record each delegate call
 * as text or numbers, in order, so one vector comparison checks both content and sequence. Group
 * builds a radio group bound to parameter 18 whose RecordingDelegate captures gesture and value
 * calls. Every test builds its own widgets, so no state is carried from one test to the next.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// Logs "delegate" so the click test can check that the delegate hears of a click before the
// onClick callback, which logs "callback" into the same vector.
struct ClickLog : MBButton::Delegate
{
    void buttonClicked(MBButton*) override { log.push_back("delegate"); }
    std::vector<std::string> log;
};

// Each switch notification becomes a word ("on", "off", "entered", "exited"), so enter, toggle and
// exit order can be compared as one list.
struct SwitchLog : MBSwitchButton::Delegate
{
    void switchChanged(MBSwitchButton*, bool state) override { log.push_back(state ? "on" : "off"); }
    void switchEntered(MBSwitchButton*) override { log.push_back("entered"); }
    void switchExited(MBSwitchButton*) override { log.push_back("exited"); }
    std::vector<std::string> log;
};

// Keeps every step reported, repeats included, so the test can tell whether an unchanged step is
// reported again.
struct StepLog : ParameterButton::Delegate
{
    void parameterStepChanged(ParameterButton*, int step) override { steps.push_back(step); }
    std::vector<int> steps;
};

// A radio group of n 24 × 20 buttons (48 × 40 images), bound to parameter 18.
struct Group
{
    // Index, delegate and mapping mode are set before the value and the buttons afterwards, so the
    // buttons are added to a group that already holds its value; the 24 × n width gives each
    // button half its 48 × 40 image, 24 × 20.
    explicit Group(int n, int mode, float start = 0.0f)
    {
        group.setParameterIndex(18);
        group.setDelegate(&delegate);
        group.setMappingMode(mode);
        group.setValue(start);
        for (int i = 0; i < n; ++i)
            group.addButton(solidImage(48, 40, juce::Colours::black),
                            solidImage(48, 40, juce::Colours::white), {}, {}, {});
        group.setSize(24 * n, 20);
    }
    RecordingDelegate delegate;
    ParvelRadioButtons group;
};
} // namespace

TEST(WidgetPushButton, AClickIsAReleaseInsideIncludingTheFarEdgesAfterAnAcceptedPress)
{
    struct Case
    {
        juce::Point<float> releaseAt;
        bool clicks;
    };
    // The button is 40 × 20, so releases at x = 40 or y = 20 lie on its far edges and still click,
    // while 40.5, -1 and 21 fall outside and the press ends without a click.
    const Case cases[] = {{{10, 10}, true},     {{40, 20}, true},  {{0, 0}, true},
                          {{40.5f, 10}, false}, {{10, -1}, false}, {{10, 21}, false}};
    for (const auto& c : cases)
    {
        MBButton button;
        button.setSize(40, 20);
        ClickLog log;
        button.setDelegate(&log);
        button.onClick = [&log](MBButton*) { log.log.push_back("callback"); };
        press(button, {10, 10});
        EXPECT_TRUE(button.isPressed());
        release(button, c.releaseAt);
        EXPECT_FALSE(button.isPressed());
        // A click yields the delegate entry first, then the callback entry; a release outside
        // leaves the log empty.
        EXPECT_EQ(log.log,
                  c.clicks ? (std::vector<std::string>{"delegate", "callback"}) : std::vector<std::string>{})
            << c.releaseAt.toString();
    }
}

TEST(WidgetPushButton, UnclickableOrDisabledButtonsIgnoreThePointer)
{
    juce::Component parent;
    MBButton button;
    parent.addAndMakeVisible(button);
    button.setSize(40, 20);
    int clicks = 0;
    button.onClick = [&clicks](MBButton*) { ++clicks; };

    // An unclickable button refuses the press itself, so it never shows as pressed.
    button.setClickable(false);
    click(button, {5, 5});
    EXPECT_FALSE(button.isPressed());
    button.setClickable(true);
    // Disabling the parent disables the button through its ancestor; no separate call on the
    // button is needed.
    parent.setEnabled(false);
    click(button, {5, 5});
    EXPECT_EQ(clicks, 0);

    // Pressed, then disabled: the press is let go without a click, so the button is not left
    // drawn pressed.
    parent.setEnabled(true);
    press(button, {5, 5});
    parent.setEnabled(false);
    release(button, {5, 5});
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, 0);
    // Pressed while disabled, released once enabled again: that press was never taken.
    press(button, {5, 5});
    parent.setEnabled(true);
    release(button, {5, 5});
    EXPECT_EQ(clicks, 0);
    // No delegate and no callback: harmless.
    button.onClick = nullptr;
    click(button, {5, 5});
}

TEST(WidgetPushButtonPainting, OpacityAndImageByState)
{
    // (20, 10) is the centre of the 40 × 20 button, where the image lands once it is centred at
    // its draw size.
    const auto alphaAtCentre = [](MBButton& b) { return snapshot(b).getPixelAt(20, 10).getAlpha(); };
    const auto colourAtCentre = [](MBButton& b) { return snapshot(b).getPixelAt(20, 10); };

    MBButton b;
    b.setSize(40, 20);
    b.setDefaultImage(solidImage(40, 20, juce::Colours::blue));
    b.setImageDrawSize(20.0f, 10.0f);
    EXPECT_EQ(alphaAtCentre(b), 255);
    // The 40 × 20 image is drawn at 20 × 10 in the middle, so 20 × 10 = 200 pixels come out blue.
    EXPECT_EQ(countColour(snapshot(b), juce::Colours::blue), 200) << "drawn centred at its draw size";

    press(b, {5, 5});
    // 204 is 80 % of full alpha: with no pressed image the default image is faded instead.
    EXPECT_NEAR(alphaAtCentre(b), 204, 3) << "pressed without a pressed image";
    b.setMouseDownImage(solidImage(40, 20, juce::Colours::red));
    b.setHasMouseDownImage(true);
    // The pressed image only counts once setHasMouseDownImage(true) is set as well as the image
    // itself.
    EXPECT_TRUE(near(colourAtCentre(b), juce::Colours::red));
    release(b, {5, 5});

    b.setClickable(false);
    // 77 is about 30 % of full alpha: the faded look of a button that cannot be clicked and has no
    // disabled image.
    EXPECT_NEAR(alphaAtCentre(b), 77, 3) << "not clickable, no image for it";
    press(b, {5, 5});
    EXPECT_FALSE(b.isPressed());
    b.setDisabledImage(solidImage(40, 20, juce::Colours::green));
    // Once a disabled image exists it replaces the faded default image.
    EXPECT_TRUE(near(colourAtCentre(b), juce::Colours::green));

    // Without an image: the vector fallback.
    MBButton bare;
    bare.setSize(80, 20);
    EXPECT_TRUE(near(snapshot(bare).getPixelAt(40, 1), juce::Colour(0xa0222222)));
    EXPECT_GT(
        countPixels(snapshot(bare), {0, 0, 80, 20}, [](juce::Colour c) { return c.getBrightness() > 0.9f; }),
        10)
        << "the word Button";
    press(bare, {5, 5});
    // The pressed fallback draws the same grey at a lower alpha than the idle one.
    EXPECT_TRUE(near(snapshot(bare).getPixelAt(40, 1), juce::Colour(0x80222222)));
}

TEST(WidgetSwitch, TogglesOnAReleaseInsideAndReportsItsPointer)
{
    MBSwitchButton s;
    s.setSize(20, 20);
    SwitchLog log;
    s.setDelegate(&log);
    std::vector<bool> changes;
    s.onChange = [&changes](MBSwitchButton*, bool state) { changes.push_back(state); };

    enter(s);
    // (20, 20) is the far corner of the 20 × 20 switch, which still counts as inside, so this
    // click turns it on.
    click(s, {20, 20});
    press(s, {5, 5});
    // A release outside ends the press without toggling, so no entry is logged for it.
    release(s, {25, 5});
    click(s, {0, 0});
    leave(s);
    EXPECT_EQ(log.log, (std::vector<std::string>{"entered", "on", "off", "exited"}));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // The fallback says its state; with images it shows the image of its state at half size.
    const auto offPixels = snapshot(s);
    EXPECT_TRUE(near(offPixels.getPixelAt(10, 1), juce::Colour(0xa0222222)));
    // Going by the checks below, the first image is shown when on and the second when off, each
    // drawn at 10 × 10 centred in the 20 × 20 switch, hence 100 pixels inside {5, 5, 10, 10}.
    s.setImages(solidImage(20, 20, juce::Colours::green), solidImage(20, 20, juce::Colours::red), {});
    EXPECT_EQ(countColour(snapshot(s), juce::Colours::red, {5, 5, 10, 10}), 100);
    s.setState(true);
    EXPECT_EQ(countColour(snapshot(s), juce::Colours::green), 100);
}

TEST(WidgetCheckbox, ClicksReportAWholeGestureAndValuesDriveTheSwitch)
{
    TestArchive archive({});
    RecordingDelegate delegate;
    delegate.values[30] = 0.5f;
    ParvelCheckbox box;
    // Set up with the parameter already at 0.5 in the delegate, the box reads that value at once
    // and shows the switch on.
    WidgetSetUp::checkboxSetUp(box, 30, &delegate, *archive, "SYNC", Placement::below);
    box.setSize(32, 32);
    EXPECT_TRUE(box.getSwitch().getState()) << "0.5 reads as on";
    EXPECT_EQ(box.getSwitch().getBounds(), box.getLocalBounds());

    // Starting on, the first click sends 0 and the second 1, each inside its own begin, changed
    // and end bracket.
    click(box.getSwitch(), {16, 16});
    click(box.getSwitch(), {16, 16});
    EXPECT_EQ(delegate.callNames(), (std::vector<std::string>{"begin 30", "changed 30", "end 30", "begin 30",
                                                              "changed 30", "end 30"}));
    EXPECT_EQ(delegate.changedValues(), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(box.getValue(), 1.0f);

    box.setValue(0.2f);
    EXPECT_FALSE(box.getSwitch().getState());
    // The value is stored without notifying or touching the switch, so the switch stays off even
    // though 0.9 would read as on.
    box.setValueInternal(false, 0.9f);
    EXPECT_FALSE(box.getSwitch().getState()) << "a silent store leaves the switch alone";
    delegate.values[30] = 0.7f;
    // The delegate's 0.7 differs from the stored 0.9, so the sync reports a change and brings the
    // switch into line with the value.
    EXPECT_TRUE(box.syncFromDelegate(false));
    EXPECT_TRUE(box.getSwitch().getState());

    // The box reports its own enter and exit; the switch's are swallowed.
    delegate.clear();
    enter(box);
    enter(box.getSwitch());
    leave(box.getSwitch());
    leave(box);
    EXPECT_EQ(delegate.callNames(), (std::vector<std::string>{"entered 30", "exited 30"}));
}

TEST(WidgetRadioGroup, ValuesSelectButtonsByMappingMode)
{
    struct Case
    {
        int mode, buttons;
        float value;
        int selected;
    };
    // Traced examples by mode, 5 buttons: mode 2 floors value × 4 (0.99 → 3.96 → 3); mode 0 rounds
    // value × 4 with halves up (0.875 → 3.5 → 4, 0.87 → 3.48 → 3); mode 1 rounds value × 5 (0.5 →
    // 2.5 → 3, 0.09 → 0.45 → 0) and holds 1.0 at the last button; mode 3 floors value × 5 (0.45 →
    // 2, 0.19 → 0) with 1.0 held at 4. Mode 5 and 0.875 give 4, and NaN selects button 0.
    const Case cases[] = {
        {2, 5, 1.0f, 4},          {2, 5, 0.99f, 3},  {2, 5, 0.0f, 0},  {2, 6, 0.5f, 2}, {0, 5, 0.875f, 4},
        {0, 5, 0.87f, 3},         {0, 5, 0.125f, 1}, {0, 5, 0.1f, 0},  {1, 5, 0.5f, 3}, {1, 5, 1.0f, 4},
        {1, 5, 0.0f, 0},          {1, 5, 0.09f, 0},  {0, 1, 0.7f, 0},  {2, 1, 1.0f, 0}, {5, 5, 0.875f, 4},
        {2, 5, std::nanf(""), 0}, {3, 5, 0.45f, 2},  {3, 5, 0.85f, 4}, {3, 5, 1.0f, 4}, {3, 5, 0.19f, 0},
    };
    for (const auto& c : cases)
    {
        Group g(c.buttons, c.mode);
        g.group.setValue(c.value);
        EXPECT_EQ(g.group.getSelectedIndex(), c.selected)
            << "mode " << c.mode << ", " << c.buttons << " buttons, value " << c.value;
        // Exactly one button shows selected, the one the index names.
        for (int i = 0; i < c.buttons; ++i)
            EXPECT_EQ(g.group.getButton(i).isSelected(), i == c.selected);
        EXPECT_TRUE(g.delegate.calls.empty()) << "setting a value reports nothing";
    }
}

TEST(WidgetRadioGroup, ClicksSendTheButtonsValueInOneGesture)
{
    struct Case
    {
        int mode, buttons, clicked;
        float sent;
    };
    // Modes 0, 2 and 3 send index / (buttons − 1): button 2 of 5 sends 0.5, button 2 of 6 sends
    // 0.4. Mode 1 sends index / buttons: button 2 of 5 sends 0.4, button 0 sends 0.
    const Case cases[] = {{2, 5, 2, 0.5f}, {1, 5, 2, 0.4f}, {0, 5, 4, 1.0f}, {2, 6, 5, 1.0f},
                          {1, 5, 0, 0.0f}, {2, 6, 2, 0.4f}, {3, 5, 2, 0.5f}, {3, 5, 4, 1.0f}};
    for (const auto& c : cases)
    {
        // Start on another button, so the click is not on the selected one.
        Group g(c.buttons, c.mode, c.clicked == 0 ? 1.0f : 0.0f);
        click(g.group.getButton(c.clicked), {3, 3});
        EXPECT_EQ(g.delegate.callNames(), (std::vector<std::string>{"begin 18", "changed 18", "end 18"}));
        EXPECT_EQ(g.delegate.changedValues(), std::vector<float>{c.sent})
            << "mode " << c.mode << ", button " << c.clicked;
        EXPECT_EQ(g.group.getSelectedIndex(), c.clicked);
        EXPECT_FLOAT_EQ(g.group.getValue(), c.sent);
    }
    // A group of one button: its only click (say from a tab bar reusing the group) sends 0 rather
    // than dividing by zero.
    Group single(1, MBRadioButtons::truncatedSteps);
    // The click is delivered straight to the group by button id, with no pointer event, so only
    // the group's value logic runs.
    single.group.radioButtonClicked(0);
    EXPECT_EQ(single.delegate.changedValues(), std::vector<float>{0.0f});
    single.delegate.clear();
    // Ids 3 and -1 lie outside a one-button group and must produce no calls.
    single.group.radioButtonClicked(3);
    single.group.radioButtonClicked(-1);
    EXPECT_TRUE(single.delegate.calls.empty()) << "ids beyond the group are ignored";
}

TEST(WidgetRadioGroup, TheSelectedButtonAndTheFarEdgeSendNothing)
{
    Group g(5, MBRadioButtons::truncatedSteps, 0.5f);
    ASSERT_EQ(g.group.getSelectedIndex(), 2);
    // Clicking the button already selected re-sends nothing, so no gesture is opened.
    click(g.group.getButton(2), {3, 3});
    press(g.group.getButton(3), {3, 3});
    release(g.group.getButton(3), {24, 3}); // x = width belongs to the neighbour
    // y = 20 equals the button height, so this release is outside as well.
    release(g.group.getButton(3), {3, 20});
    EXPECT_TRUE(g.delegate.calls.empty());
    EXPECT_EQ(g.group.getSelectedIndex(), 2);

    // The group reports its own enter and exit; its buttons' hover stays with them.
    enter(g.group.getButton(1));
    // Hover is tracked by the button itself; the group sends no enter or exit for it.
    EXPECT_TRUE(g.group.getButton(1).isHovering());
    leave(g.group.getButton(1));
    enter(g.group);
    leave(g.group);
    EXPECT_EQ(g.delegate.callNames(), (std::vector<std::string>{"entered 18", "exited 18"}));
}

TEST(WidgetRadioGroup, AddedButtonsShowTheStoredValueAndTheGroupHoldsAtMostTen)
{
    // A parameter at 0 never reads as a change, so the first button must be shown selected from
    // the start.
    Group g(3, MBRadioButtons::truncatedSteps);
    EXPECT_EQ(g.group.getSelectedIndex(), 0);
    // The delegate's 0 equals what the group holds, so the sync reports no change and button 0
    // must already have been shown selected when the buttons were added.
    g.delegate.values[18] = 0.0f;
    EXPECT_FALSE(g.group.syncFromDelegate(false));
    EXPECT_EQ(g.group.getSelectedIndex(), 0);

    Group full(MBRadioButtons::maxButtons, MBRadioButtons::roundedSteps);
    EXPECT_EQ(full.group.getCount(), 10);
    // An eleventh button is refused with false and the count stays at the maximum.
    EXPECT_FALSE(full.group.addButton({}, {}, {}, "eleventh", {}));
    EXPECT_EQ(full.group.getCount(), 10);
    // Ids run from 0, so the tenth button has id 9.
    EXPECT_EQ(full.group.getButton(9).getId(), 9);
}

TEST(WidgetRadioGroupLayout, RowsColumnsAndGaps)
{
    const auto positions = [](MBRadioButtons& group)
    {
        std::vector<juce::Rectangle<int>> bounds;
        for (int i = 0; i < group.getCount(); ++i)
            bounds.push_back(group.getButton(i).getBounds());
        return bounds;
    };
    const auto addSix = [](MBRadioButtons& group)
    {
        for (int i = 0; i < 6; ++i)
            group.addButton(solidImage(48, 48, juce::Colours::white),
                            solidImage(48, 48, juce::Colours::black), {}, {}, {});
    };

    ParvelRadioButtons grid;
    grid.setVertical(true);
    grid.setGridGroups(3);
    grid.setColumnGap(5.0f);
    grid.setRowGap(25.0f);
    addSix(grid);
    EXPECT_EQ(grid.getColumns(), 3);
    EXPECT_EQ(grid.getRows(), 2);
    // Each 48-pixel image gives a 24-unit button; across, 24 + 5 column gap puts columns at 0, 29,
    // 58; down, 24 + 25 row gap puts the second row at 49.
    EXPECT_EQ(positions(grid), (std::vector<juce::Rectangle<int>>{{0, 0, 24, 24},
                                                                  {29, 0, 24, 24},
                                                                  {58, 0, 24, 24},
                                                                  {0, 49, 24, 24},
                                                                  {29, 49, 24, 24},
                                                                  {58, 49, 24, 24}}));

    grid.setVertical(false);
    grid.setGridGroups(1);
    grid.resized();
    EXPECT_EQ(grid.getColumns(), 6);
    EXPECT_EQ(grid.getRows(), 1);
    // 145 = 5 × (24 + 5): the column gap still applies when the grid is laid out in one row.
    EXPECT_EQ(grid.getButton(5).getBounds(), juce::Rectangle<int>(145, 0, 24, 24));

    // No grid groups, or more groups than buttons: still one column at least, nothing divides by 0.
    for (int groups : {0, -2, 9})
    {
        grid.setGridGroups(groups);
        grid.resized();
        EXPECT_GE(grid.getColumns(), 1) << groups;
    }

    // The toolkit group: one line, each button followed by its spacing.
    MBRadioButtons line;
    addSix(line);
    line.getEntry(0).spacing = 3.0f;
    line.resized();
    // Button 0's spacing of 3 pushes button 1 to 24 + 3 = 27.
    EXPECT_EQ(line.getButton(1).getBounds(), juce::Rectangle<int>(27, 0, 24, 24));
    line.setVertical(true);
    line.resized();
    // Laid out vertically, the spacing is part of button 0's own bounds, making it 27 high.
    EXPECT_EQ(line.getButton(0).getBounds(), juce::Rectangle<int>(0, 0, 24, 27));
    EXPECT_EQ(line.getButton(1).getBounds(), juce::Rectangle<int>(0, 27, 24, 24));
}

TEST(WidgetRadioButtonPainting, ImagesByStateOrLettersWithoutThem)
{
    MBRadioButtons::RadioButton b;
    b.setSize(20, 20);
    b.setImages(solidImage(10, 10, juce::Colours::green), solidImage(10, 10, juce::Colours::red), {});
    // A 10 × 10 image stretched over the 20 × 20 button fills all 400 pixels.
    EXPECT_EQ(countColour(snapshot(b), juce::Colours::red), 400) << "off, stretched";
    press(b, {1, 1});
    EXPECT_EQ(countColour(snapshot(b), juce::Colours::green), 400) << "pressed without its image: on";
    // The release is outside, so no click happens; the selection is then set directly.
    release(b, {30, 30});
    b.setSelected(true);
    EXPECT_EQ(countColour(snapshot(b), juce::Colours::green), 400);

    MBRadioButtons::RadioButton lettered;
    lettered.setSize(30, 30);
    lettered.setId(1);
    lettered.setFont(juce::Font(20.0f));
    // The checks below show grey as the idle background, orange on hover, blue when selected, and
    // the letter black when off and white when selected.
    lettered.setFallbackColours(juce::Colours::black, juce::Colours::white, juce::Colours::yellow,
                                juce::Colours::grey, juce::Colours::blue, juce::Colours::orange);
    EXPECT_TRUE(near(snapshot(lettered).getPixelAt(1, 1), juce::Colours::grey));
    EXPECT_GT(countColour(snapshot(lettered), juce::Colours::black), 5) << "the letter B";
    enter(lettered);
    EXPECT_TRUE(near(snapshot(lettered).getPixelAt(1, 1), juce::Colours::orange));
    lettered.setSelected(true);
    EXPECT_TRUE(near(snapshot(lettered).getPixelAt(1, 1), juce::Colours::blue));
    EXPECT_GT(countColour(snapshot(lettered), juce::Colours::white), 5);
    lettered.setId(30);
    lettered.setSelected(false);
    leave(lettered);
    EXPECT_EQ(countColour(snapshot(lettered), juce::Colours::black), 0) << "no letter past Z";
}

TEST(WidgetParameterButton, TurnsValuesIntoSixSteps)
{
    ParameterButton button;
    StepLog log;
    button.setStepDelegate(&log);
    // -1 stands for no step shown yet, before any value is set.
    EXPECT_FLOAT_EQ(button.getValue(), -1.0f) << "no step shown yet";
    for (float v : {1.0f, 0.5f, 0.0f, 0.99f, 0.8f, 1.0f / 6.0f, 0.3f, 0.29f, 1.7f, -0.5f, std::nanf("")})
        button.setValue(v);
    // Each value maps to round(value × 5) with halves up: 0.5 → 2.5 → 3, 0.3 → 1.5 → 2, 0.29 →
    // 1.45 → 1, 1/6 → 0.83 → 1. 1.7 clamps to 5, -0.5 to 0 and NaN gives 0; the last two both log
    // 0, so an unchanged step is reported again.
    EXPECT_EQ(log.steps, (std::vector<int>{5, 3, 0, 5, 4, 1, 2, 1, 5, 0, 0}));

    // The first poll always reaches the step delegate, even for a parameter at 0.
    RecordingDelegate delegate;
    delegate.values[29] = 0.0f;
    ParameterButton fresh;
    fresh.setStepDelegate(&log);
    fresh.setParameterIndex(29);
    fresh.setDelegate(&delegate);
    EXPECT_TRUE(fresh.syncFromDelegate(false));
    EXPECT_EQ(log.steps.back(), 0);
    fresh.setSize(24, 24);
    // The value button fills the whole parameter button.
    EXPECT_EQ(fresh.getValueButton().getBounds(), fresh.getLocalBounds());
}
