/*
 * Exercises the preset browser's view and bar through simulated clicks and key presses: listing
 * categories and presets, stepping with the arrows, scroll positions, closing by the outer margin,
 * confirmed deletes, Save As, Save and PNG snapshots. The fixture writes user presets whose values
 * follow valueOf, so values[0] shows which preset was loaded. expectCurrent checks that the store,
 * bar, shown category and highlighted row all agree. A box counts as showing only while its parent
 * is the view. Tests that change the user presets call build() afterwards so the store lists them.
 */
#include "BrowserTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace browsertest;

namespace
{
// Category -1 stands for "detached" in the cases that use it.
struct Position
{
    int category, index;
};

class PresetManagerViewTest : public BrowserTest
{
protected:
    static float valueOf(Position p)
    {
        switch (p.category)
        {
        case leads:
            return leadValue(p.index);
        case basses:
            return bassValue(p.index);
        case pads:
            return padValue(p.index);
        case user:
            // User preset i holds 0.41 + 0.01 * i, so "Mine A" is 0.41 and "Mine B" is 0.42, as
            // the Save test expects.
            return 0.41f + 0.01f * (float)p.index;
        default:
            return otherValue(p.category);
        }
    }

    void writeUserPresets(int count)
    {
        // The folder is emptied first, so looping cases that shrink the count do not keep presets
        // from earlier iterations.
        userPresets().deleteRecursively();
        userPresets().createDirectory();
        for (int i = 0; i < count; ++i)
            writeUserPreset("Mine " + juce::String::charToString((juce::juce_wchar)('A' + i)),
                            valueOf({user, i}));
    }

    void expectCurrent(Position p, const char* what)
    {
        EXPECT_TRUE(store->getCurrent().valid) << what;
        EXPECT_EQ(store->getCurrent().categoryIndex, p.category) << what;
        EXPECT_EQ(store->getCurrent().index, p.index) << what;
        EXPECT_EQ(bar().getDisplayedPreset().path, store->getCurrent().path) << what;
        EXPECT_EQ(view().getShownCategory(), p.category) << what;
        EXPECT_EQ(highlightedPresetRow(), p.index) << what;
    }

    // Offsets a point given in the view's own coordinates by the view's position, for clicks sent
    // to the host.
    juce::Point<int> inView(int x, int y) { return view().getPosition() + juce::Point<int>(x, y); }

    // Types into the save-as box's field as a user would, key by key.
    void type(const juce::String& text)
    {
        auto& field = view().getSaveAsBox().getNameField();
        for (const auto character : text)
            field.keyPressed(juce::KeyPress((int)character, {}, character));
        // Pending messages are handled here, so the box's reaction to the text is complete before
        // a test checks it.
        dispatchPendingMessages();
    }
    void replaceName(const juce::String& text)
    {
        // Cleared the way select-all and Delete would; the field settles before the typing.
        view().getSaveAsBox().getNameField().setText({}, true);
        dispatchPendingMessages();
        type(text);
    }
    void pressReturn()
    {
        pressKey(view().getSaveAsBox().getNameField(), juce::KeyPress(juce::KeyPress::returnKey));
    }
    // The box is created once and attached only while it is open, so being parented to the view is
    // the test for its showing.
    bool saveAsShowing() { return view().getSaveAsBox().getParentComponent() == &view(); }
    bool confirmationShowing() { return view().getConfirmationBox().getParentComponent() == &view(); }
    void clickTrash(int row)
    {
        auto* trash = presetRow(row).getDeleteButton();
        // Only user preset rows carry a delete button, so a null here means the row is a factory
        // one.
        ASSERT_NE(trash, nullptr);
        clickOn(host(), *trash);
    }

