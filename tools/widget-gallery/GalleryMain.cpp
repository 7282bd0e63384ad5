// orvelund-widget-gallery OUT.png [--archive PATH]
//
// Lays out every control of the widget toolkit in its states, with captions, on the editor's
// content colour, renders it without a window at twice and at once the size, and writes both
// renderings, one above the other, into one PNG. The skin comes from the archive given, else the
// installed one; with none the controls show their vector fallbacks.

#include "AssetArchive.h"
#include "SupportFolders.h"
#include "SyntheticMouseEvent.h"
#include "WidgetSetUp.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Canvas size in units; the PNG's upper rendering is twice this (2360 × 1880) and the lower one is
// this size, so the page comes to 2360 × (1880 + 8 + 940) = 2360 × 2828.
constexpr int galleryWidth = 1180;
constexpr int galleryHeight = 940;
// Between the two renderings in the PNG.
constexpr int renderingGap = 8;
// Canvas units that move a check box caption from its 32-unit box to the picture inside it.
constexpr float checkboxCaptionShift = 4.0f;

// Answers every control from a table of values, as the editor answers from the host parameters.
class GalleryValues : public MBParameterDelegate
{
public:
    // Storing the value lets a control read its own change back through getValue; hover and
    // gesture calls need no answer here.
    void parameterChanged(MBParameterComponent*, int index, float value) override { values[index] = value; }
    void mouseEntered(MBParameterComponent*, int) override {}
    void mouseExited(MBParameterComponent*, int) override {}
    void beginGesture(MBParameterComponent*, int) override {}
    void endGesture(MBParameterComponent*, int) override {}
    // Two decimals from the table value, e.g. 0.7 becomes "0.70".
    juce::String getValueText(int index) override { return juce::String(getValue(index), 2); }
    // Index 3 gives the tag "PAR3".
    juce::String getParameterTag(int index) override { return "PAR" + juce::String(index); }
    float getDefaultValue(int) override { return 0.5f; }
    // count() is checked first because the map's operator[] would insert a zero entry for an index
    // never bound; unbound indices read as 0.
    float getValue(int index) override { return values.count(index) != 0 ? values[index] : 0.0f; }

    // Keyed by the indices that bind() hands out, so each control has its own slot.
    std::map<int, float> values;
};

// Is its own tooltip parent for the note pop-up and its own background delegate, which draws the
// captions and rules into the rendered background.
class Gallery : public juce::Component, public MBTooltipParent, public MBBackground::Delegate
{
public:
    // The skin archive is held by reference, so it must outlive the gallery; main builds it first
    // in the same block.
    explicit Gallery(AssetArchive& skin)
        : archive(skin)
    {
        // The size is set before anything else because render at the end and the rules in
        // paintBackground both read getWidth and getHeight.
        setSize(galleryWidth, galleryHeight);
        titleFont = archive.getFont(WidgetSetUp::Assets::semiboldFont).withHeight(15.0f);
        noteFont = archive.getFont(WidgetSetUp::Assets::regularFont).withHeight(11.0f);
        // The content colour fills the canvas behind every control.
        background.setFillColour(juce::Colour(Palette::content));
        background.setDelegate(this);

        // Each builder adds its controls and pushes its captions and rules into notes and rules.
        buildKnobs();
        buildFadersAndButtons();
        buildRadioGroups();
        buildPadAndEnvelope();
        buildPopupTooltipAndMeters();

        // Runs only after all builders, so the background is rendered with every caption and rule
        // already in the lists.
        background.render(*this, (float)getWidth(), (float)getHeight());
    }

    // Only the pre-rendered background is drawn here; the controls are child components and paint
    // themselves on top.
    void paint(juce::Graphics& g) override { background.paintRendered(g, getLocalBounds().toFloat()); }

