/*
 * Tests the browser's widgets on their own, without a store or controller: the embedded images and
 * typefaces, the simple button's click and drawing rules, the preset bar, the list's click rules,
 * and the pixel layout of the button row and dialogue boxes. Events are delivered by calling
 * mouseDown and mouseUp directly with synthetic events, or through clickAt, which hit tests from a
 * visible root; drawing is checked by painting into images. Table-driven tests make a fresh widget
 * per case or move to a fresh row, so one case's state does not carry into the next.
 */
#include "BrowserAssets.h"
#include "BrowserTestSupport.h"
#include "PMList.h"
#include "PMModalDialogue.h"
#include "PMPanel.h"
#include "PMRevealButton.h"
#include "PMSaveAs.h"
#include "PMScrollableList.h"
#include "PMSimpleButton.h"

#include <gtest/gtest.h>

using namespace browsertest;

namespace
{
// Counts delegate calls so a test can tell a click from a press that did not fire.
struct ClickCounter : PMSimpleButton::Delegate
{
    void buttonClicked(PMSimpleButton*) override { ++clicks; }
    int clicks = 0;
};

// Records row clicks and trash clicks separately as (list id, row index), in the order they
// arrive.
struct ListRecorder : PMList::Delegate
{
    void rowClicked(int listId, int rowIndex) override { rows.push_back({listId, rowIndex}); }
    void deleteClicked(int listId, int rowIndex) override { deletes.push_back({listId, rowIndex}); }
    std::vector<std::pair<int, int>> rows;
    std::vector<std::pair<int, int>> deletes;
};

// Opaque 64 x 64 fills in distinct colours let a test tell which state's image a button draws.
juce::Image solid(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    image.clear(image.getBounds(), colour);
    return image;
}

// The most opaque pixel a component paints on its own (its children left out).
float peakAlpha(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    // paint is called directly rather than through the component's full paint path, so children
    // add nothing; 0 means the component itself leaves every pixel transparent.
    component.paint(g);
    float peak = 0.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            peak = std::max(peak, image.getPixelAt(x, y).getFloatAlpha());
    return peak;
}
} // namespace

TEST(BrowserAssets, EmbedsEveryImageAtItsSizeAndBothTypefaces)
{
    using I = BrowserImage;
    struct Case
    {
        I image;
        int width, height;
    };
    const Case cases[] = {
        {I::deleteNormal, 96, 48},     {I::deletePressed, 96, 48},    {I::cancelNormal, 96, 48},
        {I::cancelPressed, 96, 48},    {I::saveNormal, 112, 48},      {I::savePressed, 112, 48},
        {I::saveDisabled, 112, 48},    {I::overwriteNormal, 112, 48}, {I::overwritePressed, 112, 48},
        {I::saveAsNormal, 144, 48},    {I::saveAsPressed, 144, 48},   {I::rowSaveNormal, 106, 48},
        {I::rowSavePressed, 106, 48},  {I::rowSaveDisabled, 106, 48}, {I::loadNormal, 120, 48},
        {I::loadPressed, 120, 48},     {I::exportNormal, 136, 48},    {I::exportPressed, 136, 48},
        {I::trashNormal, 36, 36},      {I::trashPressed, 36, 36},     {I::captionPresetName, 106, 14},
        {I::captionCategory, 82, 14},  {I::captionPreset, 60, 14},    {I::frameTop, 32, 32},
        {I::frameLeft, 32, 32},        {I::frameBottom, 32, 32},      {I::frameRight, 32, 32},
        {I::frameTopLeft, 32, 32},     {I::frameTopRight, 32, 32},    {I::frameBottomLeft, 32, 32},
        {I::frameBottomRight, 32, 32}, {I::frameCentre, 32, 32},
    };
    // Fails to compile when an image is added to the assets without a row here.
    static_assert(std::size(cases) == BrowserAssets::imageCount);

    const juce::SharedResourcePointer<BrowserAssets> assets;
    for (const auto& c : cases)
    {
        const auto& image = assets->image(c.image);
        // Stops at the first missing image, naming its file, since its size checks would then mean
        // nothing.
        ASSERT_TRUE(image.isValid()) << BrowserAssets::fileNameOf(c.image);
        EXPECT_EQ(image.getWidth(), c.width) << BrowserAssets::fileNameOf(c.image);
        EXPECT_EQ(image.getHeight(), c.height) << BrowserAssets::fileNameOf(c.image);
    }
    ASSERT_TRUE(assets->hasTypefaces());
    EXPECT_EQ(assets->regularFont(18.0f).getTypefaceName(), "Overpass");
    EXPECT_EQ(assets->semiBoldFont(13.0f).getTypefaceName(), "Overpass");
    // Both typefaces share one name, so distinct typeface objects are what tells regular from
    // semibold.
    EXPECT_NE(assets->regularFont(18.0f).getTypefacePtr(), assets->semiBoldFont(18.0f).getTypefacePtr());
    EXPECT_EQ(assets->semiBoldFont(13.0f).getHeight(), 13.0f);
}