    void writeSnapshot(const char* name, juce::Rectangle<int> area)
    {
        const auto folder = juce::File(ORVELUND_SNAPSHOT_DIR);
        ASSERT_TRUE(folder.createDirectory());
        // The snapshot is rendered at scale 2.0 and includes child components.
        const auto image = host().createComponentSnapshot(area, true, 2.0f);
        const auto file = folder.getChildFile(name);
        // JUCE's FileOutputStream appends to an existing file, so the old snapshot is deleted to
        // get a fresh PNG.
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
};
} // namespace

TEST_F(PresetManagerViewTest, WithoutACurrentPresetNothingIsListedUntilACategoryIsChosen)
{
    build();
    EXPECT_EQ(view().getShownCategory(), -1);
    EXPECT_EQ(view().getPresetList().getNumRows(), 0);
    // The category list has one row per factory category plus the user row, and the first row is
    // highlighted even though no presets are listed yet.
    EXPECT_EQ(view().getCategoryList().getNumRows(), user + 1);
    EXPECT_EQ(view().getCategoryList().getHighlightedRow(), 0);
    EXPECT_EQ(categoryRow(user).getText(), "User Presets");
    // With no current preset, the bar shows this text in the detached colour with both arrows off.
    EXPECT_EQ(bar().getDisplayedPreset().name, "missing preset");
    EXPECT_EQ(bar().getTextColour(), juce::Colour(0xff804a4a));
    EXPECT_FALSE(bar().getLeftArrow().isButtonEnabled());
    EXPECT_FALSE(bar().getRightArrow().isButtonEnabled());

    openBrowser();
    ASSERT_TRUE(view().isBrowserOpen());
    clickOn(host(), categoryRow(leads));
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"INIT", "Bright", "Soft"}))
        << "the highlighted first category lists its presets when clicked";
    clickOn(host(), categoryRow(basses));
    EXPECT_EQ(view().getCategoryList().getHighlightedRow(), basses);
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"Deep", "Round"}));
    EXPECT_EQ(highlightedPresetRow(), -1);

    clickOn(host(), presetRow(1));
    EXPECT_EQ(provider.values[0], bassValue(1));
    expectCurrent({basses, 1}, "clicked");
    EXPECT_EQ(bar().getDisplayedPreset().name, "Round");
    // A valid current preset is drawn in this colour, unlike the one used for missing and detached
    // presets.
    EXPECT_EQ(bar().getTextColour(), juce::Colour(0xff4a4a4a));
    EXPECT_TRUE(bar().getLeftArrow().isButtonEnabled());
    EXPECT_TRUE(bar().getRightArrow().isButtonEnabled());
    EXPECT_TRUE(view().isBrowserOpen()) << "choosing a preset keeps the browser open";
}

TEST_F(PresetManagerViewTest, ArrowsStepThroughPresetsAndAcrossCategories)
{
    writeUserPresets(2);
    build();
    struct Case
    {
        const char* what;
        Position from;
        bool next;
        Position to;
    };
    const Case cases[] = {
        {"within a category", {leads, 0}, true, {leads, 1}},
        {"back within a category", {pads, 11}, false, {pads, 10}},
        {"on to the next category", {leads, 2}, true, {basses, 0}},
        {"back to the last of the one before", {basses, 0}, false, {leads, 2}},
        {"from the long list on", {pads, 19}, true, {3, 0}},
        {"into the user presets", {lastFactory, 0}, true, {user, 0}},
        {"out of the user presets", {user, 0}, false, {lastFactory, 0}},
        {"within the user presets", {user, 0}, true, {user, 1}},
    };
    for (const auto& c : cases)
    {
        selectAndShow(c.from.category, c.from.index);
        // Both lists are scrolled before the step, so the check below can tell a kept position
        // from a reset to the top.
        view().getCategoryViewport().setViewPosition(0, 30);
        view().getPresetViewport().setViewPosition(0, 50);
        const int categoryY = view().getCategoryViewport().getViewPositionY();
        const int presetY = view().getPresetViewport().getViewPositionY();

        clickOn(host(), c.next ? bar().getRightArrow() : bar().getLeftArrow());

        expectCurrent(c.to, c.what);
        EXPECT_EQ(provider.values[0], valueOf(c.to)) << c.what;
        EXPECT_EQ(bar().getDisplayedPreset().name, store->getCurrent().name) << c.what;
        const bool switched = c.to.category != c.from.category;
        // A new category is shown from the top; within one the lists stay where they were.
        EXPECT_EQ(view().getCategoryViewport().getViewPositionY(), switched ? 0 : categoryY) << c.what;
        EXPECT_EQ(view().getPresetViewport().getViewPositionY(), switched ? 0 : presetY) << c.what;
    }
}