    // The size arguments are unused: every caption carries its own area and rules span the
    // component's width.
    void paintBackground(juce::Graphics& g, float, float) override
    {
        g.setColour(juce::Colour(Palette::caption));
        for (const auto& note : notes)
        {
            // Titles use the semibold font, bottom-left; state captions use the regular one,
            // centred. The final true makes overlong text end in an ellipsis.
            g.setFont(note.title ? titleFont : noteFont);
            g.drawText(note.text, note.area,
                       note.title ? juce::Justification::bottomLeft : juce::Justification::centred, true);
        }
        // Rules are drawn in the caption colour at a quarter alpha, inset 16 units from each side.
        g.setColour(juce::Colour(Palette::caption).withAlpha(0.25f));
        for (const auto& y : rules)
            g.drawHorizontalLine(y, 16.0f, (float)getWidth() - 16.0f);
    }

private:
    // One caption; title selects both its font and its justification.
    struct Note
    {
        juce::String text;
        juce::Rectangle<float> area;
        bool title;
    };

    // Creates a control, places it and gives ownership to owned; the reference stays valid because
    // moving the unique_ptr does not move the control.
    template <class Control>
    Control& add(int x, int y, int w = 0, int h = 0)
    {
        auto control = std::make_unique<Control>();
        auto& ref = *control;
        // With no width given only the position is set and the control keeps whatever size its own
        // set-up gives it.
        if (w > 0)
            ref.setBounds(x, y, w, h);
        else
            ref.setTopLeftPosition(x, y);
        addAndMakeVisible(ref);
        owned.push_back(std::move(control));
        return ref;
    }

    // A section heading with a rule above it.
    void section(const juce::String& text, int y)
    {
        // Headings are 600 × 20 units at x = 20, with the text set on the lower edge.
        notes.push_back({text, {20.0f, (float)y, 600.0f, 20.0f}, true});
        // The first heading at y = 16 gets no rule; one at 286 gets a rule at 278.
        if (y > 20)
            rules.push_back(y - 8);
    }
    // A small state caption centred under (or over) a place.
    void note(const juce::String& text, float centreX, float y, float width = 70.0f)
    {
        // The area is centred on centreX: at centreX 100 and width 70 it runs from 65 to 135, 14
        // units high.
        notes.push_back({text, {centreX - width / 2, y, width, 14.0f}, false});
    }

    // Buttons take their size from their pictures and have no colours of their own; without the
    // skin the gallery gives them both, as a creator would, so their vector drawing shows.
    void giveMissingButtonsALook(MBRadioButtons& group, float width, float height)
    {
        // Font and fallback colours go to every button, but sizes go only to entries whose width
        // is still 0 or less, so sizes taken from pictures are kept.
        for (int i = 0; i < group.getCount(); ++i)
        {
            auto& button = group.getButton(i);
            button.setFont(archive.getFont(WidgetSetUp::Assets::semiboldFont).withHeight(13.0f));
            button.setFallbackColours(juce::Colour(Palette::caption), juce::Colours::white,
                                      juce::Colour(Palette::window), juce::Colour(0xfff4f8fb),
                                      juce::Colour(Palette::caption), juce::Colour(0xffb8cad6));
            if (group.getEntry(i).width <= 0.0f)
            {
                group.getEntry(i).width = width;
                group.getEntry(i).height = height;
            }
        }
        // The group lays out again so that the new entry sizes take effect.
        group.resized();
    }

    // Indices are handed out in order 0, 1, 2 …, each seeded with its starting value; a pad takes
    // two and the envelope four.
    int bind(float value)
    {
        const int index = nextIndex++;
        values.values[index] = value;
        return index;
    }

    ParvelKnob& knob(int size, int marks, float value, int x, int y, const juce::String& caption)
    {
        auto& k = add<ParvelKnob>(x, y);
        WidgetSetUp::knobSetUp(k, bind(value), &values, archive, size, marks, caption);
        // Placed after set-up, so the size check sees the size that set-up produced.
        placeKnob(k, x, y, size);
        k.setValue(value);
        return k;
    }

