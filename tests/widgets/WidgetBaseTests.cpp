/*
 * Controls that show a parameter pull its value from an MBParameterDelegate through
 * syncParameterComponents or syncFromDelegate. The first tests check which controls a tree-wide
 * sync reaches, and that only real changes are set, repainted or reported. The label tests trace
 * where a caption goes around a control. The background tests render a component tree at twice its
 * size through MBBackground and find each part by the solid colour it was drawn in.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// A knob that counts how often its stored value is set, and whether a repaint was asked for.
class CountingKnob : public ParvelKnob
{
public:
    // Counts every set, but counts a repaint only when one is asked for and the value really
    // differs, before handing the call on to ParvelKnob.
    void setValueInternal(bool shouldRepaint, float newValue) override
    {
        ++sets;
        repaints += shouldRepaint && newValue != getValue() ? 1 : 0;
        ParvelKnob::setValueInternal(shouldRepaint, newValue);
    }
    int sets = 0;
    int repaints = 0;
};

// A decorated element that draws a solid image and nothing else.
class Swatch : public juce::Component, public MBBackgroundElement
{
public:
    Swatch(juce::Colour colour, int size)
    {
        // The image is twice the element's size because the background renders at twice the size:
        // a size of 4 gives 8 x 8 = 64 pixels there.
        setBackgroundImage(solidImage(2 * size, 2 * size, colour));
        setSize(size, size);
    }
};

class Painter : public MBBackground::Delegate
{
public:
    // Records the size it is handed, which is expected in the owner's units rather than canvas
    // pixels. It paints a 5 x 5 square that the render scales to 10 x 10.
    void paintBackground(juce::Graphics& g, float width, float height) override
    {
        seenSize = {width, height};
        g.setColour(juce::Colours::yellow);
        g.fillRect(10.0f, 10.0f, 5.0f, 5.0f);
    }
    juce::Point<float> seenSize;
};

// As an MBBackgroundLayer it keeps its children out of the owner's background; they appear only in
// a background rendered for the layer itself.
class Layer : public juce::Component, public MBBackgroundLayer
{
};
} // namespace

TEST(WidgetSyncParameterComponents, ReadsBoundControlsOnlyAndDoesNotDescendIntoControls)
{
    RecordingDelegate delegate;
    delegate.values = {{3, 0.3f}, {5, 0.5f}, {7, 0.7f}, {9, 0.9f}, {-1, 0.1f}};

    juce::Component root, container;
    CountingKnob bound, unbound, outer, nested;
    MBSlider fader; // starts at 0.5, which its parameter already reads
    for (auto [control, index] : {std::pair<MBParameterComponent*, int>{&bound, 3},
                                  {&unbound, -1},
                                  {&fader, 5},
                                  {&outer, 7},
                                  {&nested, 9}})
    {
        control->setParameterIndex(index);
        control->setDelegate(&delegate);
    }
    root.addAndMakeVisible(bound);
    root.addAndMakeVisible(unbound);
    root.addAndMakeVisible(container);
    // The fader is reached through a plain container, but nested sits inside outer, a control,
    // which the sync does not enter.
    container.addAndMakeVisible(fader);
    root.addAndMakeVisible(outer);
    outer.addAndMakeVisible(nested);

    syncParameterComponents(root);
    // Only the bound controls the sync reaches are read, in tree order: bound 3, fader 5, outer 7.
    // unbound with -1 and nested with 9 are never read.
    EXPECT_EQ(delegate.reads, (std::vector<int>{3, 5, 7}));
    EXPECT_TRUE(delegate.calls.empty()) << "a poll reports nothing";
    EXPECT_FLOAT_EQ(bound.getValue(), 0.3f);
    EXPECT_FLOAT_EQ(unbound.getValue(), 0.0f);
    EXPECT_FLOAT_EQ(fader.getValue(), 0.5f);
    EXPECT_FLOAT_EQ(outer.getValue(), 0.7f);
    EXPECT_FLOAT_EQ(nested.getValue(), 0.0f);
    // 0.3 over the stored 0 is a real change, so it repaints once.
    EXPECT_EQ(bound.repaints, 1);

    // Nothing changed: nothing is set, so nothing repaints.
    syncParameterComponents(root);
    EXPECT_EQ(bound.sets, 1);
    EXPECT_EQ(outer.sets, 1);
    // Only bound's parameter changes, so only bound is set and repaints again, while outer keeps
    // its single set.
    delegate.values[3] = 0.31f;
    syncParameterComponents(root);
    EXPECT_EQ(bound.sets, 2);
    EXPECT_EQ(bound.repaints, 2);
    EXPECT_EQ(outer.sets, 1);
}

TEST(WidgetSyncFromDelegate, ReportsOnlyRealChangesAndOnlyWhenAsked)
{
    RecordingDelegate delegate;
    ParvelKnob knob;
    knob.setParameterIndex(4);
    knob.setDelegate(&delegate);

    delegate.values[4] = 0.0f;
    EXPECT_FALSE(knob.syncFromDelegate(true)) << "equal to the stored 0 exactly";
    EXPECT_TRUE(delegate.calls.empty());

    delegate.values[4] = 0.25f;
    // true also reports the change as a "changed" call; RecordingDelegate stores it, so values[4]
    // stays 0.25 afterwards.
    EXPECT_TRUE(knob.syncFromDelegate(true));
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].what, "changed");
    EXPECT_FLOAT_EQ(delegate.calls[0].value, 0.25f);

    delegate.clear();
    delegate.values[4] = 0.5f;
    // false updates the stored value and still returns true, but tells the delegate nothing.
    EXPECT_TRUE(knob.syncFromDelegate(false));
    EXPECT_TRUE(delegate.calls.empty());

    // A parameter that reads nonsense settles on a safe value instead of changing on every poll.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 1.5f, -3.0f})
    {
        delegate.values[4] = bad;
        // The first sync settles the bad reading on a value within 0 to 1; the second reads the
        // same bad value and must find nothing to change.
        knob.syncFromDelegate(false);
        EXPECT_FALSE(knob.syncFromDelegate(false)) << bad;
        EXPECT_GE(knob.getValue(), 0.0f);
        EXPECT_LE(knob.getValue(), 1.0f);
    }
    MBParameterComponent withoutDelegate;
    EXPECT_FALSE(withoutDelegate.syncFromDelegate(true));
}

TEST(WidgetLabelBounds, EveryPositionAroundTheControl)
{
    ParvelKnob element;
    LabelStyle style;
    style.offset = {3.0f, 4.0f};
    style.fontHeight = 20.0f;
    const juce::Rectangle<float> bounds{500.0f, 500.0f, 100.0f, 50.0f}; // only its size counts
    const juce::Point<float> origin{10.0f, 20.0f};
    // The label height expected for a font height of 20.
    const float th = 25.0f;

    element.setBackgroundImageAndLabel({}, "Caption", style);
    const float tw = element.getSizedLabelFont().getStringWidthFloat("Caption");
    ASSERT_GT(tw, 0.0f);

    struct Case
    {
        int position;
        float x, y;
    };
    // Traced with the control's 100 x 50 at (10, 20) and a label 25 high. Above is centred: x = 10
    // + 50 - tw / 2, y = 20 - 25. Right starts at x = 110 with y = 20 + 25 - 12.5, below starts at
    // y = 20 + 50 = 70, and left ends at x = 10. 4 to 7 align with the left or right edge above or
    // below, 8 is centred on the control, and 9 and -1 fall to (0, 0). Each case then moves by the
    // offset (3, 4).
    const Case cases[] = {
        {0, 10 + 50 - tw / 2, 20 - th},
        {1, 110, 20 + 25 - th / 2},
        {2, 10 + 50 - tw / 2, 70},
        {3, 10 - tw, 20 + 25 - th / 2},
        {4, 10, 20 - th},
        {5, 110 - tw, 20 - th},
        {6, 10, 70},
        {7, 110 - tw, 70},
        {8, 10 + 50 - tw / 2, 20 + 25 - th / 2},
        {9, 0, 0},
        {-1, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Also values that name no placement.
        style.position = static_cast<Placement>(c.position);
        element.setLabelStyle(style);
        const auto r = element.getLabelBounds(bounds, origin);
        EXPECT_FLOAT_EQ(r.getX(), c.x + 3) << "position " << c.position;
        EXPECT_FLOAT_EQ(r.getY(), c.y + 4) << "position " << c.position;
        EXPECT_FLOAT_EQ(r.getWidth(), tw);
        EXPECT_FLOAT_EQ(r.getHeight(), th);
    }

    element.setLabelText({});
    EXPECT_TRUE(element.getLabelBounds(bounds, origin).isEmpty());
    // No text gives an empty rectangle at (0, 0), without the offset.
    EXPECT_EQ(element.getLabelBounds(bounds, origin).getPosition(), juce::Point<float>());
}

TEST(WidgetMBBackgroundRender, FillImageArtThenTheDecorationOfVisibleControlsAtTwiceTheSize)
{
    juce::Component owner, parent, hiddenParent, inner;
    owner.setSize(100, 60);
    parent.setBounds(20, 10, 40, 40);
    hiddenParent.setBounds(0, 30, 20, 20);
    hiddenParent.setVisible(false);
    Swatch placed(juce::Colours::blue, 4), hidden(juce::Colours::red, 4), inLayer(juce::Colours::green, 4);
    Layer layer;
    layer.setBounds(60, 0, 40, 40);
    placed.setTopLeftPosition(5, 5);
    owner.addAndMakeVisible(parent);
    parent.addAndMakeVisible(placed);
    owner.addChildComponent(hiddenParent);
    hiddenParent.addAndMakeVisible(hidden);
    owner.addAndMakeVisible(layer);
    layer.addAndMakeVisible(inLayer);

    Painter painter;
    MBBackground background;
    background.setFillColour(juce::Colour(0xff102030));
    // Half-transparent white over the fill, so the fill shows through blended half-way.
    background.setBackgroundImage(solidImage(10, 10, juce::Colour(0x80ffffff)));
    background.setDelegate(&painter);
    const auto image = background.render(owner, 100.0f, 60.0f);

    ASSERT_EQ(image.getWidth(), 200);
    ASSERT_EQ(image.getHeight(), 120);
    EXPECT_EQ(painter.seenSize, juce::Point<float>(100.0f, 60.0f));
    // The fill under the half-transparent image, the art at twice its place, the element at
    // twice the sum of its and its parent's positions.
    EXPECT_TRUE(near(image.getPixelAt(2, 2),
                     juce::Colour(0xff102030).interpolatedWith(juce::Colours::white, 0.5f), 4));
    EXPECT_EQ(countColour(image, juce::Colours::yellow, {20, 20, 10, 10}), 100);
    EXPECT_EQ(countColour(image, juce::Colours::blue), 64);
    // placed sits at (5, 5) in parent at (20, 10), so at (25, 15) in owner and (50, 30) at twice
    // the size.
    EXPECT_EQ(countColour(image, juce::Colours::blue, {50, 30, 8, 8}), 64);
    EXPECT_EQ(countColour(image, juce::Colours::red), 0) << "inside an invisible parent";
    EXPECT_EQ(countColour(image, juce::Colours::green), 0) << "inside a layer of its own";

    // The layer's own background holds its element.
    MBBackground layerBackground;
    layerBackground.setFillColour(juce::Colour(0x00000000));
    const auto layerImage = layerBackground.render(layer, 40.0f, 40.0f);
    // inLayer at the layer's (0, 0) gives its 64 green pixels here.
    EXPECT_EQ(countColour(layerImage, juce::Colours::green), 64);

    EXPECT_EQ(background.getRenderedImage(), image);
}

TEST(WidgetMBBackgroundRender, AnOwnerWithoutAreaGetsNoCanvas)
{
    juce::Component owner;
    MBBackground background;
    // A first render with an area comes first, so the cases below also show that an empty one
    // drops the earlier image and canvas.
    background.render(owner, 10.0f, 10.0f);
    for (auto [w, h] : {std::pair{0.0f, 10.0f}, {10.0f, 0.0f}, {-5.0f, 10.0f}, {std::nanf(""), 10.0f}})
    {
        EXPECT_TRUE(background.render(owner, w, h).isNull()) << w << " x " << h;
        EXPECT_TRUE(background.getRenderedImage().isNull());
        EXPECT_EQ(background.getCanvas(), nullptr);
    }
    // Painting nothing is harmless.
    juce::Image target(juce::Image::ARGB, 4, 4, true);
    juce::Graphics g(target);
    background.paintRendered(g, {0.0f, 0.0f, 4.0f, 4.0f});
    EXPECT_EQ(countOpaque(target), 0);
}

TEST(WidgetMBBackgroundRender, CaptionsAreDrawnIntoTheCanvasInTheLabelFont)
{
    TestArchive archive({});
    juce::Component owner;
    owner.setSize(100, 100);
    ParvelKnob knob;
    knob.setBounds(30, 20, 40, 40);
    knob.setBackgroundImageAndLabel({}, "FREQ", WidgetSetUp::captionStyle(*archive, Placement::below));
    owner.addAndMakeVisible(knob);

    MBBackground background;
    background.setFillColour(juce::Colour(0x00000000));
    const auto image = background.render(owner, 100.0f, 100.0f);
    // Doubling as the render does, (30, 20) gives the origin (60, 40), and the caption below the
    // 80 high knob starts at y = 40 + 80 = 120.
    const auto label =
        knob.getLabelBounds(knob.getBounds().toFloat() * 2.0f, {60.0f, 40.0f}).getSmallestIntegerContainer();
    EXPECT_EQ(label.getY(), 120);
    EXPECT_GT(countOpaque(image, label), 20);
    // With a transparent fill and no image, every drawn pixel must be the caption's.
    EXPECT_EQ(countOpaque(image), countOpaque(image, label)) << "nothing outside the caption";

    knob.setLabelShown(false);
    EXPECT_EQ(countOpaque(background.render(owner, 100.0f, 100.0f)), 0);
}