TEST_F(PresetManagerViewTest, ArrowsAreEnabledExactlyWhereThereIsAPresetToStepTo)
{
    struct Case
    {
        const char* what;
        int userPresets;
        Position current; // category -1: detached
        bool previous, next;
    };
    const Case cases[] = {
        {"first of all", 0, {leads, 0}, false, true},
        {"last factory preset, no user presets", 0, {lastFactory, 0}, true, false},
        {"last factory preset, user presets", 2, {lastFactory, 0}, true, true},
        {"first user preset", 2, {user, 0}, true, true},
        {"last user preset", 2, {user, 1}, true, false},
        {"end of a category followed by others", 0, {pads, 19}, true, true},
        {"detached", 2, {-1, 0}, false, false},
    };
    for (const auto& c : cases)
    {
        writeUserPresets(c.userPresets);
        build();
        // A detached case simply selects nothing after the rebuild.
        if (c.current.category >= 0)
            selectAndShow(c.current.category, c.current.index);
        EXPECT_EQ(bar().getLeftArrow().isButtonEnabled(), c.previous) << c.what;
        EXPECT_EQ(bar().getRightArrow().isButtonEnabled(), c.next) << c.what;

        // A disabled arrow does nothing at all.
        const auto before = store->getCurrent();
        const int applied = provider.applied;
        // Only the disabled arrows are clicked; they must leave the applied count and the current
        // path unchanged.
        if (!c.next)
            clickOn(host(), bar().getRightArrow());
        if (!c.previous)
            clickOn(host(), bar().getLeftArrow());
        EXPECT_EQ(provider.applied, applied) << c.what;
        EXPECT_EQ(store->getCurrent().path, before.path) << c.what;
    }
}

TEST_F(PresetManagerViewTest, ClickingACategoryKeepsItsListWhereItWasAndShowsThePresetsFromTheTop)
{
    build();
    openBrowser();
    auto& categories = view().getCategoryViewport();
    auto& presets = view().getPresetViewport();
    EXPECT_EQ(categories.getBounds(), juce::Rectangle<int>(19, 71, 124, 234));
    EXPECT_EQ(presets.getBounds(), juce::Rectangle<int>(152, 71, 148, 234));
    EXPECT_EQ(view().getPanel().getBounds(), juce::Rectangle<int>(23, 20, 277, 24));
    // Category rows are 24 pixels high, so the list is (user + 1) * 24 tall. The pads list below
    // is 20 rows of 24.
    EXPECT_EQ(view().getCategoryList().getBounds(), juce::Rectangle<int>(0, 0, 116, (user + 1) * 24));

    categories.setViewPosition(0, 40);
    clickOn(host(), categoryRow(pads));
    // Clicking a category leaves the category list's own scroll position alone.
    EXPECT_EQ(categories.getViewPositionY(), 40);
    EXPECT_EQ(view().getShownCategory(), pads);
    EXPECT_EQ(view().getPresetList().getBounds(), juce::Rectangle<int>(0, 0, 140, 20 * 24));

    presets.setViewPosition(0, 100);
    clickOn(host(), presetRow(6));
    EXPECT_EQ(provider.values[0], padValue(6));
    EXPECT_EQ(presets.getViewPositionY(), 100);
    // The editor's refresh after the load lists the same category again, where it was.
    controller->showCurrentCategory();
    EXPECT_EQ(presets.getViewPositionY(), 100);
    EXPECT_EQ(highlightedPresetRow(), 6);

    // Another category starts at its top.
    clickOn(host(), categoryRow(4));
    // A different category resets the preset list to the top, while the category list stays at 40.
    EXPECT_EQ(presets.getViewPositionY(), 0);
    EXPECT_EQ(categories.getViewPositionY(), 40);
}