    // Knobs whose front image is missing are 0 × 0; the gallery still shows them at their size.
    static void placeKnob(ParvelKnob& k, int x, int y, int size)
    {
        k.setPosition(x, y);
        if (k.getWidth() == 0)
        {
            // The size code, clamped to 0–3, picks a side: 1 gives 48 × 48 and any code above 3
            // gives 80.
            constexpr int sides[] = {32, 48, 64, 80};
            k.setBounds(x, y, sides[juce::jlimit(0, 3, size)], sides[juce::jlimit(0, 3, size)]);
        }
    }

    void buildKnobs()
    {
        section("KNOBS: every size, value 0 to 1, every marks style", 16);
        // The first row; the extra-small knobs sit 8 units below it and the medium one 8 above.
        const int y = 62;
        int x = 30;
        for (float v : {0.0f, 0.5f, 1.0f})
        {
            knob(ParvelKnob::extraSmall, 5, v, x, y + 8, "XS " + juce::String(v, 1));
            x += 56;
        }
        for (float v : {0.0f, 0.25f, 1.0f})
        {
            // Captions carry two decimals here, e.g. "S 0.25".
            knob(ParvelKnob::small, 3, v, x, y, "S " + juce::String(v, 2));
            x += 70;
        }
        knob(ParvelKnob::medium, 3, 0.7f, x, y - 8, "M 0.70");
        x += 96;

        auto& tempo = add<DelayKnob>(x, y);
        // The same tempo knob set-up is used twice, the second time frozen at 0.33.
        WidgetSetUp::delayKnobSetUp(tempo, bind(0.5f), &values, archive, 1, 3, "BPM");
        placeKnob(tempo, x, y, 1);
        tempo.setValue(0.5f);
        x += 70;
        // As the editor shows the tempo knob while the delay follows the host.
        auto& locked = add<DelayKnob>(x, y);
        WidgetSetUp::delayKnobSetUp(locked, bind(0.33f), &values, archive, 1, 3, "BPM");
        placeKnob(locked, x, y, 1);
        locked.setValue(0.33f);
        // Disabled and faded to 60% alpha; its caption sits 78 units below the row.
        locked.setEnabled(false);
        locked.setAlpha(0.6f);
        note("disabled", (float)x + 24, (float)y + 78);
        x += 90;

        // The resizable knob in its four sizes, then the small one in every marks style.
        const char* sizes[] = {"XS", "S", "M", "L"};
        // Sizes 0–3 are centred in an 80-unit band that is shifted up by 8: a 48-high knob lands
        // at y + 8, and a 0-high one at y + 32 before the fallback sizes it.
        for (int size = 0; size < 4; ++size)
        {
            auto& k = add<ResizeableParvelKnob>(x, y);
            WidgetSetUp::resizableKnobSetUp(k, bind(0.6f), &values, archive, size, 3, sizes[size]);
            placeKnob(k, x, y + (80 - k.getHeight()) / 2 - 8, size);
            k.setValue(0.6f);
            // The minimum width of 32 keeps the spacing when no picture gave the knob a width.
            x += juce::jmax(k.getWidth(), 32) + 22;
        }

        // The loop index is passed as the marks style, and values run from 0.15 to 0.90 in steps
        // of 0.15.
        const char* styles[] = {"grid", "rng-top-grid", "range-top", "range", "top", "shadow"};
        x = 30;
        const int y2 = 200;
        // The six knobs run from x = 30 to 450, leaving x at 534; the dragged knob goes at 554 and
        // the plain tip's at 684.
        for (int style = 0; style < 6; ++style)
        {
            auto& k = add<ResizeableParvelKnob>(x, y2);
            WidgetSetUp::resizableKnobSetUp(k, bind(0.15f * (float)(style + 1)), &values, archive, 1, style,
                                            styles[style]);
            placeKnob(k, x, y2, 1);
            k.setValue(0.15f * (float)(style + 1));
            x += 84;
        }

        // The value pop-up above a knob, as while it is dragged.
        auto& dragged = knob(ParvelKnob::small, 3, 0.8f, x + 20, y2, "dragged");
        // The tooltip is owned separately, outside owned, and is shown over the knob without being
        // added through add().
        tooltip = std::make_unique<ParvelTooltip>();
        WidgetSetUp::tooltipSetUp(*tooltip, archive);
        const juce::String text = "1.990 s";
        // Width is the text's width in the default font, rounded up, plus 6; height 15; set 8
        // units above the knob.
        tooltip->showFor(&dragged, std::ceil(juce::Font().getStringWidthFloat(text)) + 6.0f, 15.0f,
                         Placement::above, juce::Justification::centred, 8.0f, {});
        tooltip->setText(text);
        // Ten manual fade steps, then stopTimer keeps it where those steps left it for the
        // snapshot.
        for (int tick = 0; tick < 10; ++tick)
            tooltip->fadeStep();
        tooltip->stopTimer();
        // The toolkit's own tooltip, as drawn without the skin's box.
        auto& plainTarget = knob(ParvelKnob::small, 3, 0.3f, x + 150, y2, "plain tip");
        // The same show, fade and stop sequence, but 56 × 20 and 6 units above its knob.
        plainTip = std::make_unique<MBTooltip>();
        plainTip->showFor(&plainTarget, 56.0f, 20.0f, Placement::above, juce::Justification::centred, 6.0f,
                          {});
        plainTip->setText("30%");
        for (int tick = 0; tick < 10; ++tick)
            plainTip->fadeStep();
        plainTip->stopTimer();
    }

