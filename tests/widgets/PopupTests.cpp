/*
 * Checks the plate, pop-up view and note pop-up list widgets by building each in a bare component
 * tree, rendering or snapshotting it, comparing pixel colours or counts, and clicking to drive
 * opening and closing. Images come from in-memory archives of solid colours, so each step image or
 * frame piece can be told apart by colour alone. NotePopup assembles the note pop-up once per
 * test. Tests then change its delegate value, grid layout or arrow side and call syncFromDelegate
 * or placePopup again to read the result. CloseLog counts close reports, so a test can check how
 * many times a pop-up reported closing.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// Delegate that only counts popupClosed calls; tests compare closed with the number of closes a
// pop-up should have reported.
struct CloseLog : MBPopupView::Delegate
{
    void popupClosed(MBPopupView*) override { ++closed; }
    int closed = 0;
};

// The note pop-up as the editor builds it, from an archive of coloured note images: step i's off
// image has red i·40, its on image green i·40, its pressed image blue i·40.
struct NotePopup
{
    // Colour expected from a step's off image: step 3 gives red 120, step 5 gives red 200.
    static juce::Colour offColour(int step) { return juce::Colour((juce::uint8)(step * 40), 0, 0); }

    // Builds 48 × 48 off, on and pressed images for six steps, named from noteSteps' image bases.
    // It adds a 16 × 52 arrow whose left half is yellow and right half magenta, so its orientation
    // shows in pixels. The white 48 × 40 box with a see-through 8 × 8 corner is added only when
    // withBox is true, letting tests compare framed and plain-fill pop-ups.
    static std::map<std::string, juce::Image> images(bool withBox)
    {
        std::map<std::string, juce::Image> entries;
        for (int step = 0; step < 6; ++step)
        {
            const std::string base = WidgetSetUp::noteSteps[(size_t)step].imageBase;
            const auto level = (juce::uint8)(step * 40);
            entries[base + "_off.png"] = solidImage(48, 48, juce::Colour(level, 0, 0));
            entries[base + "_on.png"] = solidImage(48, 48, juce::Colour(0, level, 0));
            entries[base + "_mousedown.png"] = solidImage(48, 48, juce::Colour((juce::uint8)0, 0, level));
        }
        auto arrow = solidImage(16, 52, juce::Colours::yellow);
        arrow.clear({8, 0, 8, 52}, juce::Colours::magenta);
        entries["scale9_notepopup_arrow.png"] = arrow;
        if (withBox)
        {
            auto box = solidImage(48, 40, juce::Colours::white);
            box.clear({0, 0, 8, 8}, juce::Colour(0x00000000));
            entries["scale9_notepopup_box.png"] = box;
        }
        return entries;
    }

    // Parameter 29 is set before notePopupSetUp because set-up reads it to pick the radio
    // selection (0.6 selects step 3). The button sits at (76, 113) on the page and the grid is one
    // horizontal row. placePopup then fixes the list's bounds from that button.
    explicit NotePopup(bool withBox = true)
        : archive(images(withBox))
    {
        delegate.values[29] = 0.6f;
        host.setSize(570, 177);
        page.setBounds(0, 0, 570, 177);
        host.addAndMakeVisible(page);
        WidgetSetUp::notePopupSetUp(list, *archive, &host, 29, &delegate);
        list.setPopupDelegate(&closes);
        auto& button = list.getParameterButton();
        button.setBounds(76, 113, 24, 24);
        page.addAndMakeVisible(button);
        list.getContent().setVertical(false);
        list.getContent().setGridGroups(1);
        placePopup(list);
    }

    // Filled from images() in the initializer list, so the skin is in place before the constructor
    // body passes *archive to set-up.
    TestArchive archive;
    RecordingDelegate delegate;
    CloseLog closes;
    juce::Component host, page;
    ParvelPopupList list;
};
} // namespace

TEST(WidgetPlate, FramesItsOwnPlaceInTheCanvasAndCanShowOnlyItsLabel)
{
    TestArchive archive({{"scale9_panel.png", solidImage(30, 30, juce::Colours::white)}});
    juce::Component owner, parent;
    owner.setSize(200, 200);
    parent.setBounds(50, 40, 120, 120);
    ParvelPlate plate;
    WidgetSetUp::plateSetUp(plate, *archive);
    // The plate must not intercept clicks.
    EXPECT_FALSE(interceptsClicks(plate));
    plate.setBounds(10, 20, 60, 40);
    plate.setBackgroundImageAndLabel({}, "DELAY", WidgetSetUp::largeCaptionStyle(*archive, Placement::above));
    owner.addAndMakeVisible(parent);
    parent.addAndMakeVisible(plate);

    MBBackground background;
    background.setFillColour(juce::Colours::black);
    // The plate is only drawn into this background render, never in its own paint.
    auto canvas = background.render(owner, 200.0f, 200.0f);
    // At twice (60, 60): where the plate is, though its parent is not at the owner's corner.
    const juce::Rectangle<int> place(120, 120, 120, 80);
    // The plate's owner-space rect is parent (50, 40) plus its own (10, 20), size 60 × 40; doubled
    // that is 120 × 80 pixels. Equal counts here and over the whole canvas mean no white lies
    // outside it.
    EXPECT_EQ(countColour(canvas, juce::Colours::white, place), 120 * 80);
    EXPECT_EQ(countColour(canvas, juce::Colours::white), 120 * 80);
    // Band above the plate's doubled rect, where the DELAY caption placed above should leave
    // bright pixels on the black fill.
    const auto label = juce::Rectangle<int>(110, 80, 140, 40);
    EXPECT_GT(countPixels(canvas, label, [](juce::Colour c) { return c.getBrightness() > 0.2f; }), 20);
    EXPECT_EQ(countColour(snapshot(plate), juce::Colours::white), 0) << "nothing painted live";

    // Hiding the plate keeps the caption; hiding the label as well must leave no bright pixel
    // anywhere.
    plate.setShowPlate(false);
    canvas = background.render(owner, 200.0f, 200.0f);
    EXPECT_EQ(countColour(canvas, juce::Colours::white, place), 0);
    EXPECT_GT(countPixels(canvas, label, [](juce::Colour c) { return c.getBrightness() > 0.2f; }), 20);
    plate.setShowLabel(false);
    canvas = background.render(owner, 200.0f, 200.0f);
    EXPECT_EQ(countPixels(canvas, everywhere, [](juce::Colour c) { return c.getBrightness() > 0.2f; }), 0);
}

TEST(WidgetPopupView, ShowsAboveABackdropThatClosesItOnce)
{
    juce::Component host, sibling;
    host.setSize(300, 200);
    host.addAndMakeVisible(sibling);
    MBPopupView popup;
    CloseLog closes;
    popup.setHost(&host);
    popup.setUseBackdrop(true);
    popup.setPopupDelegate(&closes);
    popup.setBounds(20, 30, 100, 60);

    popup.hide();
    EXPECT_EQ(closes.closed, 0) << "not attached: nothing to report";

    // show inserts the backdrop and then the pop-up above the sibling at index 0. The backdrop
    // spans the host, so a click anywhere outside the pop-up reaches it.
    popup.show();
    ASSERT_EQ(host.getNumChildComponents(), 3);
    EXPECT_EQ(host.getChildComponent(1), &popup.getBackdrop());
    EXPECT_EQ(host.getChildComponent(2), &popup);
    EXPECT_EQ(popup.getBackdrop().getBounds(), host.getLocalBounds());
    EXPECT_TRUE(popup.isVisible());

    // Shown again, it comes back on top of anything added since.
    juce::Component later;
    host.addAndMakeVisible(later);
    popup.show();
    EXPECT_EQ(host.getChildComponent(host.getNumChildComponents() - 1), &popup);

    // (250, 150) lies outside the pop-up's (20, 30, 100, 60) bounds. The click detaches both
    // pop-up and backdrop, and a later hide reports nothing more.
    click(popup.getBackdrop(), {250, 150});
    EXPECT_EQ(closes.closed, 1);
    EXPECT_EQ(popup.getParentComponent(), nullptr);
    EXPECT_EQ(popup.getBackdrop().getParentComponent(), nullptr);
    popup.hide();
    EXPECT_EQ(closes.closed, 1);

    // Without a host there is nowhere to show it.
    MBPopupView orphan;
    orphan.show();
    EXPECT_FALSE(orphan.isOpen());
}

TEST(WidgetPopupView, RendersItsFrameOrAPlainFill)
{
    MBPopupView popup;
    popup.setSize(40, 30);
    popup.setFillColour(juce::Colour(0xff202020));
    EXPECT_TRUE(near(snapshot(popup).getPixelAt(0, 0), juce::Colour(0xff202020))) << "no frame: filled";

    // A frame whose top-left corner is see-through keeps its corner clear.
    auto box = solidImage(48, 40, juce::Colours::white);
    box.clear({0, 0, 8, 8}, juce::Colour(0x00000000));
    // The frame is cut from the box image and supplies its own fillColour. Drawn at 40 × 30, the
    // see-through corner must stay at alpha 0 while the middle and far corner read white.
    const auto frame = Scale9Frame::cutInHalves(box);
    popup.setFrame(frame);
    popup.setFillColour(frame.fillColour);
    popup.resized(); // the background is rendered on layout, as show does
    const auto image = snapshot(popup);
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_TRUE(near(image.getPixelAt(20, 15), juce::Colours::white));
    EXPECT_TRUE(near(image.getPixelAt(39, 29), juce::Colours::white));
}

TEST(WidgetNotePopup, TheValueButtonShowsTheStepsOffImage)
{
    NotePopup p;
    auto& button = p.list.getParameterButton();
    auto& valueButton = button.getValueButton();
    // The six steps sit at values i/5: 0.6 is step 3 and 1.0 is step 5, and picking button 1 later
    // writes 0.2. The value button shows the step's off image drawn at 24 × 24.
    EXPECT_TRUE(button.syncFromDelegate(false));
    EXPECT_EQ(valueButton.getDefaultImage().getPixelAt(0, 0), NotePopup::offColour(3)) << "0.6 is step 3";
    EXPECT_EQ(valueButton.getButtonImageDrawSize(), juce::Point<float>(24.0f, 24.0f));

    p.delegate.values[29] = 1.0f;
    button.syncFromDelegate(false);
    EXPECT_EQ(valueButton.getDefaultImage().getPixelAt(0, 0), NotePopup::offColour(5)) << "the 1/16 note";
    // The pressed image follows the step too: step 5's mousedown image is blue 5 · 40 = 200.
    EXPECT_EQ(valueButton.getMouseDownImage().getPixelAt(0, 0), juce::Colour((juce::uint8)0, 0, 200));
    EXPECT_EQ(p.list.getStepOffImage(5).getPixelAt(0, 0), NotePopup::offColour(5));
    p.list.parameterStepChanged(&button, 9);
    EXPECT_EQ(valueButton.getDefaultImage().getPixelAt(0, 0), NotePopup::offColour(5))
        << "kept to the last step";

    // The radio group was read once at set-up.
    EXPECT_EQ(p.list.getContent().getSelectedIndex(), 3);
}

TEST(WidgetNotePopup, TheValueButtonOpensItAndPickingANoteLeavesItOpen)
{
    NotePopup p;
    auto& valueButton = p.list.getParameterButton().getValueButton();
    click(valueButton, {12, 12});
    ASSERT_TRUE(p.list.isOpen());
    EXPECT_EQ(p.list.getParentComponent(), &p.host);
    // Opening alone must not touch the parameter; only picking a note sends a gesture.
    EXPECT_TRUE(p.delegate.calls.empty());

    // Button 1 maps to 1/5 = 0.2, sent as one begin/changed/end gesture. The pop-up stays open
    // after the pick, and only the backdrop click closes it and reports a single close.
    click(p.list.getContent().getButton(1), {5, 5});
    EXPECT_EQ(p.delegate.callNames(), (std::vector<std::string>{"begin 29", "changed 29", "end 29"}));
    EXPECT_EQ(p.delegate.changedValues(), std::vector<float>{0.2f});
    EXPECT_TRUE(p.list.isOpen());

    click(p.list.getBackdrop(), {5, 5});
    EXPECT_FALSE(p.list.isOpen());
    EXPECT_EQ(p.closes.closed, 1);

    // A disabled pop-up list does not open.
    p.list.setEnabled(false);
    click(valueButton, {12, 12});
    EXPECT_FALSE(p.list.isOpen());
}

TEST(WidgetNotePopup, PlacementFromTheGridAndTheValueButton)
{
    struct Case
    {
        const char* label;
        bool vertical;
        int groups;
        juce::Point<int> button;
        bool arrowOnRight;
        juce::Rectangle<int> popup, group;
    };
    // With the arrow on the left, the pop-up starts one unit inside the button's right edge (76 +
    // 24 − 1 = 99) and 8 units above its top (113 − 8 = 105). With the arrow on the right, its
    // right edge lands one past the button's left edge (710 + 112 = 822). The group sits at (15,
    // 13) inside, 30 units narrower and 20 shorter than the pop-up (199 − 169, 69 − 49).
    const Case cases[] = {
        {"compact: one row of six", false, 1, {76, 113}, false, {99, 105, 199, 69}, {15, 13, 169, 49}},
        {"full: three columns, two rows", true, 3, {821, 58}, false, {844, 50, 112, 118}, {15, 13, 82, 98}},
        {"to the left of its button", true, 3, {821, 58}, true, {710, 50, 112, 118}, {15, 13, 82, 98}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        NotePopup p;
        auto& group = p.list.getContent();
        group.setVertical(c.vertical);
        group.setGridGroups(c.groups);
        p.list.setArrowOnRight(c.arrowOnRight);
        p.list.getParameterButton().setTopLeftPosition(c.button);
        placePopup(p.list);
        EXPECT_EQ(p.list.getBounds(), c.popup);
        EXPECT_EQ(group.getBounds(), c.group);
    }

    // A group without buttons gives an empty grid, not a negative one.
    ParvelPopupList empty;
    placePopup(empty);
    EXPECT_GE(empty.getContent().getWidth(), 0);
    EXPECT_GE(empty.getWidth(), 0);
}

TEST(WidgetNotePopup, ItsFrameCaptionsAndArrowAreItsOwn)
{
    NotePopup p;
    auto image = snapshot(p.list);
    // The snapshot is the compact pop-up at its placed size of 199 × 69.
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 199, 69));
    // The arrow at half size at (0, 7): its left half yellow, its right half magenta.
    EXPECT_TRUE(near(image.getPixelAt(1, 10), juce::Colours::yellow));
    EXPECT_TRUE(near(image.getPixelAt(6, 10), juce::Colours::magenta));
    EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0) << "the box's clear corner";
    EXPECT_TRUE(near(image.getPixelAt(100, 5), juce::Colours::white));
    // Captions below each note button, in the pop-up's own background.
    EXPECT_GT(countPixels(image, {15, 37, 24, 20}, [](juce::Colour c) { return c.getBrightness() < 0.5f; }),
              5);

    // The mirrored arrow on the right edge.
    p.list.setArrowOnRight(true);
    // Mirrored into the last 8 columns, yellow ends up outermost at x 197 and magenta inward at x
    // 192.
    image = snapshot(p.list);
    EXPECT_TRUE(near(image.getPixelAt(197, 10), juce::Colours::yellow));
    EXPECT_TRUE(near(image.getPixelAt(192, 10), juce::Colours::magenta));

    // Without the box image: a plain dark fill.
    NotePopup plain(false);
    // Without the box image no frame is set, so the list falls back to the same dark fill
    // 0xff202020 that a frameless pop-up view uses.
    EXPECT_FALSE(plain.list.hasFrame());
    EXPECT_TRUE(near(snapshot(plain.list).getPixelAt(100, 5), juce::Colour(0xff202020)));
}