TEST_F(PresetManagerViewTest, ClickingTheHighlightedRowOrAPresetThatIsGoneChangesNothing)
{
    build();
    selectAndShow(leads, 1);
    openBrowser();
    const int applied = provider.applied;

    // Row 1 is already highlighted and loaded, so clicking it again must not apply anything.
    clickOn(host(), presetRow(1));
    EXPECT_EQ(provider.applied, applied) << "no reload of the highlighted preset";

    ASSERT_TRUE(juce::File(store->getCategory(leads).presets[2].path).deleteFile());
    // Row 2 is still listed, but its file is gone. The click must neither load nor move the
    // current record or the bar.
    clickOn(host(), presetRow(2));
    EXPECT_EQ(provider.applied, applied);
    EXPECT_EQ(store->getCurrent().name, "Bright");
    EXPECT_EQ(bar().getDisplayedPreset().name, "Bright");

    clickOn(host(), presetRow(0));
    EXPECT_EQ(provider.applied, applied + 1);
    EXPECT_EQ(bar().getDisplayedPreset().name, "INIT");
}

TEST_F(PresetManagerViewTest, AnArrowStepThatCannotLoadLeavesTheCurrentPresetAsItWas)
{
    build();
    // Leads 2 and basses 0 lose their files, so a step within leads and a step into basses both
    // hit a missing file.
    ASSERT_TRUE(juce::File(store->getCategory(leads).presets[2].path).deleteFile());
    ASSERT_TRUE(juce::File(store->getCategory(basses).presets[0].path).deleteFile());
    struct Case
    {
        const char* what;
        Position from;
    };
    for (const auto& c :
         {Case{"within the category", {leads, 1}}, Case{"into the next category", {leads, 2}}})
    {
        if (c.from.index == 2)
        {
            // The file of the starting point is gone too; start from a fresh listing without it.
            presettest::writePreset(factoryRoot().getChildFile("01_LEADS/03_Soft.orvelundpreset"),
                                    leadValue(2));
            build();
            // The rebuild lists basses without the file deleted earlier, so its new first entry is
            // deleted too, and the step into basses again finds a missing file.
            ASSERT_TRUE(juce::File(store->getCategory(basses).presets[0].path).deleteFile());
        }
        selectAndShow(c.from.category, c.from.index);
        const auto before = store->getCurrent();
        const int applied = provider.applied;

        clickOn(host(), bar().getRightArrow());

        EXPECT_EQ(provider.applied, applied) << c.what;
        // The store must not name a preset whose values never arrived: Save would write over it.
        EXPECT_EQ(store->getCurrent().path, before.path) << c.what;
        expectCurrent(c.from, c.what);
        EXPECT_EQ(bar().getDisplayedPreset().name, before.name) << c.what;
    }
}

TEST_F(PresetManagerViewTest, AClickInTheOuterMarginClosesTheBrowser)
{
    build();
    // w and h are the view's size in this layout.
    const int w = 322, h = 325;
    struct Case
    {
        int x, y;
        bool staysOpen;
    };
    // Clicks within 11 pixels of any edge close the browser: x 10 closes while 11 stays open, and
    // w - 11 closes while w - 12 stays open. The same holds for y. A point far left of the view
    // also closes it.
    const Case cases[] = {
        {5, 150, false},  {10, 150, false}, {11, 150, true},     {w - 12, 150, true},  {w - 11, 150, false},
        {150, 10, false}, {150, 11, true},  {150, h - 12, true}, {150, h - 11, false}, {-300, 150, false},
    };
    for (const auto& c : cases)
    {
        openBrowser();
        ASSERT_TRUE(view().isBrowserOpen());
        // The background covers the whole host, so it receives clicks anywhere outside the panel,
        // including off the view.
        EXPECT_EQ(view().getBackground().getBounds(), host().getLocalBounds());
        clickAt(host(), inView(c.x, c.y));
        EXPECT_EQ(view().isBrowserOpen(), c.staysOpen) << c.x << ", " << c.y;
        EXPECT_EQ(view().getBackground().getParentComponent() != nullptr, c.staysOpen) << c.x << ", " << c.y;
        // Each case starts from a closed browser, whether or not the click closed it.
        view().closeBrowser();
    }
}