TEST(PMSimpleButton, FiresOnlyWhenEnabledAndReleasedOverItself)
{
    struct Case
    {
        const char* what;
        bool enabled;
        juce::Point<float> release;
        int clicks;
    };
    // The button is 48 x 24, so (47, 23) is its last pixel while (48, 5) and (10, -1) lie one
    // pixel outside. Every case presses at (10, 5); only an enabled button becomes pressed, and
    // none stays pressed after the release.
    const Case cases[] = {
        {"released inside", true, {10, 5}, 1},
        {"released on the last pixel", true, {47, 23}, 1},
        {"released right of it", true, {48, 5}, 0},
        {"released above it", true, {10, -1}, 0},
        {"disabled", false, {10, 5}, 0},
    };
    for (const auto& c : cases)
    {
        PMSimpleButton button;
        ClickCounter counter;
        button.setDelegate(&counter);
        button.setBounds(0, 0, 48, 24);
        button.setButtonEnabled(c.enabled);
        button.mouseDown(mouseEvent(button, {10, 5}));
        EXPECT_EQ(button.isPressed(), c.enabled) << c.what;
        button.mouseUp(mouseEvent(button, c.release));
        EXPECT_EQ(counter.clicks, c.clicks) << c.what;
        EXPECT_FALSE(button.isPressed()) << c.what;
    }
}

TEST(PMSimpleButton, DrawsTheImageOfItsStateAtItsDrawSizeAndNothingWithoutOne)
{
    PMSimpleButton button;
    const auto normal = solid(juce::Colours::red);
    const auto pressed = solid(juce::Colours::green);
    const auto disabled = solid(juce::Colours::blue);
    button.setImages(normal, pressed, disabled);
    button.setBounds(0, 0, 32, 32);
    button.setDrawSize(40.0f, 40.0f);

    // Disabled outranks pressed, and re-enabling shows the normal image rather than the press that
    // was under way.
    EXPECT_EQ(button.currentImage(), normal);
    button.mouseDown(mouseEvent(button, {5, 5}));
    EXPECT_EQ(button.currentImage(), pressed);
    button.setButtonEnabled(false);
    EXPECT_EQ(button.currentImage(), disabled);
    button.setButtonEnabled(true);
    EXPECT_EQ(button.currentImage(), normal) << "a press cut short by disabling does not linger";

    // 40 × 40 centred on 32 × 32 covers the whole button.
    const auto picture = button.createComponentSnapshot(button.getLocalBounds());
    // A 40 x 40 image centred on 32 x 32 starts at -4, so both corner pixels are red; the alpha
    // bound allows for smoothing at the scaled edge.
    for (const auto corner : {juce::Point<int>(0, 0), juce::Point<int>(31, 31)})
    {
        const auto pixel = picture.getPixelAt(corner.x, corner.y);
        EXPECT_EQ(pixel.getRed(), 255) << corner.toString();
        EXPECT_GT(pixel.getAlpha(), 250) << corner.toString();
    }

    // Null images for every state leave the button fully transparent.
    button.setImages({}, {}, {});
    EXPECT_EQ(peakAlpha(button), 0.0f);
}