    void buildFadersAndButtons()
    {
        section("FADERS, BUTTONS, SWITCHES AND CHECK BOXES", 286);
        const int y = 324;
        int x = 24;
        for (float v : {0.0f, 0.5f, 1.0f})
        {
            // Three faders, each 32 × 113, at values 0, 0.5 and 1, spaced 50 units apart.
            auto& fader = add<ParvelSlider>(x, y, 32, 113);
            WidgetSetUp::faderSetUp(fader, bind(v), &values, archive, Placement::below, juce::String(v, 1));
            fader.setValue(v);
            x += 50;
        }
        auto& pressedFader = add<ParvelSlider>(x, y, 32, 113);
        WidgetSetUp::faderSetUp(pressedFader, bind(0.7f), &values, archive, Placement::below, "dragged");
        pressedFader.setValue(0.7f);
        // A press with no release, so the fader is drawn held.
        pressedFader.mouseDown(syntheticMouseEvent(pressedFader, {16, 20}));
        x += 64;
        // The toolkit slider without images: its vector track and handle.
        auto& bare = add<MBSlider>(x, y, 32, 113);
        bare.setHandleSize(24.0f, 12.0f);
        bare.setValue(0.35f);
        note("toolkit", (float)x + 16, (float)y + 116);
        x += 70;

        // Check boxes: off, on, pressed.
        int bx = x;
        // The pressed box starts off; only the held press on its switch sets it apart from the
        // first one.
        for (const auto& [state, caption] : {std::pair{0.0f, "off"}, {1.0f, "on"}, {0.0f, "pressed"}})
        {
            auto& box = add<ParvelCheckbox>(bx, y + 10, 32, 32);
            WidgetSetUp::checkboxSetUp(box, bind(state), &values, archive, caption, Placement::below);
            // As the editor places them: the caption under the 16-unit box drawn in the middle.
            box.setLabelOffset(box.getLabelOffset() + juce::Point<float>(0.0f, checkboxCaptionShift));
            box.setValue(state);
            // The caption is a const char*, so it is wrapped in a String to compare the text
            // rather than the pointer.
            if (juce::String(caption) == "pressed")
                box.getSwitch().mouseDown(syntheticMouseEvent(box.getSwitch(), {16, 16}));
            bx += 56;
        }
        // The switch on its own, in its vector drawing.
        for (bool on : {false, true})
        {
            // Two bare switches, 40 × 24 and 50 apart, in their off and on states.
            auto& s = add<MBSwitchButton>(bx, y + 14, 40, 24);
            s.setState(on);
            bx += 50;
        }
        // bx has moved 100 past the first switch, so bx − 55 is the midpoint between the two
        // switch centres (x + 188 and x + 238 give x + 213).
        note("switch", (float)bx - 55, (float)y + 44, 100.0f);

        // Push buttons from the note picture: normal, pressed, not clickable; then the fallback.
        int px = x;
        const int py = y + 74;
        // The third note step's image base; "_off" and "_mousedown" are appended for the two
        // pictures.
        const juce::String quarter = WidgetSetUp::noteSteps[2].imageBase;
        const auto picture = archive.loadImage((quarter + "_off.png").toRawUTF8());
        const auto picturePressed = archive.loadImage((quarter + "_mousedown.png").toRawUTF8());
        for (int state = 0; state < 4; ++state)
        {
            // States 0–2 are 30 × 30 with pictures; state 3 is 60 wide with none and so shows the
            // fallback drawing.
            auto& b = add<MBButton>(px, py, state == 3 ? 60 : 30, 30);
            if (state < 3)
            {
                b.setDefaultImage(picture);
                b.setMouseDownImage(picturePressed);
                b.setHasMouseDownImage(true);
                const auto size = displaySizeOf(picture);
                b.setImageDrawSize(size.x, size.y);
            }
            if (state == 1)
                b.mouseDown(syntheticMouseEvent(b, {5, 5}));
            if (state == 2)
                b.setClickable(false);
            const char* captions[] = {"button", "pressed", "unclickable", "fallback"};
            // Each caption is centred under its button, 32 units below its top.
            note(captions[state], (float)px + (float)b.getWidth() / 2, (float)py + 32);
            px += b.getWidth() + 34;
        }
        // A second picture-less button, this one held pressed.
        auto& pressedFallback = add<MBButton>(px, py, 60, 30);
        pressedFallback.mouseDown(syntheticMouseEvent(pressedFallback, {5, 5}));
        note("pressed", (float)px + 30, (float)py + 32);
    }

