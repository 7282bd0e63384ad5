/*
 * Tooltips are placed by showFor around a control, in the coordinates of an ancestor that is an
 * MBTooltipParent or else of the topmost ancestor. They are faded by calling fadeStep by hand
 * instead of waiting on the timer. The meter tests first check MBMeters' LED colours and peak
 * follower as plain functions. They then paint meters into snapshots, with images from a
 * TestArchive that WidgetSetUp reads.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// Being also an MBTooltipParent is what makes showFor pick it as the tooltip's parent over the
// window above it.
class TooltipHost : public juce::Component, public MBTooltipParent
{
};

// A 60-unit control at (100, 100) of a tooltip host, two levels down inside a window.
struct Scene
{
    // The control's place in the host is section (30, 20) plus control (70, 80), so (100, 100).
    // The host's own (5, 5) in the window plays no part, since the tooltip is placed in the host's
    // coordinates.
    Scene()
    {
        window.setSize(500, 500);
        host.setBounds(5, 5, 400, 400);
        section.setBounds(30, 20, 300, 300);
        control.setBounds(70, 80, 60, 60);
        window.addAndMakeVisible(host);
        host.addAndMakeVisible(section);
        section.addAndMakeVisible(control);
    }
    juce::Component window;
    TooltipHost host;
    juce::Component section, control;
};

// The ladder from the bottom: g green, y yellow, r red, . off.
std::string ladder(int count, float level)
{
    // Indexed by the 0 to 3 that ledColourAt returns.
    const char symbols[] = {'g', 'y', 'r', '.'};
    std::string lit;
    for (int i = 0; i < count; ++i)
        lit += symbols[MBMeters::ledColourAt(i, count, level)];
    return lit;
}
} // namespace

TEST(WidgetTooltipPlacement, AroundTheControlInItsTooltipParentsCoordinates)
{
    struct Case
    {
        int placement; // also a value that names no placement
        juce::Point<float> offset;
        juce::Point<int> expected;
    };
    // For a 50 x 36 tip with a gap of 4, above gives x = 100 + 30 - 25 = 105 and y = 100 - 4 - 36
    // = 60. Right gives x = 100 + 60 + 4 = 164 and y = 100 + 30 - 18 = 112. Below and left mirror
    // these to y 164 and x 46, and 4 to 7 are the corners. 9 names no placement and is expected
    // centred on the control. The offset is added to the result, and its 0.7 is dropped rather
    // than rounded up.
    const Case cases[] = {
        {0, {}, {105, 60}},  {1, {}, {164, 112}},     {2, {}, {105, 164}},          {3, {}, {46, 112}},
        {4, {}, {46, 60}},   {5, {}, {164, 60}},      {6, {}, {46, 164}},           {7, {}, {164, 164}},
        {9, {}, {105, 112}}, {0, {3, -2}, {108, 58}}, {0, {0.7f, 0.7f}, {105, 60}},
    };
    for (const auto& c : cases)
    {
        Scene scene;
        MBTooltip tip;
        tip.showFor(&scene.control, 50.0f, 36.0f, static_cast<Placement>(c.placement),
                    juce::Justification::centredLeft, 4.0f, c.offset);
        EXPECT_EQ(tip.getBounds(), juce::Rectangle<int>(c.expected.x, c.expected.y, 50, 36))
            << "placement " << c.placement;
        EXPECT_EQ(tip.getParentComponent(), &scene.host);
        EXPECT_EQ(scene.host.getChildComponent(scene.host.getNumChildComponents() - 1), &tip);
        EXPECT_TRUE(tip.getShowing());
        EXPECT_TRUE(tip.isTimerRunning());
        EXPECT_EQ(tip.getJustification(), juce::Justification::centredLeft);
    }
}

TEST(WidgetTooltipPlacement, MovesToTheNextControlsParentOrStaysDetached)
{
    Scene scene;
    MBTooltip tip;
    tip.setText("old");
    tip.showFor(&scene.control, 50.0f, 36.0f, Placement::above, 36, 4.0f, {});
    EXPECT_TRUE(tip.getText().isEmpty()) << "showing empties the text";

    // A control with no tooltip parent above it: the topmost ancestor takes the tooltip.
    juce::Component window, panel, other;
    window.setSize(300, 300);
    panel.setBounds(10, 10, 200, 200);
    other.setBounds(20, 20, 40, 40);
    window.addAndMakeVisible(panel);
    panel.addAndMakeVisible(other);
    // other is at (30, 30) in the window and 40 square, so below it with no gap a 20 x 10 tip
    // lands at x = 30 + 20 - 10 = 40, y = 30 + 40 = 70.
    tip.showFor(&other, 20.0f, 10.0f, Placement::below, 36, 0.0f, {});
    EXPECT_EQ(tip.getParentComponent(), &window);
    EXPECT_EQ(tip.getBounds(), juce::Rectangle<int>(40, 70, 20, 10));
    EXPECT_FALSE(scene.host.getIndexOfChildComponent(&tip) >= 0);

    // A control with no parent at all: the tooltip is detached and does not start fading.
    MBTooltip fresh;
    juce::Component alone;
    fresh.showFor(&alone, 20.0f, 10.0f, Placement::above, 36, 0.0f, {});
    EXPECT_EQ(fresh.getParentComponent(), nullptr);
    EXPECT_FALSE(fresh.isTimerRunning());
    // A tooltip that had a parent is expected to leave it here too, not stay where it was.
    tip.showFor(&alone, 20.0f, 10.0f, Placement::above, 36, 0.0f, {});
    EXPECT_EQ(tip.getParentComponent(), nullptr);
    tip.showFor(nullptr, 20.0f, 10.0f, Placement::above, 36, 0.0f, {});

    // A size below nothing is nothing, not a negative width.
    tip.showFor(&scene.control, -40.0f, -5.0f, Placement::above, 36, 4.0f, {});
    // Clamped to 0 x 0, the tip above the control sits at its centre x, 100 + 30 = 130, and 4
    // above its top, at y = 96.
    EXPECT_EQ(tip.getBounds(), juce::Rectangle<int>(130, 96, 0, 0));
}

TEST(WidgetTooltipFade, TenTicksInFiveHeldAndTenOut)
{
    Scene scene;
    MBTooltip tip;
    EXPECT_FLOAT_EQ(tip.getAlpha(), 0.0f);
    EXPECT_FALSE(interceptsClicks(tip));
    tip.showFor(&scene.control, 50.0f, 36.0f, Placement::above, 36, 4.0f, {});

    // Tick by tick: the alpha while showing for 15 ticks, then after showing is cleared.
    const float expectedIn[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1, 1, 1, 1, 1};
    // Each tick raises the level by 0.1 up to 1.5. The alpha follows the level but stops at 1, so
    // ticks 10 to 15 read 1 while the level climbs on. That extra half holds the tip up for five
    // ticks after it is cleared.
    for (float alpha : expectedIn)
    {
        tip.fadeStep();
        // The tolerance allows one 8-bit step of alpha.
        EXPECT_NEAR(tip.getAlpha(), alpha, 1.01f / 255.0f);
    }
    EXPECT_FLOAT_EQ(tip.getFadeLevel(), 1.5f);
    tip.setShowing(false);
    // From 1.5 the level falls 0.1 per tick, so the first five ticks still read 1, then 0.9 down
    // to 0 on the fifteenth.
    const float expectedOut[] = {1, 1, 1, 1, 1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
    for (size_t tick = 0; tick < std::size(expectedOut); ++tick)
    {
        EXPECT_TRUE(tip.isTimerRunning()) << "tick " << tick;
        tip.fadeStep();
        EXPECT_NEAR(tip.getAlpha(), expectedOut[tick], 1.01f / 255.0f) << "tick " << tick;
    }
    EXPECT_FLOAT_EQ(tip.getFadeLevel(), 0.0f);
    EXPECT_FALSE(tip.isTimerRunning()) << "faded out: the timer stops";

    // Shown again halfway out, it climbs from where it is.
    tip.showFor(&scene.control, 50.0f, 36.0f, Placement::above, 36, 4.0f, {});
    for (int i = 0; i < 10; ++i)
        tip.fadeStep();
    tip.setShowing(false);
    for (int i = 0; i < 5; ++i)
        tip.fadeStep();
    EXPECT_NEAR(tip.getFadeLevel(), 0.5f, 1e-5f);
    tip.showFor(&scene.control, 50.0f, 36.0f, Placement::above, 36, 4.0f, {});
    tip.fadeStep();
    // From 0.5 one tick gives 0.6: showing again climbs from the current level instead of
    // restarting at 0.
    EXPECT_NEAR(tip.getFadeLevel(), 0.6f, 1e-5f);

    // Cleared before its first tick: nothing to fade, and the timer stops at once.
    MBTooltip brief;
    brief.showFor(&scene.control, 50.0f, 36.0f, Placement::above, 36, 4.0f, {});
    brief.setShowing(false);
    brief.fadeStep();
    EXPECT_FLOAT_EQ(brief.getAlpha(), 0.0f);
    EXPECT_FALSE(brief.isTimerRunning());
}

TEST(WidgetParvelTooltip, ABoxOfItsOwnHeightWithAnArrowAndTheValueText)
{
    TestArchive archive({{"scale9_tooltip_box.png", solidImage(24, 24, juce::Colours::white)},
                         {"scale9_tooltip_arrow.png", solidImage(24, 16, juce::Colours::red)}});
    Scene scene;
    ParvelTooltip tip;
    WidgetSetUp::tooltipSetUp(tip, *archive);
    EXPECT_FALSE(tip.isArrowShown());
    tip.showFor(&scene.control, 41.0f, 15.0f, Placement::above, juce::Justification::centred, 2.0f, {});
    EXPECT_TRUE(tip.isArrowShown());
    // Asked for 41 x 15 with a gap of 2, the box is 46 x 36, so x = 100 + 30 - 23 = 107 and y =
    // 100 - 2 - 36 = 62.
    EXPECT_EQ(tip.getBounds(), juce::Rectangle<int>(107, 62, 46, 36))
        << "5 wider, 36 high whatever was asked";

    tip.setText("1.990 s");
    // Ten ticks bring the alpha to 1, so the snapshot holds the images' colours at full strength.
    for (int i = 0; i < 10; ++i)
        tip.fadeStep();
    const auto image = snapshot(tip);
    EXPECT_TRUE(near(image.getPixelAt(2, 2), juce::Colours::white));
    // The arrow at half size, its top-left at (w/2 - 6, 36 - 4 - 2): 12 wide, clipped at the bottom.
    EXPECT_EQ(countColour(image, juce::Colours::red), 12 * 6);
    // In the 46 wide box the arrow starts at x = 23 - 6 = 17, y = 30. At half size it is 12 x 8,
    // of which only 36 - 30 = 6 rows fit, so 72 red pixels, all inside this strip.
    EXPECT_EQ(countColour(image, juce::Colours::red, {17, 30, 12, 6}), 12 * 6);
    EXPECT_GT(countPixels(image, {0, 0, 46, 30}, [](juce::Colour c) { return c.getBrightness() < 0.5f; }), 10)
        << "the value text";

    // The toolkit tooltip draws its rounded box in its own colours.
    MBTooltip plain;
    plain.setSize(40, 20);
    // At mid-height the rounded corners do not reach column 0, so both radii must still give an
    // edge there darker than the middle.
    for (float radius : {2.0f, 0.0f})
    {
        plain.setCornerRadius(radius);
        const auto box = snapshot(plain);
        EXPECT_GT(box.getPixelAt(20, 10).getBrightness(), 0.8f) << radius;
        EXPECT_LT(box.getPixelAt(0, 10).getBrightness(), box.getPixelAt(20, 10).getBrightness() - 0.3f)
            << radius;
    }
}

TEST(WidgetMeter, LedsLightAlongTheSquareRootLaw)
{
    struct Case
    {
        float level;
        const char* lit;
    };
    // With 30 LEDs, 0 dB lights 21 green, 5 yellow and one red and leaves three off, 10 dB lights
    // all 30, and -12 dB lights only the greens. Neither -100, LED 0's threshold, nor -99.95
    // lights LED 0, but -97 does, and NaN lights nothing.
    const Case cases[] = {
        {-99.95f, ".............................."},       {-100.0f, ".............................."},
        {0.0f, "gggggggggggggggggggggyyyyyr..."},          {10.0f, "gggggggggggggggggggggyyyyyrrrr"},
        {-12.0f, "ggggggggggggggggggggg........."},        {-97.0f, "g............................."},
        {std::nanf(""), ".............................."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ladder(30, c.level), c.lit) << c.level;

    EXPECT_FLOAT_EQ(MBMeters::threshold(0, 30), -100.0f);
    EXPECT_NEAR(MBMeters::threshold(26, 30), -2.25f, 0.01f);
    EXPECT_NEAR(MBMeters::threshold(27, 30), -0.39f, 0.01f);
    EXPECT_NEAR(MBMeters::threshold(29, 30), 3.2f, 0.05f);
}

TEST(WidgetMeter, RisesAtOnceAndFallsOneDecibelPerUpdate)
{
    // followPeak takes the last level in dB and a linear peak; a peak of 1 is 0 dB, so the level
    // jumps straight there from -100.
    float level = MBMeters::followPeak(-100.0f, 1.0f);
    EXPECT_FLOAT_EQ(level, 0.0f);
    EXPECT_NEAR(MBMeters::followPeak(-40.0f, 0.5f), -6.0206f, 1e-3f);
    // From 0 dB one decibel down gives -1, which is above the 0.5 peak's -6.02 dB, so the fall
    // wins; from -40 the peak won instead.
    EXPECT_FLOAT_EQ(MBMeters::followPeak(0.0f, 0.5f), -1.0f);
    int ticks = 0;
    // With no peak the level falls one dB per call and reaches -100 after exactly 100 calls from
    // 0.
    while (level > MBMeters::lowestLitLevel)
    {
        level = MBMeters::followPeak(level, 0.0f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 100);
    EXPECT_FLOAT_EQ(level, -100.0f);
    EXPECT_EQ(ladder(30, level), "..............................");
    EXPECT_FLOAT_EQ(MBMeters::followPeak(std::nanf(""), 0.0f), -100.0f);
    // 0.00001 is -100 dB, below the falling -51, so only the one dB fall shows.
    EXPECT_FLOAT_EQ(MBMeters::followPeak(-50.0f, 0.00001f), -51.0f) << "that small a peak is silence";
}

TEST(WidgetMeterPainting, LedZeroAtTheBottomInImagesOrFallbackDots)
{
    TestArchive archive({{"led_green.png", solidImage(8, 8, juce::Colours::green)},
                         {"led_yellow.png", solidImage(8, 8, juce::Colours::yellow)},
                         {"led_red.png", solidImage(8, 8, juce::Colours::red)},
                         {"led_off.png", solidImage(8, 8, juce::Colours::grey)}});
    ParvelMeters meters;
    meters.setSize(13, 135);
    EXPECT_EQ(meters.getLeft().getBounds(), juce::Rectangle<int>(0, 0, 5, 135));
    EXPECT_EQ(meters.getRight().getBounds(), juce::Rectangle<int>(7, 0, 5, 135));
    EXPECT_FALSE(interceptsClicks(meters.getLeft()));

    // Without images: dots in the fallback colours.
    auto& left = meters.getLeft();
    left.setLedCount(30);
    left.setLedSize(4.0f);
    left.setLevel(0.0f);
    auto image = snapshot(left);
    // LED 0 is drawn at the bottom, so its 4 pixel dot covers row 133 of 135, and LED 29 is at the
    // top.
    EXPECT_TRUE(near(image.getPixelAt(2, 133), juce::Colour(0xff55dd55), 10)) << "LED 0 at the bottom";
    EXPECT_TRUE(near(image.getPixelAt(2, 2), juce::Colour(0xff202020), 10)) << "LED 29 at the top, off";

    // meterSetUp resets the level to silentLevel, so 0 dB is set again before the snapshot.
    WidgetSetUp::meterSetUp(meters, *archive);
    EXPECT_EQ(left.getLedCount(), 30);
    EXPECT_FLOAT_EQ(left.getLevel(), MBMeters::silentLevel);
    left.setLevel(0.0f);
    image = snapshot(left);
    EXPECT_EQ(left.getLedPosition(29), juce::Point<float>(0.0f, 0.0f));
    // The 8 x 8 images are drawn at the LED size of 4. LED 0 fills the 4 x 4 square from row 135 -
    // 4 = 131 with green, and the unlit LED 29 fills the top 4 x 4 with grey.
    EXPECT_EQ(countColour(image, juce::Colours::green, {0, 131, 4, 4}), 16);
    EXPECT_EQ(countColour(image, juce::Colours::grey, {0, 0, 4, 4}), 16);
    EXPECT_GT(countColour(image, juce::Colours::red), 0);

    // One LED has no spacing to divide; a horizontal meter runs left to right.
    MBMeters single;
    single.setSize(4, 20);
    single.setLedCount(1);
    single.setLedSize(4.0f);
    // One LED has no gap to divide, so it sits at the bottom, y = 20 - 4 = 16; the snapshot must
    // only paint without failing.
    EXPECT_EQ(single.getLedPosition(0), juce::Point<float>(0.0f, 16.0f));
    snapshot(single);
    MBMeters across;
    across.setSize(100, 4);
    across.setHorizontal(true);
    across.setLedCount(10);
    across.setLedSize(4.0f);
    // Ten LEDs of 4 across 100 pixels are (100 - 4) / 9 apart, which puts LED 9 at 96, flush with
    // the right end.
    EXPECT_NEAR(across.getLedPosition(9).x, 96.0f, 1e-4f);
    across.setLedCount(0);
    EXPECT_EQ(countOpaque(snapshot(across)), 0);
}