TEST(PMRevealButton, ReportsClicksAndDrawsItsPressedNameAtSeventyPercent)
{
    struct Recorder : PMRevealButton::Delegate
    {
        void openClicked() override { calls.push_back("open"); }
        void nextClicked() override { calls.push_back("next"); }
        void previousClicked() override { calls.push_back("previous"); }
        bool hasNext() override { return true; }
        bool hasPrevious() override { return true; }
        std::vector<std::string> calls;
    } recorder;

    PresetViewStyle style;
    style.useArrowImages = true; // no images: the arrows draw nothing
    PMRevealButton bar(style);
    bar.setDelegate(&recorder);
    bar.setBounds(0, 0, 282, 32);
    bar.setVisible(true);
    // Until a valid record is shown the bar reads "Unknown" in the detached colour; a valid record
    // switches it to the caption colour.
    EXPECT_EQ(bar.getDisplayedPreset().name, "Unknown");
    EXPECT_EQ(bar.getTextColour(), juce::Colour(0xff804a4a));
    EXPECT_EQ(bar.getLeftArrow().getBounds(), juce::Rectangle<int>(0, 0, 32, 32));
    // The arrows are 32 x 32 squares at each end of the 282-wide bar, the right one at 282 - 32 =
    // 250.
    EXPECT_EQ(bar.getRightArrow().getBounds(), juce::Rectangle<int>(250, 0, 32, 32));

    PresetEntry record;
    record.valid = true;
    // Wide glyphs give enough opaque text for the peak alpha to compare pressed against normal
    // drawing.
    record.name = "MMMMMMMM";
    bar.setDisplayedPreset(record);
    EXPECT_EQ(bar.getTextColour(), juce::Colour(0xff4a4a4a));

    const float normal = peakAlpha(bar);
    bar.mouseDown(mouseEvent(bar, {140, 16}));
    const float pressed = peakAlpha(bar);
    EXPECT_NEAR(pressed / normal, 0.7f, 0.01f);

    // y 40 lies below the 32-tall bar, so this release opens nothing; the three clicks then hit
    // the middle, the left arrow and the right arrow, in that order.
    bar.mouseUp(mouseEvent(bar, {140, 40})); // released below the bar: no open
    clickAt(bar, {140, 16});
    clickAt(bar, {16, 16});
    clickAt(bar, {266, 16});
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"open", "previous", "next"}));
}

TEST(PMList, AClickHighlightsAndReportsButNotOnAHighlightedRowOrAfterAScroll)
{
    PMList list(1);
    ListRecorder recorder;
    list.setDelegate(&recorder);
    PMScrollableList viewport(list);
    for (int i = 0; i < 30; ++i)
        list.addRow("Row " + juce::String(i), i, false, false);
    viewport.setBounds(0, 0, 200, 240);
    viewport.setVisible(true);
    // Thirty rows of 24 pixels make a list 720 tall, so the 240-tall viewport can scroll.
    EXPECT_EQ(list.getBounds(), juce::Rectangle<int>(0, 0, 192, 30 * 24));
    EXPECT_EQ(viewport.getScrollBarThickness(), 4);

    struct Case
    {
        const char* what;
        int scrollWhilePressed;
        juce::Point<float> release;
        bool clicks;
    };
    // A row is 24 tall, so a release at y 24 is the first pixel below it. One pixel of scrolling
    // during the press still counts as a click; two down or three up cancel it.
    const Case cases[] = {
        {"still", 0, {50, 12}, true},
        {"a pixel of wobble", 1, {50, 12}, true},
        {"scrolled two pixels", 2, {50, 12}, false},
        {"scrolled back up", -3, {50, 12}, false},
        {"released below the row", 0, {50, 24}, false},
    };
    // Each case moves to the next row, 5 to 9, because a click on a highlighted row is ignored and
    // a firing case leaves its row highlighted.
    int row = 5;
    for (const auto& c : cases)
    {
        recorder.rows.clear();
        // Every case starts from the same scroll position and then shifts it by the case's amount
        // while the press is held.
        viewport.setViewPosition(0, 10);
        auto& item = *list.getRow(row);
        item.mouseDown(mouseEvent(item, {50, 12}));
        viewport.setViewPosition(0, 10 + c.scrollWhilePressed);
        item.mouseUp(mouseEvent(item, c.release));
        EXPECT_EQ(recorder.rows.size(), c.clicks ? 1u : 0u) << c.what;
        if (c.clicks)
        {
            EXPECT_EQ(recorder.rows.front(), std::make_pair(1, row)) << c.what;
            EXPECT_EQ(list.getHighlightedRow(), row) << c.what;
            // The row is highlighted now: another click on it is no click at all.
            clickOn(list, item);
            EXPECT_EQ(recorder.rows.size(), 1u) << c.what;
        }
        ++row;
    }
}