TEST_F(PresetManagerViewTest, OnlyUserPresetsCanBeDeletedAndOnlyAfterConfirming)
{
    writeUserPresets(3);
    build();
    selectAndShow(leads, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(presetRow(i).getDeleteButton(), nullptr) << "factory row " << i;

    selectAndShow(user, 1);
    openBrowser();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(presetRow(i).getDeleteButton(), nullptr) << "user row " << i;

    clickTrash(0);
    ASSERT_TRUE(confirmationShowing());
    auto& box = view().getConfirmationBox();
    // The box's message names the preset behind the clicked trash button.
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(13, 13, 296, 299));
    EXPECT_EQ(box.getTitleLabel().getText(), "Delete preset?");
    EXPECT_EQ(box.getMessageLabel().getText(), "Mine A");
    clickOn(host(), box.getCancelButton());
    EXPECT_FALSE(confirmationShowing());
    EXPECT_TRUE(userFile("Mine A").exists());

    // Escape is Cancel too.
    clickTrash(0);
    pressKey(view(), juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(confirmationShowing());
    EXPECT_TRUE(view().isBrowserOpen());
    EXPECT_TRUE(userFile("Mine A").exists());

    clickTrash(1);
    clickOn(host(), box.getDeleteButton());
    EXPECT_FALSE(confirmationShowing());
    EXPECT_FALSE(userFile("Mine B").exists());
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"Mine A", "Mine C"}));
    // Mine B was current, so deleting it leaves the bar showing its name in the detached colour.
    EXPECT_EQ(bar().getDisplayedPreset().name, "Mine B");
    EXPECT_EQ(bar().getTextColour(), juce::Colour(0xff804a4a));
    // The arrows step on from where it stood: to "Mine A" and "Mine C".
    EXPECT_TRUE(bar().getLeftArrow().isButtonEnabled());
    EXPECT_TRUE(bar().getRightArrow().isButtonEnabled());
    EXPECT_FALSE(view().getPanel().getSaveButton().isButtonEnabled());
}

TEST_F(PresetManagerViewTest, DeleteRemovesThePresetTheUserWasAskedAboutEvenAfterARelisting)
{
    writeUserPreset("B", 0.4f);
    writeUserPreset("C", 0.4f);
    build();
    selectAndShow(user, 0);
    openBrowser();
    clickTrash(1);
    // The box is asked about C while C is row 1.
    ASSERT_EQ(view().getConfirmationBox().getMessageLabel().getText(), "C");

    // While the box is open another preset appears and the list moves down by one.
    writeUserPreset("A", 0.4f);
    controller->presetMessageReceived("r");
    // After the relist, row 1 is B. Deleting by row would now remove the wrong preset.
    ASSERT_EQ(presetRowTexts(), (std::vector<juce::String>{"A", "B", "C"}));

    clickOn(host(), view().getConfirmationBox().getDeleteButton());
    // Only C is gone, so the box kept the preset it asked about rather than a row number.
    EXPECT_FALSE(userFile("C").exists());
    EXPECT_TRUE(userFile("B").exists());
    EXPECT_TRUE(userFile("A").exists());
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"A", "B"}));
}

