/*
 * Covers the knob and fader family: relative drags, wheel steps, double-click resets, enablement
 * through ancestors, knob angle and tempo mapping, and how knobs, resizeable knobs and faders
 * paint, including decoration drawn into the owner's background canvas. Factories return the
 * shared MBParameterComponent base, so one table of cases can run over knobs, vertical faders and
 * horizontal faders alike. Bound sets a control up on parameter 12 with a RecordingDelegate and a
 * parent that can be disabled, and each test compares the delegate's calls and values with traced
 * numbers.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// The parameter every bound control uses; the delegate logs it, as in "begin 12".
constexpr int boundIndex = 12;

// The size is used for both width and height, giving a square knob.
std::unique_ptr<MBParameterComponent> knob(int size)
{
    auto k = std::make_unique<ParvelKnob>();
    k->setSize(size, size);
    return k;
}

// A vertical fader of fixed width 32; only its height varies.
std::unique_ptr<MBParameterComponent> fader(int height)
{
    auto s = std::make_unique<ParvelSlider>();
    s->setSize(32, height);
    return s;
}

std::unique_ptr<MBParameterComponent> horizontalFader(int width)
{
    auto s = std::make_unique<ParvelSlider>();
    s->setHorizontal(true);
    s->setSize(width, 32);
    return s;
}

struct Bound
{
    // The delegate is attached before setValue, so the drag tests can expect only the calls their
    // gesture causes. The 400 × 400 parent gives the control an ancestor to disable and room for
    // drags past its edges.
    Bound(std::unique_ptr<MBParameterComponent> c, float start)
        : control(std::move(c))
    {
        control->setParameterIndex(boundIndex);
        control->setDelegate(&delegate);
        control->setValue(start);
        parent.setSize(400, 400);
        parent.addAndMakeVisible(*control);
    }
    // Declared before control, so it is destroyed after the control that points to it.
    RecordingDelegate delegate;
    juce::Component parent;
    std::unique_ptr<MBParameterComponent> control;
};
} // namespace

TEST(WidgetKnobAndFaderDrag, RelativeVerticalDragsBySizeWithAMinimumOfSixtyUnits)
{
    struct Case
    {
        const char* label;
        std::unique_ptr<MBParameterComponent> (*make)(int);
        int size;
        float start;
        juce::Point<float> from;
        std::vector<juce::Point<float>> steps;
        bool fine;
        float expected;
    };
    // Traced rule: a knob moves pixels / max(size, 60) × 0.45, so 100 px up on 60 gives 0.75 (0.1
    // → 0.85), and on 120 gives 0.375. A fader moves pixels / max(size, 60): 30 px on 60 or 40
    // gives 0.5. The fine modifier takes a tenth: 0.075 on the knob, 60 / 120 × 0.1 = 0.05 on the
    // fader. The horizontal fader has 50 / 200 = 0.25.
    const Case cases[] = {
        {"60-unit knob, 100 px up", knob, 60, 0.1f, {30, 150}, {{30, 50}}, false, 0.85f},
        {"with the fine modifier", knob, 60, 0.1f, {30, 150}, {{30, 50}}, true, 0.175f},
        {"two steps add up", knob, 60, 0.1f, {30, 150}, {{30, 100}, {30, 50}}, false, 0.85f},
        {"sideways does nothing", knob, 60, 0.1f, {30, 150}, {{130, 150}}, false, 0.1f},
        {"a 30-unit knob divides by 60", knob, 30, 0.0f, {15, 150}, {{15, 50}}, false, 0.75f},
        {"a 120-unit knob halves the change", knob, 120, 0.0f, {15, 150}, {{15, 50}}, false, 0.375f},
        {"down lowers, clamped at 0", knob, 60, 0.5f, {30, 50}, {{30, 150}}, false, 0.0f},
        {"up past the top is clamped at 1", knob, 60, 0.9f, {30, 300}, {{30, 0}}, false, 1.0f},
        {"60-unit fader, 30 px up", fader, 60, 0.25f, {16, 40}, {{16, 10}}, false, 0.75f},
        {"120-unit fader, fine", fader, 120, 0.5f, {16, 100}, {{16, 40}}, true, 0.55f},
        {"40-unit fader divides by 60", fader, 40, 0.0f, {16, 40}, {{16, 10}}, false, 0.5f},
        {"horizontal fader, 50 px right", horizontalFader, 200, 0.5f, {10, 16}, {{60, 16}}, false, 0.75f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bound b(c.make(c.size), c.start);
        drag(*b.control, c.from, c.steps, c.fine ? fine : juce::ModifierKeys());

        // Each drag step sends one change, all inside a single begin and end.
        std::vector<std::string> expectedCalls{"begin 12"};
        for (size_t i = 0; i < c.steps.size(); ++i)
            expectedCalls.push_back("changed 12");
        expectedCalls.push_back("end 12");
        EXPECT_EQ(b.delegate.callNames(), expectedCalls);
        EXPECT_NEAR(b.control->getValue(), c.expected, 1e-5f);
        EXPECT_NEAR(b.delegate.changedValues().back(), c.expected, 1e-5f);
    }
}

TEST(WidgetKnobAndFaderWheel, StepsWithoutGesturesClampedToTheRange)
{
    struct Case
    {
        std::unique_ptr<MBParameterComponent> (*make)(int);
        float start, delta;
        bool fine;
        float expected;
    };
    // A wheel step changes the value by delta × 0.2, or a tenth of that with the fine modifier:
    // 0.5 + 0.5 × 0.2 = 0.6, 0.5 + 1 × 0.02 = 0.52, 0.5 − 0.25 × 0.2 = 0.45; ends clamp to 0 and
    // 1.
    const Case cases[] = {
        {knob, 0.9f, 1.0f, false, 1.0f},     {knob, 0.5f, 0.5f, false, 0.6f},
        {knob, 0.5f, 1.0f, true, 0.52f},     {fader, 0.1f, -1.0f, false, 0.0f},
        {fader, 0.5f, -0.25f, false, 0.45f},
    };
    for (const auto& c : cases)
    {
        Bound b(c.make(60), c.start);
        wheel(*b.control, c.delta, c.fine ? fine : juce::ModifierKeys());
        // A wheel step sends a lone change with no begin or end around it.
        EXPECT_EQ(b.delegate.callNames(), std::vector<std::string>{"changed 12"});
        EXPECT_NEAR(b.control->getValue(), c.expected, 1e-6f) << c.start << " + " << c.delta;
    }
}

TEST(WidgetKnobAndFaderDoubleClick, ResetsToTheDefaultInsideOneGesture)
{
    for (auto make : {knob, fader})
    {
        Bound b(make(60), 0.9f);
        b.delegate.defaults[boundIndex] = 0.25f;
        doubleClick(*b.control, {10, 10});
        // The double click's first press and release open and close an empty gesture; the second
        // delivers the reset in its own begin, changed, end.
        EXPECT_EQ(b.delegate.callNames(),
                  (std::vector<std::string>{"begin 12", "end 12", "begin 12", "changed 12", "end 12"}));
        EXPECT_EQ(b.delegate.changedValues(), std::vector<float>{0.25f});
        EXPECT_FLOAT_EQ(b.control->getValue(), 0.25f);

        // Delivered on its own, the reset brackets itself.
        b.delegate.clear();
        b.delegate.defaults[boundIndex] = 0.75f;
        // Calling mouseDoubleClick directly, with no press before it, still gives a complete
        // bracket.
        b.control->mouseDoubleClick(mouseEvent(*b.control, {10, 10}, {}, 2));
        EXPECT_EQ(b.delegate.callNames(), (std::vector<std::string>{"begin 12", "changed 12", "end 12"}));
        EXPECT_FLOAT_EQ(b.control->getValue(), 0.75f);
    }
}

TEST(WidgetKnobAndFaderEnablement, ADisabledAncestorBlocksEverythingButEnterAndExit)
{
    for (auto make : {knob, fader, horizontalFader})
    {
        Bound b(make(60), 0.4f);
        juce::Component grandparent;
        grandparent.addAndMakeVisible(b.parent);
        grandparent.setEnabled(false);

        enter(*b.control);
        drag(*b.control, {10, 50}, {{10, 0}});
        doubleClick(*b.control, {10, 10});
        wheel(*b.control, 1.0f);
        leave(*b.control);
        // A disabled grandparent blocks drags, double clicks and wheel steps, but entering and
        // leaving are still reported.
        EXPECT_EQ(b.delegate.callNames(), (std::vector<std::string>{"entered 12", "exited 12"}));
        EXPECT_FLOAT_EQ(b.control->getValue(), 0.4f);
    }
}

TEST(WidgetKnobAndFaderEnablement, AControlDisabledDuringADragStillEndsItsGesture)
{
    Bound b(knob(60), 0.4f);
    press(*b.control, {10, 50});
    // 6 px up: the one change sent before the control is disabled.
    dragTo(*b.control, {10, 44});
    b.parent.setEnabled(false);
    // Moves after disabling send no further changes, yet the release still closes the gesture its
    // press opened.
    dragTo(*b.control, {10, 0});
    release(*b.control, {10, 0});
    EXPECT_EQ(b.delegate.callNames(), (std::vector<std::string>{"begin 12", "changed 12", "end 12"}));
    // A release with no press before it ends nothing.
    b.delegate.clear();
    b.parent.setEnabled(true);
    release(*b.control, {10, 0});
    EXPECT_TRUE(b.delegate.calls.empty());
}

TEST(WidgetKnobAndFaderWithoutDelegate, DragsAndWheelStillMoveTheValue)
{
    for (auto make : {knob, fader})
    {
        auto control = make(60);
        control->setValue(0.5f);
        enter(*control);
        drag(*control, {10, 40}, {{10, 10}});
        EXPECT_GT(control->getValue(), 0.5f);
        const float afterDrag = control->getValue();
        wheel(*control, -1.0f);
        // The wheel's -1 step lowers the value by 0.2, as in the wheel cases.
        EXPECT_NEAR(control->getValue(), afterDrag - 0.2f, 1e-6f);
        doubleClick(*control, {10, 10});
        EXPECT_NEAR(control->getValue(), afterDrag - 0.2f, 1e-6f) << "no default to reset to";
        leave(*control);
    }
}

TEST(WidgetKnobGeometry, AngleAndTempoFollowTheValue)
{
    ParvelKnob k;
    // 2.3561945 is 3π/4 radians, 135 degrees: value 0 points down left, 0.5 straight up and 1 down
    // right.
    EXPECT_FLOAT_EQ(k.valueToAngle(0.0f), -2.3561945f);
    EXPECT_FLOAT_EQ(k.valueToAngle(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(k.valueToAngle(1.0f), 2.3561945f);
    EXPECT_FLOAT_EQ(k.getRotationSettings().halfRange, 2.3561945f);
    EXPECT_FLOAT_EQ(k.getRotationSettings().sensitivity, 0.45f);

    // The pairs fit tempo = 60 + 180 × value, for example 0.25 → 60 + 45 = 105.
    for (auto [v, tempo] : {std::pair{0.0f, 60}, {0.5f, 150}, {1.0f, 240}, {0.25f, 105}})
        EXPECT_EQ(DelayKnob::tempoForValue(v), tempo) << v;
}

TEST(WidgetKnobPainting, WithoutAFrontImageTheFallbackDotMarksTheValue)
{
    MBImageKnob k;
    k.setSize(40, 40);
    const juce::Colour dot(0xfff0f0f0);
    struct Case
    {
        float value;
        juce::Rectangle<int> dotArea;
    };
    // At 0.5 the dot is at the top; at 0 lower left; at 1 lower right.
    for (const auto& c : {Case{0.5f, {17, 2, 6, 6}}, Case{0.0f, {3, 24, 8, 8}}, Case{1.0f, {29, 24, 8, 8}}})
    {
        k.setValue(c.value);
        const auto image = snapshot(k);
        EXPECT_GE(countColour(image, dot, c.dotArea, 8), 6) << c.value;
        EXPECT_LE(countColour(image, dot), 30) << c.value;
        EXPECT_TRUE(near(image.getPixelAt(20, 20), juce::Colour(0xa0222222))) << "the body";
    }
}

TEST(WidgetKnobPainting, TheFrontImageTurnsWithTheValue)
{
    // A 40-pixel front with a red mark at twelve o'clock, on a 20-unit knob.
    auto front = solidImage(40, 40, juce::Colour(0x00000000));
    front.clear({17, 0, 6, 6}, juce::Colours::red);
    ParvelKnob k;
    k.setFrontImage(front);
    k.setSizeIndex(ParvelKnob::small);
    k.setPosition(0, 0);
    // At the small size the 40-pixel front yields a 20-unit knob.
    ASSERT_EQ(k.getBounds(), juce::Rectangle<int>(0, 0, 20, 20));

    const auto redIn = [&](juce::Rectangle<int> area)
    {
        return countPixels(snapshot(k), area,
                           [](juce::Colour c) { return c.getRed() > 200 && c.getAlpha() > 200; });
    };
    k.setValue(0.5f);
    // At 0.5 the mark stays at the top centre of the 20-unit knob.
    EXPECT_GT(redIn({8, 0, 4, 3}), 0);
    k.setValue(1.0f); // 135 degrees clockwise: lower right
    EXPECT_GT(redIn({14, 14, 6, 6}), 0);
    // Turned to 1, no red is left in the top half.
    EXPECT_EQ(redIn({0, 0, 20, 10}), 0);
    k.setValue(0.0f); // lower left
    EXPECT_GT(redIn({0, 14, 6, 6}), 0);
}

TEST(WidgetKnobPainting, AnExtraSmallKnobIsAlwaysDrawnAsVectors)
{
    ParvelKnob k;
    k.setFrontImage(solidImage(64, 64, juce::Colours::red));
    k.setSizeIndex(ParvelKnob::extraSmall);
    k.setPosition(0, 0);
    // The 64-pixel front halves to 32 units, yet none of its red is drawn at this size.
    ASSERT_EQ(k.getBounds(), juce::Rectangle<int>(0, 0, 32, 32)) << "sized by the image it never shows";
    k.setValue(0.5f);

    const auto image = snapshot(k);
    EXPECT_EQ(countPixels(image, image.getBounds(),
                          [](juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 50; }),
              0);
    const juce::Colour ink(0xff4a4a4a), cap(0xfffafafa);
    EXPECT_TRUE(near(image.getPixelAt(16, 16), cap));
    EXPECT_GT(countColour(image, ink, {14, 1, 5, 4}, 20), 0) << "the pointer dot at the top";
    // The ring's gap is centred on the pointer: ink at the bottom of the ring, none on the ring
    // just beside the dot.
    const auto dark = [](juce::Colour c) { return c.getBrightness() < 0.8f; };
    // Below the cap, at the bottom of the ring, there is ink, while the ring beside the top dot
    // stays light: the gap faces the pointer.
    EXPECT_GT(countPixels(image, {15, 28, 3, 3}, dark), 0);
    EXPECT_EQ(countPixels(image, {18, 1, 1, 3}, dark), 0);
}

TEST(WidgetKnobPainting, DecorationIsInTheOwnersCanvasNotInTheKnobsOwnPaint)
{
    juce::Component owner;
    owner.setSize(100, 100);
    ParvelKnob k;
    k.setFrontImage(solidImage(40, 40, juce::Colours::white));
    k.setBackgroundImage(solidImage(60, 60, juce::Colours::green));
    k.setPosition(30, 30);
    owner.addAndMakeVisible(k);

    MBBackground background;
    background.setFillColour(juce::Colour(0x00000000));
    // Here the canvas has two pixels per unit: the knob's 20 units at (30, 30) cover canvas pixels
    // 60 to 100.
    const auto canvas = background.render(owner, 100.0f, 100.0f);
    // The 60-pixel marks image centred on the knob's 40 canvas pixels at (60, 60).
    EXPECT_EQ(countColour(canvas, juce::Colours::green, {50, 50, 60, 60}), 3600);
    // The knob's own paint holds none of the green background image; that goes only into the
    // canvas.
    EXPECT_EQ(countColour(snapshot(k), juce::Colours::green), 0);
}

TEST(WidgetResizeableKnob, SelectingASizeTakesThatSetsFrontAndMarksPiece)
{
    ResizeableParvelKnob k;
    const juce::Colour marks[] = {juce::Colours::red,   juce::Colours::orange, juce::Colours::yellow,
                                  juce::Colours::green, juce::Colours::blue,   juce::Colours::purple};
    for (int size = 0; size < 4; ++size)
    {
        KnobImageSet set;
        // Fronts of 32, 64, 96 and 128 pixels give knobs of 16, 32, 48 and 64 units, as the bounds
        // check below expects.
        set.front = solidImage(32 + 32 * size, 32 + 32 * size, juce::Colours::white);
        juce::Image* pieces[] = {&set.marksGrid, &set.rangeTopGrid, &set.rangeTop,
                                 &set.range,     &set.top,          &set.shadow};
        for (int p = 0; p < 6; ++p)
            *pieces[p] = solidImage(10 + size, 10 + size, marks[p]);
        k.setImageSet(size, set);
    }
    // Style 3 selects the fourth piece, set.range, which is green.
    k.setMarksStyle(3);
    k.setTopLeftPosition(7, 9);
    for (int size = 0; size < 4; ++size)
    {
        // Each selection swaps both front and background image while keeping the top left at (7,
        // 9).
        k.selectSize(size);
        EXPECT_EQ(k.getSizeIndex(), size);
        EXPECT_EQ(k.getBounds(), juce::Rectangle<int>(7, 9, 16 + 16 * size, 16 + 16 * size));
        EXPECT_EQ(k.getBackgroundImage().getPixelAt(0, 0), juce::Colour(juce::Colours::green)) << "range";
        EXPECT_EQ(k.getBackgroundImage().getWidth(), 10 + size);
    }
    // Styles past the last piece take the marks grid, as fixed knobs take their grid; sizes past
    // "L" change nothing.
    k.setMarksStyle(9);
    // Style 9 lies past the six pieces, so the red marks grid is used.
    k.selectSize(1);
    EXPECT_EQ(k.getBackgroundImage().getPixelAt(0, 0), juce::Colour(juce::Colours::red));
    k.selectSize(7);
    k.selectSize(-1);
    // Sizes 7 and -1 are ignored, so size 1 stays with its 32-unit width.
    EXPECT_EQ(k.getSizeIndex(), 1);
    EXPECT_EQ(k.getWidth(), 32);
}

TEST(WidgetFaderPainting, TheHandleRunsFromTheBottomToTheTop)
{
    ParvelSlider s;
    s.setHandleImage(solidImage(76, 36, juce::Colours::blue));
    s.setHandleSize(38.0f, 18.0f);
    s.setTrackThickness(2.0f);
    s.setSize(40, 100);
    const juce::Colour track(ParvelSlider::trackColour);

    s.setValue(1.0f);
    auto image = snapshot(s);
    // The 76 × 36 image is drawn as a 38 × 18 handle centred across the 40-wide fader, so x runs 1
    // to 39; at 1 it sits at y 0.
    EXPECT_EQ(countColour(image, juce::Colours::blue, {1, 0, 38, 18}), 38 * 18) << "at the top at 1";
    EXPECT_EQ(countColour(image, juce::Colours::blue), 38 * 18);
    EXPECT_TRUE(near(image.getPixelAt(20, 50), track)) << "the track shows below the handle";

    s.setValue(0.0f);
    image = snapshot(s);
    // At 0 the handle reaches the bottom: y = 100 − 18 = 82, so it travels 82 units over the value
    // range.
    EXPECT_EQ(countColour(image, juce::Colours::blue, {1, 82, 38, 18}), 38 * 18);

    // Without its bitmap the handle is still drawn where the value puts it.
    ParvelSlider bare;
    bare.setHandleSize(38.0f, 18.0f);
    bare.setTrackThickness(2.0f);
    bare.setSize(40, 100);
    bare.setValue(1.0f);
    image = snapshot(bare);
    EXPECT_TRUE(near(image.getPixelAt(20, 9), juce::Colour(0xff333333)));
    EXPECT_TRUE(near(image.getPixelAt(20, 60), track));
    // The fallback handle lies entirely above y 20 at value 1.
    EXPECT_EQ(countColour(image, juce::Colour(0xff333333), {0, 20, 40, 80}), 0);
}

TEST(WidgetFaderPainting, TheToolkitSliderDrawsItsTrackImageOrItsVectorFallback)
{
    MBSlider s;
    s.setHandleSize(20.0f, 10.0f);
    s.setSize(30, 110);
    s.setValue(0.5f);
    auto image = snapshot(s);
    const juce::Colour fallback(0xff333333);
    // At 0.5 the 10-high handle's top is 0.5 × (110 − 10) = 50, so it spans y 50 to 60 across x 5
    // to 25.
    EXPECT_TRUE(near(image.getPixelAt(15, 50), fallback)) << "handle centred at 0.5";
    EXPECT_TRUE(near(image.getPixelAt(14, 8), fallback)) << "track, 2 wide";
    // The fallback track is 2 wide, at x 14 and 15, leaving x 12 transparent.
    EXPECT_EQ(image.getPixelAt(12, 8).getAlpha(), 0);

    s.setHandleImage(solidImage(40, 20, juce::Colours::blue));
    s.setShowTrack(true);
    s.setTrackImage(solidImage(4, 4, juce::Colours::green));
    s.setTrackThickness(6.0f);
    image = snapshot(s);
    // The 40 × 20 handle image halves to the 20 × 10 handle size: 200 blue pixels.
    EXPECT_EQ(countColour(image, juce::Colours::blue, {5, 50, 20, 10}), 200);
    // With thickness 6 the track image covers x 12 to 18, from y 5 down, the image tiling or
    // stretching over the whole run.
    EXPECT_EQ(countColour(image, juce::Colours::green, {12, 5, 6, 45}), 6 * 45);
    EXPECT_EQ(countColour(image, fallback), 0);
}
