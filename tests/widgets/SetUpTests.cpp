/*
 * Checks that each WidgetSetUp helper picks the right skin images, size, parameter binding and
 * caption style for knobs, faders, checkboxes, radio buttons and the envelope. skin() supplies
 * solid-colour images at twice the widget size, so a pixel colour identifies the chosen piece and
 * the widget's size shows the halving. Tests call a set-up helper, position or size the widget,
 * then read back its bounds, background image, label style or snapshot pixels.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

namespace
{
// Each marks, shadow or grid piece has its own colour, so the chosen one shows at pixel (0, 0).
// The XS, S and M fronts at 64, 96 and 128 give knob sides of 32, 48 and 64.
std::map<std::string, juce::Image> skin()
{
    std::map<std::string, juce::Image> images{
        {"knob_XS_front.png", solidImage(64, 64, juce::Colours::white)},
        {"knob_S_front.png", solidImage(96, 96, juce::Colours::white)},
        {"knob_M_front.png", solidImage(128, 128, juce::Colours::white)},
        {"knob_S_marks_range.png", solidImage(112, 112, juce::Colours::red)},
        {"knob_S_marks_top.png", solidImage(112, 112, juce::Colours::green)},
        {"knob_S_shadow.png", solidImage(112, 112, juce::Colours::blue)},
        {"knob_S_grid.png", solidImage(112, 112, juce::Colours::yellow)},
        {"knob_XS_shadow.png", solidImage(72, 72, juce::Colours::blue)},
        {"knob_M_marks_range.png", solidImage(144, 144, juce::Colours::red)},
        {"knob_S_marks_grid.png", solidImage(112, 112, juce::Colours::orange)},
        {"fader_handle_vertical.png", solidImage(76, 36, juce::Colours::grey)},
        {"fader_handle_horizontal.png", solidImage(36, 76, juce::Colours::grey)},
        {"checkbox_on.png", solidImage(32, 32, juce::Colours::black)},
        {"checkbox_off.png", solidImage(32, 32, juce::Colours::white)},
        {"radio_value_2_on.png", solidImage(48, 44, juce::Colours::black)},
        {"radio_value_2_off.png", solidImage(48, 44, juce::Colours::white)},
        {"adsr_handle_default.png", solidImage(28, 28, juce::Colours::grey)},
        {"scale9_panel.png", solidImage(48, 48, juce::Colours::white)},
    };
    return images;
}

// Compares typeface names ignoring case, so any face whose name contains Overpass passes.
bool isOverpass(const juce::Font& font)
{
    return font.getTypefaceName().containsIgnoreCase("Overpass");
}
} // namespace

TEST(WidgetKnobSetUp, FrontSizeMarksImageAndCaptionBySizeAndStyle)
{
    TestArchive archive(skin());
    RecordingDelegate delegate;
    struct Case
    {
        int size, marks;
        int side;
        juce::Colour marksColour;
        float captionHeight;
    };
    // Sizes 0, 1 and 2 give sides 32, 48 and 64. For size 1, marks styles 3, 4, 5 and 0 pick the
    // red range, green top, blue shadow and yellow grid pieces. Size 0 with style 5 takes the XS
    // shadow, and size 2 raises the caption from 24 to 30.
    const Case cases[] = {
        {1, 3, 48, juce::Colours::red, 24.0f},  {1, 4, 48, juce::Colours::green, 24.0f},
        {1, 5, 48, juce::Colours::blue, 24.0f}, {1, 0, 48, juce::Colours::yellow, 24.0f},
        {0, 5, 32, juce::Colours::blue, 24.0f}, {2, 3, 64, juce::Colours::red, 30.0f},
    };
    for (const auto& c : cases)
    {
        ParvelKnob knob;
        WidgetSetUp::knobSetUp(knob, 21, &delegate, *archive, c.size, c.marks, "FREQ");
        knob.setPosition(10, 20);
        EXPECT_EQ(knob.getBounds(), juce::Rectangle<int>(10, 20, c.side, c.side)) << c.size;
        EXPECT_EQ(knob.getParameterIndex(), 21);
        EXPECT_EQ(knob.getDelegate(), &delegate);
        EXPECT_EQ(knob.getBackgroundImage().getPixelAt(0, 0), c.marksColour)
            << c.size << ", style " << c.marks;
        const auto style = knob.getLabelStyle();
        EXPECT_EQ(knob.getLabelText(), "FREQ");
        EXPECT_EQ(style.position, Placement::below);
        EXPECT_EQ(style.colour, juce::Colour(0xff4a4a4a));
        EXPECT_EQ(style.offset, juce::Point<float>(0.0f, 10.0f));
        EXPECT_FLOAT_EQ(style.fontHeight, c.captionHeight);
        EXPECT_TRUE(isOverpass(style.font));
    }

    // Without its images a knob stays 0 × 0 and is not seen.
    AssetArchive empty{juce::String()};
    ParvelKnob missing;
    WidgetSetUp::knobSetUp(missing, 21, &delegate, empty, 1, 3, "FREQ");
    missing.setPosition(10, 20);
    EXPECT_TRUE(missing.getBounds().isEmpty());
    EXPECT_TRUE(missing.getBackgroundImage().isNull());
}

TEST(WidgetKnobSetUp, TheTempoKnobAndTheResizableKnob)
{
    TestArchive archive(skin());
    DelayKnob tempo;
    // The tempo knob makes the same marks choice as a plain knob: size 1, style 3 gives the red
    // range piece.
    WidgetSetUp::delayKnobSetUp(tempo, 24, nullptr, *archive, 1, 3, "BPM");
    EXPECT_EQ(tempo.getBackgroundImage().getPixelAt(0, 0), juce::Colour(juce::Colours::red));
    tempo.setPosition(0, 0);
    tempo.setValue(0.5f);
    // The digits in the caption grey over the white cap.
    EXPECT_GT(countPixels(snapshot(tempo), {8, 16, 32, 16},
                          [](juce::Colour c) { return c.getBrightness() < 0.5f; }),
              10);

    // The resizable knob starts at size 1 (48 units, 24-unit caption) and holds the caption style
    // for each size. selectSize swaps the size in place: bounds go from 48 to 32 and the text
    // survives, while the background is looked up again for the new size.
    ResizeableParvelKnob reso;
    WidgetSetUp::resizableKnobSetUp(reso, 22, nullptr, *archive, 1, 3, "RESO");
    reso.setPosition(688, 227);
    EXPECT_EQ(reso.getBounds(), juce::Rectangle<int>(688, 227, 48, 48));
    EXPECT_EQ(reso.getBackgroundImage().getPixelAt(0, 0), juce::Colour(juce::Colours::red));
    EXPECT_FLOAT_EQ(reso.getLabelStyle().fontHeight, 24.0f);
    EXPECT_FLOAT_EQ(reso.getCaptionStyle(2).fontHeight, 30.0f);
    EXPECT_EQ(reso.getLabelText(), "RESO");
    reso.selectSize(0);
    reso.setPosition(400, 118);
    EXPECT_EQ(reso.getBounds(), juce::Rectangle<int>(400, 118, 32, 32));
    EXPECT_TRUE(reso.getBackgroundImage().isNull()) << "no XS range piece in this skin";
    EXPECT_EQ(reso.getLabelText(), "RESO");

    // Starting at size 2 gives the 30-unit caption straight away.
    ResizeableParvelKnob large;
    WidgetSetUp::resizableKnobSetUp(large, 22, nullptr, *archive, 2, 3, "BIG");
    EXPECT_FLOAT_EQ(large.getLabelStyle().fontHeight, 30.0f);
}

TEST(WidgetFaderSetUp, HandleTrackAndCaption)
{
    TestArchive archive(skin());
    RecordingDelegate delegate;
    ParvelSlider fader;
    WidgetSetUp::faderSetUp(fader, 17, &delegate, *archive, Placement::above, "FEEDBACK");
    fader.setBounds(0, 0, 32, 121);
    EXPECT_FALSE(fader.isHorizontal());
    EXPECT_FLOAT_EQ(fader.getTrackThickness(), 2.0f);
    EXPECT_EQ(fader.getLabelStyle().position, Placement::above);
    EXPECT_FLOAT_EQ(fader.getLabelStyle().fontHeight, 24.0f);
    EXPECT_TRUE(fader.getBackgroundImage().isNull());
    // At value 1 the handle sits at the top. Its 76 × 36 image at half size is 38 × 18, so the top
    // 32 × 18 band must be entirely grey.
    fader.setValue(1.0f);
    // The 38-unit handle is wider than the fader: 3 units cut off each side.
    EXPECT_EQ(countColour(snapshot(fader), juce::Colours::grey, {0, 0, 32, 18}), 32 * 18);
}

TEST(WidgetCheckboxSetUp, CaptionPulledTowardsTheBoxAndTheSwitchFromTheParameter)
{
    TestArchive archive(skin());
    struct Case
    {
        Placement position;
        juce::Point<float> offset;
    };
    // The offset pulls the caption back toward the box by 10 units from whichever side it sits on;
    // aboveRight gets no offset.
    const Case cases[] = {{Placement::above, {0, 10}},
                          {Placement::right, {10, 0}},
                          {Placement::below, {0, -10}},
                          {Placement::left, {-10, 0}},
                          {Placement::aboveRight, {0, 0}}};
    for (const auto& c : cases)
    {
        RecordingDelegate delegate;
        // 0.49 must read as off.
        delegate.values[4] = 0.49f;
        ParvelCheckbox box;
        WidgetSetUp::checkboxSetUp(box, 4, &delegate, *archive, "VEL MOD", c.position);
        EXPECT_EQ(box.getLabelOffset(), c.offset) << (int)c.position;
        EXPECT_EQ(box.getCaptionPosition(), c.position);
        EXPECT_EQ(box.getLabelStyle().position, c.position);
        EXPECT_FALSE(box.getSwitch().getState());
        EXPECT_EQ(box.getSwitch().getParentComponent(), &box);
    }
    // Images at half size, centred in the 32-unit box.
    RecordingDelegate delegate;
    delegate.values[1] = 1.0f;
    ParvelCheckbox box;
    WidgetSetUp::checkboxSetUp(box, 1, &delegate, *archive, "VEL MOD", Placement::right);
    box.setSize(32, 32);
    // 1.0 turns the switch on, and its black image at 16 × 16 fills exactly 16 · 16 = 256 pixels
    // of the centre.
    EXPECT_EQ(countColour(snapshot(box), juce::Colours::black, {8, 8, 16, 16}), 256);

    ParvelCheckbox unbound;
    // With no delegate there is no value to read, and the switch stays off.
    WidgetSetUp::checkboxSetUp(unbound, 1, nullptr, *archive, "VEL MOD", Placement::right);
    EXPECT_FALSE(unbound.getSwitch().getState());
}

TEST(WidgetRadioSetUp, ValueImageButtonsAndTheirCaptions)
{
    TestArchive archive(skin());
    ParvelRadioButtons ratio;
    EXPECT_TRUE(WidgetSetUp::addValueImageButton(ratio, *archive, "2"));
    // addValueImageButton still returns true and adds an entry when the images are missing; the
    // entry just has zero size.
    EXPECT_TRUE(WidgetSetUp::addValueImageButton(ratio, *archive, "missing"));
    EXPECT_EQ(ratio.getCount(), 2);
    // The 48 × 44 value images give a 24 × 22 entry.
    EXPECT_FLOAT_EQ(ratio.getEntry(0).width, 24.0f);
    EXPECT_FLOAT_EQ(ratio.getEntry(0).height, 22.0f);
    EXPECT_TRUE(ratio.getButton(0).getLabelText().isEmpty());
    EXPECT_FLOAT_EQ(ratio.getEntry(1).width, 0.0f) << "no image, no size";

    // addButton with no images still adds a captioned button, third in the group (index 2), with
    // its caption below at offset (0, −2).
    WidgetSetUp::addButton(ratio, *archive, {}, {}, {}, "1/8.");
    const auto style = ratio.getButton(2).getLabelStyle();
    EXPECT_EQ(ratio.getButton(2).getLabelText(), "1/8.");
    EXPECT_EQ(style.position, Placement::below);
    EXPECT_EQ(style.offset, juce::Point<float>(0.0f, -2.0f));
    EXPECT_TRUE(isOverpass(style.font));
    EXPECT_EQ(ratio.getButton(2).getParentComponent(), &ratio);
}

TEST(WidgetEnvelopeSetUp, IndicesHandlesAndPlate)
{
    TestArchive archive(skin());
    RecordingDelegate delegate;
    // Parameters 5 to 8, with the third index, 7, at 1.0.
    delegate.values = {{5, 0.0f}, {6, 0.0f}, {7, 1.0f}, {8, 0.0f}};
    ParvelADSR envelope;
    WidgetSetUp::envelopeSetUp(envelope, 5, 6, 7, 8, &delegate, *archive, juce::Colour(0xff4c4e51));
    // Bound to four parameters, the envelope reports ParameterIndex::several and answers per index
    // through getParameterValue.
    EXPECT_EQ(envelope.getParameterIndex(), ParameterIndex::several);
    EXPECT_FLOAT_EQ(envelope.getParameterValue(7), 1.0f);
    envelope.setSize(334, 142);
    // Handles 14 units wide at the peak, (17, 29).
    EXPECT_EQ(countColour(snapshot(envelope), juce::Colours::grey, {10, 22, 14, 14}), 196);
    // The plate's frame comes from the white scale9_panel piece.
    EXPECT_TRUE(near(envelope.getPlate().getFrame().fillColour, juce::Colours::white));
}