TEST_F(PresetManagerViewTest, SaveAsOffersSaveOrOverwriteByTheNameTyped)
{
    writeUserPresets(1); // "Mine A"
    build();
    selectAndShow(leads, 0);
    openBrowser();
    clickOn(host(), view().getPanel().getSaveAsButton());
    ASSERT_TRUE(saveAsShowing());
    auto& box = view().getSaveAsBox();
    EXPECT_EQ(box.getPresetName(), "INIT");
    // The box starts with the current preset's name and always targets the user category.
    EXPECT_EQ(box.getCategoryIndex(), user);

    struct Case
    {
        const char* name;
        bool saveEnabled, overwrite;
    };
    // Save needs at least two characters and no slash. The name must exactly match an existing
    // preset to swap Save for Overwrite; a different case or a trailing space counts as a new
    // name. ".." is accepted as a name.
    const Case cases[] = {
        {"", false, false},      {"M", false, false},      {"Mi", true, false},      {"Mine A", false, true},
        {"mine a", true, false}, {"Mine A ", true, false}, {"Mine/A", false, false}, {"..", true, false},
    };
    for (const auto& c : cases)
    {
        replaceName(juce::String::fromUTF8(c.name));
        EXPECT_EQ(box.getPresetName(), juce::String::fromUTF8(c.name));
        EXPECT_EQ(box.getSaveButton().isVisible(), !c.overwrite) << c.name;
        EXPECT_EQ(box.getSaveButton().isButtonEnabled(), c.saveEnabled) << c.name;
        EXPECT_EQ(box.getOverwriteButton().isVisible(), c.overwrite) << c.name;
    }

    // Return saves only when Save is there to click.
    replaceName("M");
    pressReturn();
    replaceName("Mine A");
    pressReturn();
    EXPECT_TRUE(saveAsShowing());
    EXPECT_EQ(userPresets().getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
    EXPECT_EQ(readValue(userFile("Mine A")), 0.41f);
}

TEST_F(PresetManagerViewTest, SaveAsWritesTheValuesOfTheMomentItOpenedAndMakesThemCurrent)
{
    writeUserPresets(1);
    build();
    selectAndShow(leads, 0);
    openBrowser();

    provider.setAll(0.9f);
    // The values are taken when Save As opens, not when Save is pressed.
    clickOn(host(), view().getPanel().getSaveAsButton());
    provider.setAll(0.1f); // turning a knob while the box is open does not change what is saved
    replaceName("Ab");
    pressReturn();

    EXPECT_FALSE(saveAsShowing());
    EXPECT_FALSE(view().getSaveAsBox().hasPendingData());
    EXPECT_TRUE(view().isBrowserOpen());
    EXPECT_EQ(readValue(userFile("Ab")), 0.9f);
    // The saved preset becomes current at its sorted place, and its values are not reloaded into
    // the provider.
    expectCurrent({user, 0}, "saved"); // "Ab" sorts before "Mine A"
    EXPECT_EQ(bar().getDisplayedPreset().name, "Ab");
    EXPECT_EQ(bar().getTextColour(), juce::Colour(0xff4a4a4a));
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"Ab", "Mine A"}));
    EXPECT_TRUE(view().getPanel().getSaveButton().isButtonEnabled());
    EXPECT_EQ(provider.values[0], 0.1f) << "saving does not reload";

    // Overwrite takes a click.
    provider.setAll(0.8f);
    clickOn(host(), view().getPanel().getSaveAsButton());
    replaceName("Mine A");
    // With Overwrite, the existing file is rewritten with the values taken when the box opened and
    // becomes current.
    clickOn(host(), view().getSaveAsBox().getOverwriteButton());
    EXPECT_FALSE(saveAsShowing());
    EXPECT_EQ(readValue(userFile("Mine A")), 0.8f);
    EXPECT_EQ(store->getCurrent().name, "Mine A");

    // Cancel and Escape write nothing; Escape with no box open closes the browser.
    for (const bool byKey : {false, true})
    {
        clickOn(host(), view().getPanel().getSaveAsButton());
        replaceName("Never");
        if (byKey)
            pressKey(view().getSaveAsBox().getNameField(), juce::KeyPress(juce::KeyPress::escapeKey));
        else
            clickOn(host(), view().getSaveAsBox().getCancelButton());
        EXPECT_FALSE(saveAsShowing());
        EXPECT_FALSE(view().getSaveAsBox().hasPendingData());
        EXPECT_TRUE(view().isBrowserOpen());
    }
    EXPECT_FALSE(userFile("Never").exists());
    // With no box open, Escape on the view closes the browser itself.
    pressKey(view(), juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(view().isBrowserOpen());
}