    void buildRadioGroups()
    {
        const int x = 720;
        const int y = 324;
        // Pushed directly instead of through section() so that no full-width rule cuts across the
        // faders in the left column.
        notes.push_back({"RADIO GROUPS", {(float)x, 286.0f, 400.0f, 20.0f}, true});

        // The ratio buttons: value pictures, vertical, the third selected and the last pressed.
        auto& ratio = add<ParvelRadioButtons>(x, y + 6);
        // One vertical column; the captions placed below name button 2 as selected at value 0.5
        // and button 4 as pressed.
        ratio.setVertical(true);
        ratio.setRowGap(4.0f);
        ratio.setGridGroups(1);
        ratio.setMappingMode(MBRadioButtons::truncatedSteps);
        ratio.setParameterIndex(bind(0.5f));
        ratio.setDelegate(&values);
        for (const char* name : {"05", "1", "2", "3", "4"})
            WidgetSetUp::addValueImageButton(ratio, archive, name);
        // Gives picture-less entries 24 × 22 before the group is sized.
        giveMissingButtonsALook(ratio, 24.0f, 22.0f);
        // 126 = five 22-unit rows plus four 4-unit gaps.
        ratio.setSize(24, 126);
        ratio.setBackgroundImageAndLabel({}, "x", WidgetSetUp::captionStyle(archive, Placement::above));
        ratio.setValue(0.5f);
        // Held press on the last button.
        ratio.getButton(4).mouseDown(syntheticMouseEvent(ratio.getButton(4), {2, 2}));
        note("pressed: 4", (float)x + 62, (float)y + 112, 60.0f);
        note("selected: 2", (float)x + 62, (float)y + 58, 60.0f);

        // Buttons without images: lettered, with their fill colours for normal, hover and selected.
        auto& letters = add<ParvelRadioButtons>(x + 120, y + 20);
        letters.setGridGroups(1);
        letters.setColumnGap(4.0f);
        for (int i = 0; i < 4; ++i)
            letters.addButton({}, {}, {}, {}, {});
        giveMissingButtonsALook(letters, 34.0f, 24.0f);
        // 152 units for four 34-wide buttons with 4-unit gaps.
        letters.setSize(4 * 38, 24);
        // Value 1.0: the caption marks the fourth button as selected.
        letters.setValue(1.0f);
        // A mouse enter with no exit, so button 1 is drawn hovered.
        letters.getButton(1).mouseEnter(syntheticMouseEvent(letters.getButton(1), {2, 2}));
        note("normal", (float)x + 137, (float)y + 46, 40.0f);
        note("hover", (float)x + 175, (float)y + 46, 40.0f);
        note("normal", (float)x + 213, (float)y + 46, 40.0f);
        note("selected", (float)x + 251, (float)y + 46, 44.0f);

        // The note grid as the pop-up shows it, one row.
        auto& noteRow = add<ParvelRadioButtons>(x + 120, y + 78);
        noteRow.setGridGroups(1);
        noteRow.setColumnGap(5.0f);
        noteRow.setMappingMode(MBRadioButtons::truncatedSteps);
        for (const auto& step : WidgetSetUp::noteSteps)
        {
            const juce::String base = step.imageBase;
            WidgetSetUp::addButton(noteRow, archive, archive.loadImage((base + "_on.png").toRawUTF8()),
                                   archive.loadImage((base + "_off.png").toRawUTF8()),
                                   archive.loadImage((base + "_mousedown.png").toRawUTF8()), step.caption);
        }
        giveMissingButtonsALook(noteRow, 24.0f, 24.0f);
        // 174 = 6 × 29, i.e. 24-wide buttons with 5-unit gaps.
        noteRow.setSize(6 * 29, 24);
        noteRow.setValue(0.6f);
        // Button 0 is held pressed while the value 0.6 selects another button, named by the
        // caption at x + 219.
        noteRow.getButton(0).mouseDown(syntheticMouseEvent(noteRow.getButton(0), {2, 2}));
        note("pressed", (float)x + 132, (float)y + 64, 40.0f);
        note("selected", (float)x + 219, (float)y + 64, 44.0f);
    }

