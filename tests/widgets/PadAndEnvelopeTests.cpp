/*
 * Drives the XY pad and the ADSR envelope editor with simulated pointer events and checks their
 * per-axis or per-segment gestures, the values they send, the values they read back from the
 * delegate, their geometry and their painting. Pad binds parameter 10 to the horizontal axis and 9
 * to the vertical, and Envelope binds attack, decay, sustain and release to 5 through 8. Each drag
 * opens one gesture per parameter it can move. Tests compare the delegate's recorded calls with
 * worked figures for pixels moved against the pad's extent or the envelope's 90-unit segments and
 * 96-unit height.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// A 200 × 100 pad on parameters 10 (across) and 9 (up), with 20-unit handles.
struct Pad
{
    Pad(float x, float y)
    {
        // The delegate holds the same values the pad is given, so a later sync finds nothing to
        // report.
        delegate.values = {{10, x}, {9, y}};
        parent.setSize(400, 400);
        pad.setDelegate(&delegate);
        pad.setParameterIndices(10, 9);
        pad.setParameterValue(10, x);
        pad.setParameterValue(9, y);
        // The 40-pixel images give 20-unit handles; the checks below show the blue one idle and
        // the red one while dragging.
        pad.setHandleImages(solidImage(40, 40, juce::Colours::red), solidImage(40, 40, juce::Colours::blue));
        pad.setBounds(0, 0, 200, 100);
        parent.addAndMakeVisible(pad);
    }
    RecordingDelegate delegate;
    juce::Component parent;
    ParvelXYPad pad;
};

// A 334 × 142 envelope (a 300 × 96 box, 90 units per segment) on parameters 5 to 8.
struct Envelope
{
    explicit Envelope(float a, float d, float s, float r)
    {
        // The envelope takes its values from the delegate, so only the delegate's map is filled.
        delegate.values = {{5, a}, {6, d}, {7, s}, {8, r}};
        envelope.setDelegate(&delegate);
        envelope.setParameterIndices(5, 6, 7, 8);
        envelope.setSize(334, 142);
    }
    RecordingDelegate delegate;
    ParvelADSR envelope;
};
} // namespace

TEST(WidgetXYPadDrag, MovesBothValuesByTheirOwnExtentInOneGesturePerAxis)
{
    struct Case
    {
        const char* label;
        juce::Point<float> to;
        bool fine;
        float x, y;
    };
    // Each axis moves pixels / its own extent: 100 / 200 = 0.5 across (0.2 → 0.7), 25 / 100 = 0.25
    // up (0.5 → 0.75); fine takes a tenth, 0.05. Unlike knobs there is no 60-unit floor, and
    // values clamp at 0 and 1.
    const Case cases[] = {
        {"100 px right on 200 units", {150, 50}, false, 0.7f, 0.5f},
        {"with the fine modifier", {150, 50}, true, 0.25f, 0.5f},
        {"25 px up on 100 units", {50, 25}, false, 0.2f, 0.75f},
        {"no 60-unit minimum, clamped", {450, -150}, false, 1.0f, 1.0f},
        {"down and left past the corner", {-300, 200}, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Pad p(0.2f, 0.5f);
        drag(p.pad, {50, 50}, {c.to}, c.fine ? fine : juce::ModifierKeys());
        // A single drag step sends a change on both axes, even when one of them did not move.
        EXPECT_EQ(p.delegate.callNames(), (std::vector<std::string>{"begin 10", "begin 9", "changed 10",
                                                                    "changed 9", "end 10", "end 9"}));
        EXPECT_NEAR(p.pad.getXValue(), c.x, 1e-6f);
        EXPECT_NEAR(p.pad.getYValue(), c.y, 1e-6f);
        EXPECT_NEAR(p.delegate.changedValues()[0], c.x, 1e-6f);
        EXPECT_NEAR(p.delegate.changedValues()[1], c.y, 1e-6f);
        EXPECT_FALSE(p.pad.isDragging());
    }
}

TEST(WidgetXYPadPointer, EnterAndExitPerAxisAndADisabledAncestorBlocksTheRest)
{
    Pad p(0.5f, 0.5f);
    juce::Component grandparent;
    grandparent.addAndMakeVisible(p.parent);
    grandparent.setEnabled(false);
    enter(p.pad);
    drag(p.pad, {50, 50}, {{150, 0}});
    wheel(p.pad, 1.0f);
    doubleClick(p.pad, {5, 5});
    leave(p.pad);
    // Both axes report entering and exiting, while the drag, wheel and double click send nothing.
    EXPECT_EQ(p.delegate.callNames(),
              (std::vector<std::string>{"entered 10", "entered 9", "exited 10", "exited 9"}));
    EXPECT_FLOAT_EQ(p.pad.getXValue(), 0.5f);

    // Disabled during a drag, the pad still closes the gestures its press opened.
    grandparent.setEnabled(true);
    p.delegate.clear();
    press(p.pad, {50, 50});
    grandparent.setEnabled(false);
    dragTo(p.pad, {60, 50});
    release(p.pad, {60, 50});
    // The move while disabled sends no change, but the release still closes both gestures.
    EXPECT_EQ(p.delegate.callNames(), (std::vector<std::string>{"begin 10", "begin 9", "end 10", "end 9"}));
    EXPECT_FALSE(p.pad.isDragging());

    // Without a delegate a drag still moves the handle.
    ParvelXYPad lone;
    lone.setSize(100, 100);
    enter(lone);
    drag(lone, {50, 50}, {{60, 40}});
    EXPECT_NEAR(lone.getXValue(), 0.1f, 1e-6f);
    // The values start at 0, and a 10 px move on the 100-unit pad adds 0.1 on each axis, upward
    // for y.
    EXPECT_NEAR(lone.getYValue(), 0.1f, 1e-6f);
    // A pad without area has no distance to move across.
    lone.setSize(0, 0);
    // With no width or height there is no extent to divide by, so the drag leaves the values
    // unchanged.
    drag(lone, {0, 0}, {{10, -10}});
    EXPECT_NEAR(lone.getXValue(), 0.1f, 1e-6f);
}

TEST(WidgetXYPadValues, EachAxisAnswersForItsOwnIndex)
{
    Pad p(0.2f, 0.6f);
    EXPECT_FLOAT_EQ(p.pad.getParameterValue(10), 0.2f);
    EXPECT_FLOAT_EQ(p.pad.getParameterValue(9), 0.6f);
    EXPECT_EQ(p.pad.getParameterIndex(), ParameterIndex::several);

    p.delegate.values[9] = 0.9f;
    // With true the sync reports only the axis whose value changed; a second sync finds nothing
    // new.
    EXPECT_TRUE(p.pad.syncFromDelegate(true));
    EXPECT_EQ(p.delegate.callNames(), std::vector<std::string>{"changed 9"});
    EXPECT_FALSE(p.pad.syncFromDelegate(true));
    EXPECT_FLOAT_EQ(p.pad.getYValue(), 0.9f);

    // Index 3 is neither axis, so it is ignored.
    p.pad.setParameterValue(3, 0.1f);
    EXPECT_FLOAT_EQ(p.pad.getXValue(), 0.2f) << "other indices change nothing";
}

TEST(WidgetXYPadPainting, TheHandleKeepsEightUnitsFromTheEdgesAndTheCrosshairMeetsAtItsCentre)
{
    Pad p(0.0f, 1.0f);
    EXPECT_EQ(p.pad.getHandleSize(), juce::Point<float>(20.0f, 20.0f));
    // An 8-unit margin leaves x from 8 to 200 − 8 − 20 = 172 and y from 8 to 72; y = 1 is the top.
    EXPECT_EQ(p.pad.getHandlePosition(), juce::Point<float>(8.0f, 8.0f));
    EXPECT_EQ(countColour(snapshot(p.pad), juce::Colours::blue, {8, 8, 20, 20}), 400);
    p.pad.setParameterValue(10, 1.0f);
    p.pad.setParameterValue(9, 0.0f);
    EXPECT_EQ(p.pad.getHandlePosition(), juce::Point<float>(172.0f, 72.0f));
    press(p.pad, {50, 50});
    EXPECT_EQ(countColour(snapshot(p.pad), juce::Colours::red, {172, 72, 20, 20}), 400)
        << "active while dragged";
    release(p.pad, {50, 50});

    // A handle twice as wide as it is high: the crosshair still crosses at its centre (45 + 5).
    ParvelXYPad wide;
    wide.setHandleImages(solidImage(40, 20, juce::Colour(0x00000000)), {});
    wide.setSize(100, 100);
    wide.setParameterIndices(0, 1);
    wide.setParameterValue(0, 0.5f);
    wide.setParameterValue(1, 0.5f);
    // 40 = 8 + 0.5 × (100 − 16 − 20) and 45 = 8 + 0.5 × (100 − 16 − 10) for the 20 × 10 handle.
    ASSERT_EQ(wide.getHandlePosition(), juce::Point<float>(40.0f, 45.0f));
    const auto image = snapshot(wide);
    // The crosshair's rows near y 50 carry ink and those a few units below do not; the same holds
    // across x 50 for the vertical line.
    EXPECT_GT(countOpaque(image, {10, 49, 25, 2}), 0);
    EXPECT_EQ(countOpaque(image, {10, 53, 25, 4}), 0);
    EXPECT_GT(countOpaque(image, {49, 10, 2, 25}), 0);
}

TEST(WidgetXYPadDecoration, ThePlateAndBothCaptionsGoIntoTheCanvas)
{
    // The setup reads the panel plate image from this archive, by name.
    TestArchive archive({{"scale9_panel.png", solidImage(30, 30, juce::Colours::white)}});
    RecordingDelegate delegate;
    delegate.values = {{10, 0.25f}, {9, 0.75f}};
    juce::Component owner, page;
    owner.setSize(300, 200);
    page.setBounds(10, 10, 280, 180);
    ParvelXYPad pad;
    WidgetSetUp::xyPadSetUp(pad, 10, 9, &delegate, *archive, "PWM", "MORPH");
    EXPECT_FLOAT_EQ(pad.getXValue(), 0.25f);
    EXPECT_FLOAT_EQ(pad.getYValue(), 0.75f);
    pad.setBounds(20, 20, 200, 120);
    owner.addAndMakeVisible(page);
    page.addAndMakeVisible(pad);

    MBBackground background;
    background.setFillColour(juce::Colours::black);
    // The canvas has two pixels per unit: the pad at (30, 30) in owner units, 20 inside a page at
    // 10, lands at canvas (60, 60), 400 × 240 pixels.
    const auto canvas = background.render(owner, 300.0f, 200.0f);
    // The plate at the pad's place in the canvas, (60, 60) to (460, 300), with its captions on it.
    EXPECT_TRUE(near(canvas.getPixelAt(62, 62), juce::Colours::white));
    EXPECT_TRUE(near(canvas.getPixelAt(458, 298), juce::Colours::white));
    EXPECT_TRUE(near(canvas.getPixelAt(56, 56), juce::Colours::black));
    const auto ink = [](juce::Colour c) { return c.getBrightness() < 0.6f; };
    EXPECT_GT(countPixels(canvas, {200, 240, 120, 45}, ink), 20) << "x caption, bottom centre";
    EXPECT_GT(countPixels(canvas, {65, 120, 40, 120}, ink), 20) << "y caption, upright on the left";
    // The plate's middle carries no caption ink.
    EXPECT_EQ(countPixels(canvas, {120, 80, 60, 60}, ink), 0);
    EXPECT_EQ(countColour(snapshot(pad), juce::Colours::white), 0) << "the pad does not paint its plate";
}

TEST(WidgetEnvelopeGeometry, SegmentsShareTheWidthAndSustainSetsTheLevel)
{
    Envelope e(1.0f, 1.0f, 0.5f, 1.0f);
    auto g = e.envelope.getGeometry(e.envelope.readValues());
    // Attack, decay and release each get 0.3 of the 300-unit width at value 1 (90 units) and the
    // plateau 0.1 (30 units).
    EXPECT_FLOAT_EQ(g.a + g.d + g.r, 0.9f * g.width);
    EXPECT_FLOAT_EQ(g.s, 0.1f * g.width);
    // The box has 17-unit margins: it starts at x 17 and y 142 − 17 = 125, and its top is 125 − 96
    // = 29.
    EXPECT_EQ(g.start, juce::Point<float>(17.0f, 125.0f));
    EXPECT_EQ(g.peak, juce::Point<float>(107.0f, 29.0f));
    // Sustain 0.5 sets the level at 125 − 48 = 77.
    EXPECT_EQ(g.decayEnd, juce::Point<float>(197.0f, 77.0f));
    EXPECT_EQ(g.releaseStart, juce::Point<float>(227.0f, 77.0f));
    EXPECT_EQ(g.end, juce::Point<float>(317.0f, 125.0f));

    e.delegate.values[7] = 0.0f;
    g = e.envelope.getGeometry(e.envelope.readValues());
    // Sustain 0 drops the plateau to the bottom of the box.
    EXPECT_FLOAT_EQ(g.decayEnd.y, 142.0f - 17.0f);
    EXPECT_FLOAT_EQ(g.releaseStart.y, 142.0f - 17.0f);
}

TEST(WidgetEnvelopePress, ZonesPickThePointByPositionAcross)
{
    struct Case
    {
        float a, d, s, r, x;
        int target;
        bool sustain;
        std::vector<std::string> begins;
    };
    // At 0.5 each: attack 29.5..84.5, decay 84.5..140, release 239..304.5, plateau 117..262.
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 10, 0, false, {}},
        {0.5f, 0.5f, 0.5f, 0.5f, 30, 1, false, {"begin 5"}},
        {0.5f, 0.5f, 0.5f, 0.5f, 85, 2, false, {"begin 6"}},
        {0.5f, 0.5f, 0.5f, 0.5f, 120, 2, true, {"begin 6", "begin 7"}},
        {0.5f, 0.5f, 0.5f, 0.5f, 200, 0, true, {"begin 7"}},
        {0.5f, 0.5f, 0.5f, 0.5f, 240, 3, true, {"begin 8", "begin 7"}},
        {0.5f, 0.5f, 0.5f, 0.5f, 290, 3, false, {"begin 8"}},
        {0.5f, 0.5f, 0.5f, 0.5f, 305, 0, false, {}},
        // All at 0: the attack zone is 7..17 and the plateau spans the whole width.
        {0.0f, 0.0f, 0.0f, 0.0f, 12, 1, false, {"begin 5"}},
        {0.0f, 0.0f, 0.0f, 0.0f, 17, 0, false, {}},
        {0.0f, 0.0f, 0.0f, 0.0f, 320, 3, false, {"begin 8"}},
        // All at 1: the plateau is 30 units, grabbed only in its middle 10.
        {1.0f, 1.0f, 1.0f, 1.0f, 150, 1, false, {"begin 5"}},
        {1.0f, 1.0f, 1.0f, 1.0f, 212, 0, true, {"begin 7"}},
        {1.0f, 1.0f, 1.0f, 1.0f, 225, 3, false, {"begin 8"}},
    };
    for (const auto& c : cases)
    {
        Envelope e(c.a, c.d, c.s, c.r);
        press(e.envelope, {c.x, 60});
        EXPECT_EQ(e.envelope.getHorizontalTarget(), c.target) << "x " << c.x << " at " << c.a;
        EXPECT_EQ(e.envelope.isSustainDrag(), c.sustain) << "x " << c.x << " at " << c.a;
        EXPECT_EQ(e.delegate.callNames(), c.begins) << "x " << c.x << " at " << c.a;
        e.delegate.clear();
        release(e.envelope, {c.x, 60});
        auto ends = c.begins;
        for (auto& name : ends)
            name.replace(0, 5, "end");
        EXPECT_EQ(e.delegate.callNames(), ends);
        // The release clears both the target and the sustain flag.
        EXPECT_EQ(e.envelope.getHorizontalTarget(), 0);
        EXPECT_FALSE(e.envelope.isSustainDrag());
    }
}

TEST(WidgetEnvelopeDrag, EachPointMovesItsParametersClampedAtTheEndsOfTheRange)
{
    struct Case
    {
        const char* label;
        float start;
        float pressX;
        juce::Point<float> by;
        bool fine;
        std::vector<std::string> calls;
        std::vector<float> sent;
    };
    // Segments span 90 units and the level 96: 9.6 px down takes sustain 0.5 → 0.4, 9 px right
    // takes decay 0.5 → 0.6 and 9.6 up sustain to 0.6, 18 right takes attack to 0.7. The release
    // runs toward a fixed right end, so 9 right shortens it to 0.4; fine, 90 px gives the same
    // tenth. Sustain changes from a point drag arrive within that point's gesture.
    const Case cases[] = {
        {"plateau: sustain only, down lowers it",
         0.5f,
         200,
         {10, 9.6f},
         false,
         {"begin 7", "changed 7", "end 7"},
         {0.4f}},
        {"decay point: decay across, sustain too",
         0.5f,
         100,
         {9, -9.6f},
         false,
         {"begin 6", "changed 6", "changed 7", "end 6"},
         {0.6f, 0.6f}},
        {"release point: right shortens the release",
         0.5f,
         290,
         {9, 0},
         false,
         {"begin 8", "changed 8", "changed 7", "end 8"},
         {0.4f, 0.5f}},
        {"release point, fine",
         0.5f,
         290,
         {90, 0},
         true,
         {"begin 8", "changed 8", "changed 7", "end 8"},
         {0.4f, 0.5f}},
        {"attack point: across only", 0.5f, 60, {18, 30}, false, {"begin 5", "changed 5", "end 5"}, {0.7f}},
        {"attack at 1 dragged right stays 1",
         1.0f,
         100,
         {40, 0},
         false,
         {"begin 5", "changed 5", "end 5"},
         {1.0f}},
        {"attack at 0 dragged left stays 0",
         0.0f,
         12,
         {-40, 0},
         false,
         {"begin 5", "changed 5", "end 5"},
         {0.0f}},
        {"sustain at 0 dragged down stays 0",
         0.0f,
         150,
         {0, 50},
         false,
         {"begin 7", "changed 7", "end 7"},
         {0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Envelope e(c.start, c.start, c.start, c.start);
        const juce::Point<float> from{c.pressX, 60.0f};
        drag(e.envelope, from, {from + c.by}, c.fine ? fine : juce::ModifierKeys());
        EXPECT_EQ(e.delegate.callNames(), c.calls);
        const auto sent = e.delegate.changedValues();
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_NEAR(sent[i], c.sent[i], 1e-5f);
    }
}

TEST(WidgetEnvelopeValues, ReadFromTheDelegateAndRepaintedOnlyOnChange)
{
    Envelope e(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(e.envelope.getParameterValue(7), 0.3f);
    EXPECT_EQ(e.envelope.getParameterIndex(), ParameterIndex::several);
    // The first sync after construction reports a change; syncing again with unchanged values
    // returns false, and neither sends delegate calls.
    EXPECT_TRUE(e.envelope.syncFromDelegate(false));
    EXPECT_FALSE(e.envelope.syncFromDelegate(true));
    e.delegate.values[8] = 0.5f;
    EXPECT_TRUE(e.envelope.syncFromDelegate(false));
    EXPECT_TRUE(e.delegate.calls.empty());

    // Nonsense from the delegate is kept in range: nothing drawn or reported is not a number.
    for (int i = 5; i <= 8; ++i)
        e.delegate.values[i] = std::nanf("");
    snapshot(e.envelope);
    drag(e.envelope, {100, 60}, {{120, 50}});
    for (float v : e.delegate.changedValues())
        EXPECT_FALSE(std::isnan(v));
    ParvelADSR lone;
    lone.setSize(20, 20); // narrower than its margins
    drag(lone, {5, 5}, {{15, 15}});
    snapshot(lone);
    // On the envelope narrower than its margins the drag leaves attack at 0.
    EXPECT_FLOAT_EQ(lone.getParameterValue(5), 0.0f);
}

TEST(WidgetEnvelopePainting, TheLineTheDraggedSegmentAndTheHandles)
{
    Envelope e(0.5f, 0.5f, 0.5f, 0.5f);
    e.envelope.setHandleImages(solidImage(28, 28, juce::Colours::blue),
                               solidImage(28, 28, juce::Colours::red));
    // The plateau runs from the decay end at x 107 to the release start at 272, on y 77; this
    // strip lies in its middle.
    const auto plateau = juce::Rectangle<int>(150, 76, 60, 2);
    const juce::Colour line(0xff4c4e51);
    // The dragged segment's lighter grey lies over the line, so its edges blend with it.
    const auto lighter = [](juce::Colour c) { return c.getAlpha() > 64 && c.getBrightness() > 0.45f; };

    auto image = snapshot(e.envelope);
    // countInk counts pixels close to the line colour; the idle plateau has over 30 of them.
    EXPECT_GT(countInk(image, line, plateau), 30);
    EXPECT_EQ(countPixels(image, plateau, lighter), 0);
    // Handles: 14 units centred on the peak (62, 29), the decay end (107, 77), the release start (272, 77).
    for (auto centre : {juce::Point<int>(62, 29), {107, 77}, {272, 77}})
        EXPECT_EQ(countColour(image, juce::Colours::blue, juce::Rectangle<int>(14, 14).withCentre(centre)),
                  196);

    press(e.envelope, {200, 60}); // the plateau
    image = snapshot(e.envelope);
    // Pressing the plateau lights that segment, but none of the point handles.
    EXPECT_GT(countPixels(image, plateau, lighter), 30);
    EXPECT_EQ(countColour(image, juce::Colours::red), 0) << "no point is dragged";
    release(e.envelope, {200, 60});

    press(e.envelope, {40, 60}); // the attack point
    image = snapshot(e.envelope);
    // Pressing the attack point turns its handle red and leaves the plateau unlit.
    EXPECT_EQ(countColour(image, juce::Colours::red, juce::Rectangle<int>(14, 14).withCentre({62, 29})), 196);
    EXPECT_EQ(countPixels(image, plateau, lighter), 0);
}