TEST_F(PresetManagerViewTest, AFailedSaveAsKeepsTheBoxOpenWithItsValues)
{
    build();
    selectAndShow(leads, 0);
    openBrowser();
    clickOn(host(), view().getPanel().getSaveAsButton());
    replaceName("Blocked");

    // A file has taken the user preset folder's place.
    ASSERT_TRUE(userPresets().deleteRecursively());
    ASSERT_TRUE(userPresets().replaceWithText("in the way"));
    std::ostringstream captured;
    // std::cout is redirected to capture the printed message, and restored before any assertion
    // runs.
    auto* previous = std::cout.rdbuf(captured.rdbuf());
    clickOn(host(), view().getSaveAsBox().getSaveButton());
    std::cout.rdbuf(previous);

    EXPECT_EQ(captured.str(), "Invalid path (pathname is file)\n");
    EXPECT_TRUE(saveAsShowing());
    // The box stays open and keeps its values so the user can retry. The current record stays at
    // INIT.
    EXPECT_TRUE(view().getSaveAsBox().hasPendingData());
    EXPECT_EQ(store->getCurrent().name, "INIT");
    clickOn(host(), view().getSaveAsBox().getCancelButton());
    EXPECT_FALSE(view().getSaveAsBox().hasPendingData());
}

TEST_F(PresetManagerViewTest, SaveWritesOverTheCurrentUserPresetAndIsOffOtherwise)
{
    writeUserPresets(2);
    struct Case
    {
        const char* what;
        Position current; // category -1: detached
        bool enabled;
    };
    // Save is enabled only for a user preset. A click on the disabled button must write nothing,
    // so Mine B keeps 0.42 unless Save is enabled.
    for (const auto& c : {Case{"factory preset", {leads, 1}, false}, Case{"detached", {-1, 0}, false},
                          Case{"user preset", {user, 1}, true}})
    {
        build();
        if (c.current.category >= 0)
            selectAndShow(c.current.category, c.current.index);
        openBrowser();
        auto& save = view().getPanel().getSaveButton();
        EXPECT_EQ(save.isButtonEnabled(), c.enabled) << c.what;

        provider.setAll(0.7f);
        clickOn(host(), save);
        EXPECT_EQ(readValue(userFile("Mine A")), 0.41f) << c.what;
        EXPECT_EQ(readValue(userFile("Mine B")), c.enabled ? 0.7f : 0.42f) << c.what;
        // Save rewrites the current file in place, so the folder still holds exactly two files.
        EXPECT_EQ(userPresets().getNumberOfChildFiles(juce::File::findFiles, "*"), 2) << c.what;
        if (c.enabled)
            expectCurrent(c.current, c.what);
    }
}

TEST_F(PresetManagerViewTest, Snapshots)
{
    writeUserPresets(3);
    build();
    selectAndShow(pads, 4);
    // The areas are measured from a right edge at 1024 and a bottom at 335: the bar sits in the
    // bottom-right corner and the browser along the right edge.
    const juce::Rectangle<int> barArea(1024 - 300, 335 - 40, 300, 40);
    const juce::Rectangle<int> browserArea(1024 - 340, 0, 340, 335);
    writeSnapshot("browser-bar.png", barArea);

    openBrowser();
    view().getPresetViewport().setViewPosition(0, 30);
    writeSnapshot("browser-open.png", browserArea);

    clickOn(host(), view().getPanel().getSaveAsButton());
    replaceName("Warm Pad 5");
    writeSnapshot("browser-save-as.png", browserArea);
    clickOn(host(), view().getSaveAsBox().getCancelButton());

    // The categories are scrolled to the end so that the user row is on screen for the click.
    view().getCategoryViewport().setViewPosition(0, 1000); // scrolled to the end
    clickOn(host(), categoryRow(user));
    clickTrash(1);
    writeSnapshot("browser-confirm.png", browserArea);

    // Only existence is checked; the pictures are written for inspection, not compared.
    for (const char* name :
         {"browser-bar.png", "browser-open.png", "browser-save-as.png", "browser-confirm.png"})
        EXPECT_TRUE(juce::File(ORVELUND_SNAPSHOT_DIR).getChildFile(name).existsAsFile()) << name;
}