    void buildPadAndEnvelope()
    {
        section("XY PADS AND THE ENVELOPE EDITOR", 494);
        const int y = 544;
        // Shared title style, placed above-left and offset by 27, 10.
        const auto title = WidgetSetUp::largeCaptionStyle(archive, Placement::aboveLeft, {27.0f, 10.0f});

        auto& carrier = add<ParvelXYPad>(20, y, 264, 142);
        // The pad binds two indices, 0.3 for one axis and 0.7 for the other.
        WidgetSetUp::xyPadSetUp(carrier, bind(0.3f), bind(0.7f), &values, archive, "PWM", "MORPH");
        carrier.setBackgroundImageAndLabel({}, "CARRIER", title);
        note("normal", 152.0f, (float)y + 146);

        auto& modulator = add<ParvelXYPad>(300, y, 230, 142);
        WidgetSetUp::xyPadSetUp(modulator, bind(0.75f), bind(0.25f), &values, archive, "PWM", "MORPH");
        modulator.setBackgroundImageAndLabel({}, "MODULATOR", title);
        // A held press at (100, 100) draws the pad as dragged.
        modulator.mouseDown(syntheticMouseEvent(modulator, {100, 100}));
        note("dragged", 415.0f, (float)y + 146);

        auto& envelope = add<ParvelADSR>(546, y, 334, 142);
        // Bound in the order a, d, s, r, so the four indices are consecutive.
        const int a = bind(0.35f), d = bind(0.5f), s = bind(0.6f), r = bind(0.55f);
        WidgetSetUp::envelopeSetUp(envelope, a, d, s, r, &values, archive, juce::Colour(Palette::envelope));
        envelope.setBackgroundImageAndLabel({}, "ADSR", title);
        // Press on the decay point: it is drawn active and its segment highlighted.
        const auto geometry = envelope.getGeometry(envelope.readValues());
        envelope.mouseDown(syntheticMouseEvent(envelope, geometry.decayEnd - juce::Point<float>(4.0f, 0.0f)));
        note("decay point selected", 713.0f, (float)y + 146, 160.0f);
    }