TEST(PMList, ShowsEmptyOnlyWithoutRowsAndTrashOnlyOnDeletableRows)
{
    PMList list(1);
    ListRecorder recorder;
    list.setDelegate(&recorder);
    list.setBounds(0, 0, 200, 100);
    list.setVisible(true);
    // With no rows the list paints its empty text, so some pixel is opaque.
    EXPECT_GT(peakAlpha(list), 0.0f) << "[EMPTY]";

    list.addRow("Factory", 0, false, false);
    list.addRow("Mine", 1, true, true);
    list.resized();
    EXPECT_EQ(peakAlpha(list), 0.0f) << "rows paint themselves; the list paints nothing";
    // Only the row added with both flags true gets a trash; it sits at the right end of the
    // 200-wide row, 20 x 24 from x 180.
    EXPECT_EQ(list.getRow(0)->getDeleteButton(), nullptr);
    auto* trash = list.getRow(1)->getDeleteButton();
    ASSERT_NE(trash, nullptr);
    EXPECT_EQ(trash->getBounds(), juce::Rectangle<int>(180, 0, 20, 24));
    clickOn(list, *trash);
    EXPECT_EQ(recorder.deletes, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(recorder.rows.empty()) << "the trash is not a click on the row";
}

TEST(BrowserLayout, ButtonRowSaveAsBoxAndConfirmationBoxLandOnTheirPixels)
{
    PMPanel panel;
    panel.setBounds(0, 0, 277, 24);
    // Four buttons of 53, 72, 60 and 68 with 8-pixel gaps fill the 277 width exactly: 53 + 8 = 61,
    // 61 + 72 + 8 = 141, 141 + 60 + 8 = 209, 209 + 68 = 277.
    EXPECT_EQ(panel.getSaveButton().getBounds(), juce::Rectangle<int>(0, 0, 53, 24));
    EXPECT_EQ(panel.getSaveAsButton().getBounds(), juce::Rectangle<int>(61, 0, 72, 24));
    EXPECT_EQ(panel.getLoadButton().getBounds(), juce::Rectangle<int>(141, 0, 60, 24));
    EXPECT_EQ(panel.getExportButton().getBounds(), juce::Rectangle<int>(209, 0, 68, 24));

    // The boxes of a full-layout browser: 322 × 325 less 13 on every side.
    PMSaveAs saveAs;
    // 322 - 26 = 296 and 325 - 26 = 299. Save and overwrite share one rectangle; cancel ends at
    // 184, eight pixels left of it.
    saveAs.setBounds(0, 0, 296, 299);
    EXPECT_EQ(saveAs.getNameField().getBounds(), juce::Rectangle<int>(48, 140, 200, 24));
    EXPECT_EQ(saveAs.getSaveButton().getBounds(), juce::Rectangle<int>(192, 168, 56, 24));
    EXPECT_EQ(saveAs.getOverwriteButton().getBounds(), juce::Rectangle<int>(192, 168, 56, 24));
    EXPECT_EQ(saveAs.getCancelButton().getBounds(), juce::Rectangle<int>(136, 168, 48, 24));

    PMModalDialogue dialogue;
    dialogue.setBounds(0, 0, 296, 299);
    // Cancel ends at 205, ten pixels before delete at 215; the 240-wide labels at x 28 leave 28 on
    // each side of the 296 width.
    EXPECT_EQ(dialogue.getDeleteButton().getBounds(), juce::Rectangle<int>(215, 175, 48, 24));
    EXPECT_EQ(dialogue.getCancelButton().getBounds(), juce::Rectangle<int>(157, 175, 48, 24));
    EXPECT_EQ(dialogue.getTitleLabel().getBounds(), juce::Rectangle<int>(28, 99, 240, 20));
    EXPECT_EQ(dialogue.getMessageLabel().getBounds(), juce::Rectangle<int>(28, 134, 240, 15));
}