    void buildPopupTooltipAndMeters()
    {
        // Plates: framed with a title, and a caption alone where the frame is off.
        const int y = 776;
        // Heading at 730, so its rule is at 722.
        section("PLATES", y - 46);
        auto& framed = add<ParvelPlate>(20, y, 254, 110);
        WidgetSetUp::plateSetUp(framed, archive);
        framed.setBackgroundImageAndLabel(
            {}, "DELAY", WidgetSetUp::largeCaptionStyle(archive, Placement::aboveLeft, {27.0f, 10.0f}));
        note("plate", 147.0f, (float)y + 90);
        auto& bare = add<ParvelPlate>(300, y, 200, 110);
        // With the frame off, only the caption is left.
        bare.setShowPlate(false);
        bare.setBackgroundImageAndLabel(
            {}, "(relative)", WidgetSetUp::captionStyle(archive, Placement::aboveRight, {-27.0f, 8.0f}));
        note("plate without its frame", 400.0f, (float)y + 50, 160.0f);

        // The note pop-up, open beside its value button.
        const int popupTitleX = 540;
        notes.push_back({"NOTE POP-UP", {(float)popupTitleX, (float)y - 46, 200.0f, 20.0f}, true});
        popup = std::make_unique<ParvelPopupList>();
        // The gallery itself is passed as the tooltip parent.
        WidgetSetUp::notePopupSetUp(*popup, archive, this, bind(0.4f), &values);
        auto& button = popup->getParameterButton();
        const auto first =
            archive.loadImage((juce::String(WidgetSetUp::noteSteps[0].imageBase) + "_off.png").toRawUTF8());
        // Without a valid picture, for example with no archive, the value button falls back to 24
        // × 24.
        const auto firstSize = first.isValid() ? displaySizeOf(first).toInt() : juce::Point<int>(24, 24);
        button.setBounds(popupTitleX, y + 18, firstSize.x, firstSize.y);
        // The value button is a child of the gallery, placed beside the pop-up.
        addAndMakeVisible(button);
        button.syncFromDelegate(false);
        // One horizontal row of note buttons in the pop-up.
        giveMissingButtonsALook(popup->getContent(), 24.0f, 24.0f);
        popup->getContent().setVertical(false);
        popup->getContent().setGridGroups(1);
        placePopup(*popup);
        popup->show();
        note("value button", (float)popupTitleX + 12, (float)y, 90.0f);

        // Meters from silence to beyond full scale.
        const int mx = 860;
        notes.push_back({"METERS", {(float)mx, (float)y - 46, 200.0f, 20.0f}, true});
        // From silence to 4 dB over full scale; the right channel reads 3 dB below the left.
        const float levels[] = {-100.0f, -40.0f, -12.0f, -2.0f, 4.0f};
        for (size_t i = 0; i < std::size(levels); ++i)
        {
            // Meters are 60 apart from 860; the last ends at 1113, inside the 1180-unit canvas.
            const int x = mx + (int)i * 60;
            auto& meters = add<ParvelMeters>(x, y, 13, 135);
            WidgetSetUp::meterSetUp(meters, archive);
            meters.getLeft().setLevel(levels[i]);
            meters.getRight().setLevel(levels[i] - 3.0f);
            // The int cast gives captions such as "-100 dB" and "4 dB".
            note(juce::String((int)levels[i]) + " dB", (float)x + 6, (float)y + 138, 56.0f);
        }
    }

    // Held by reference and not owned.
    AssetArchive& archive;
    // Declared before owned, so it is destroyed after the controls that keep a pointer to it.
    GalleryValues values;
    MBBackground background;
    juce::Font titleFont, noteFont;
    std::vector<Note> notes;
    std::vector<int> rules;
    int nextIndex = 0;
    // Owns every control made by add(); destroyed before values and background.
    std::vector<std::unique_ptr<juce::Component>> owned;
    // The tooltips and the pop-up are held apart from owned because they are not created through
    // add().
    std::unique_ptr<ParvelTooltip> tooltip;
    std::unique_ptr<MBTooltip> plainTip;
    std::unique_ptr<ParvelPopupList> popup;
};

int usage()
{
    // Exit code 2 marks a usage error.
    std::cerr << "usage: orvelund-widget-gallery OUT.png [--archive PATH]" << std::endl;
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    // Arguments are parsed before the JUCE initialiser, so a usage error exits without starting
    // it.
    juce::String outPath, archivePath;
    bool archiveGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument(argv[i]);
        if (argument == "--archive")
        {
            // "--archive" as the last argument has no path to read, so it is a usage error.
            if (++i >= argc)
                return usage();
            archivePath = argv[i];
            archiveGiven = true;
        }
        else if (outPath.isEmpty() && !argument.startsWith("--"))
            outPath = argument;
        else
            return usage();
    }
    // A second path, an unknown "--" option, or no output path at all is rejected.
    if (outPath.isEmpty())
        return usage();

    // Must exist before the archive loads fonts and images or any component is built.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // An archive given on the command line is never replaced by the installed one, even when it
    // does not exist.
    if (!archiveGiven)
    {
        const auto installed = SupportFolders::installed().assetArchiveFile();
        if (installed.existsAsFile())
            archivePath = installed.getFullPathName();
    }
    // This is only a warning: the gallery is still drawn, with vector fallbacks.
    if (archivePath.isEmpty() || !juce::File(archivePath).existsAsFile())
        std::cerr << "orvelund-widget-gallery: no asset archive"
                  << (archivePath.isEmpty() ? juce::String() : " at " + archivePath)
                  << ": drawing the vector fallbacks" << std::endl;

    // Declared outside the block so the page outlives the archive and the gallery, which are
    // destroyed at its end.
    juce::Image page;
    {
        AssetArchive archive(archivePath);
        Gallery gallery(archive);
        // At 2.0 the snapshot is 2360 × 1880; at 1.0 it is 1180 × 940.
        const auto twice = gallery.createComponentSnapshot(gallery.getLocalBounds(), true, 2.0f);
        const auto once = gallery.createComponentSnapshot(gallery.getLocalBounds(), true, 1.0f);

        // The page is as wide as the larger rendering; the smaller one starts at y = 1888 and the
        // window colour fills the space to its right.
        page = juce::Image(juce::Image::ARGB, twice.getWidth(),
                           twice.getHeight() + renderingGap + once.getHeight(), true);
        juce::Graphics g(page);
        g.fillAll(juce::Colour(Palette::window));
        g.drawImageAt(twice, 0, 0);
        g.drawImageAt(once, 0, twice.getHeight() + renderingGap);
    }

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(outPath);
    // Writing into a temporary file and then overwriting means a failed write leaves any existing
    // output file as it was.
    juce::TemporaryFile temporary(out);
    {
        // The stream is scoped so that it is closed before the temporary file replaces the target.
        juce::FileOutputStream stream(temporary.getFile());
        if (!stream.openedOk() || !juce::PNGImageFormat().writeImageToStream(page, stream))
        {
            std::cerr << "orvelund-widget-gallery: cannot write " << out.getFullPathName() << std::endl;
            return 1;
        }
    }
    if (!temporary.overwriteTargetFileWithTemporary())
    {
        std::cerr << "orvelund-widget-gallery: cannot write " << out.getFullPathName() << std::endl;
        return 1;
    }
    // Reports the page size, e.g. 2360 x 2828.
    std::cout << "wrote " << out.getFullPathName() << " (" << page.getWidth() << " x " << page.getHeight()
              << ")" << std::endl;
    return 0;
}
