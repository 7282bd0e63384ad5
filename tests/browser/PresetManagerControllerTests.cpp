/*
 * Drives the preset manager controller through the BrowserTest fixture: loading by category and
 * index, import and export through a fake file dialog, deleting user presets, and text messages
 * that relist or apply a preset. Each test calls build() to make the store, controller and view,
 * acts through controller calls or simulated clicks, and then checks the provider's values and
 * applied count, the store's current record, the bar and the view. The dialog fake records each
 * request and finishes it only when the test calls answer, cancel or confirm, so the test chooses
 * when each asynchronous step completes. outside() puts written files in a folder of their own
 * under the test root.
 */
#include "BrowserTestSupport.h"
#include "PresetFileFormat.h"
#include "ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

using namespace browsertest;

namespace
{
class PresetManagerControllerTest : public BrowserTest
{
protected:
    // The export tests count the files in this folder, so it must hold only what the test itself
    // writes there.
    juce::File outside(const juce::String& name) { return root.getChildFile("elsewhere").getChildFile(name); }

    // Distinct values per parameter, so that a shifted or truncated block shows.
    void setRampValues()
    {
        // Value i is (i + 1) / 32: index 0 gets 0.03125 and index 30 gets 0.96875, so a block read
        // back one slot off or cut short fails the comparison.
        for (size_t i = 0; i < provider.values.size(); ++i)
            provider.values[i] = (float)(i + 1) / 32.0f;
    }

    // A preset of no list; one whose file was just deleted still steps from where it stood.
    void expectDetached(const juce::String& name, bool deletedHere = false)
    {
        EXPECT_FALSE(store->getCurrent().valid);
        EXPECT_EQ(store->getCurrent().name, name);
        EXPECT_EQ(bar().getDisplayedPreset().name, name);
        EXPECT_EQ(bar().getTextColour(), juce::Colour(0xff804a4a));
        // Only a preset deleted from the list has a place to step from; an imported one has no
        // neighbours, so the left arrow stays off.
        EXPECT_EQ(bar().getLeftArrow().isButtonEnabled(), deletedHere);
        // After the current preset's file is deleted, the record keeps its old index. The right
        // arrow is on only while that index is inside the shortened list. For example, deleting
        // index 1 of three leaves two presets, and 1 < 2 gives a next preset.
        EXPECT_EQ(bar().getRightArrow().isButtonEnabled(),
                  deletedHere &&
                      store->getCurrent().index <
                          (int)store->getCategory(store->getCurrent().categoryIndex).presets.size());
        EXPECT_FALSE(view().getPanel().getSaveButton().isButtonEnabled());
        // -1 means no row is highlighted, because a detached preset has no row.
        EXPECT_EQ(highlightedPresetRow(), -1);
    }
};
} // namespace

TEST_F(PresetManagerControllerTest, LoadsListedPresetsButNothingThatIsGoneOrOutOfRange)
{
    // A headerless file of exactly the payload's size is a preset too.
    presettest::writeFile(factoryRoot().getChildFile("02_BASSES/03_Legacy.orvelundpreset"),
                          presettest::valuesBlock(0.66f));
    build();
    // The two listed basses plus the headerless file written above. Its "03_" prefix sorts it
    // last, so it is index 2 at the load below.
    ASSERT_EQ(store->getCategory(basses).presets.size(), 3u);

    EXPECT_TRUE(controller->loadPreset(leads, 1));
    EXPECT_EQ(provider.values[30], leadValue(1));
    // Each successful load reports exactly one pair of hashes: the category name and the preset
    // name.
    ASSERT_EQ(provider.loadedHashes.size(), 1u);
    EXPECT_EQ(provider.loadedHashes[0],
              std::make_pair(juce::String("LEADS").hashCode(), juce::String("Bright").hashCode()));
    EXPECT_FALSE(store->getCurrent().valid) << "loading does not select: the view does";

    EXPECT_TRUE(controller->loadPreset(basses, 2));
    EXPECT_EQ(provider.values[0], 0.66f);

    // A valid current record is needed, so each failing case can show that the record was not
    // touched.
    selectAndShow(leads, 0);
    const auto before = store->getCurrent();
    const int applied = provider.applied;
    // The store still lists pads 3, but its file is gone, so the load has to notice the missing
    // file itself.
    ASSERT_TRUE(juce::File(store->getCategory(pads).presets[3].path).deleteFile());
    struct Case
    {
        const char* what;
        int category, index;
    };
    // user + 1 is one past the last category, since the category list has user + 1 rows. Every
    // case must return false, leave the applied count unchanged and keep the current record valid
    // at the same path.
    for (const auto& c : {Case{"deleted behind our back", pads, 3}, Case{"index past the end", leads, 3},
                          Case{"negative index", leads, -1}, Case{"no such category", user + 1, 0},
                          Case{"negative category", -1, 0}})
    {
        EXPECT_FALSE(controller->loadPreset(c.category, c.index)) << c.what;
        EXPECT_EQ(provider.applied, applied) << c.what;
        EXPECT_EQ(store->getCurrent().path, before.path) << c.what;
        EXPECT_TRUE(store->getCurrent().valid) << c.what;
    }
}

TEST_F(PresetManagerControllerTest, ImportAppliesAValidFileAsADetachedPresetAndAlwaysClosesTheBrowser)
{
    presettest::writePreset(outside("Pad.orvelundpreset"), 0.77f);
    // The block is built with a different length than a preset's payload, so the loader must
    // reject it.
    presettest::writeFile(outside("Broken.orvelundpreset"), presettest::valuesBlock(0.77f, 125));

    struct Case
    {
        const char* what;
        const char* file; // null: cancelled
        bool applied;
        bool browserOpenAfter;
    };
    for (const auto& c :
         {Case{"valid", "Pad.orvelundpreset", true, false},
          Case{"invalid", "Broken.orvelundpreset", false, false},
          Case{"missing", "Gone.orvelundpreset", false, false}, Case{"cancelled", nullptr, false, true}})
    {
        // Each case rebuilds from scratch, so a detached import from one case cannot carry into
        // the next.
        build();
        selectAndShow(leads, 1);
        // 0.5 is the baseline: an import that is not applied leaves values[0] at 0.5, and an
        // applied one changes it to 0.77.
        provider.setAll(0.5f);
        dialog->requests.clear();
        openBrowser();
        ASSERT_TRUE(view().isBrowserOpen()) << c.what;

        clickOn(host(), view().getPanel().getLoadButton());
        ASSERT_EQ(dialog->requests.size(), 1u) << c.what;
        EXPECT_EQ(dialog->requests[0].title, "Import Preset");
        EXPECT_EQ(dialog->requests[0].pattern, "*.orvelundpreset");
        EXPECT_EQ(dialog->requests[0].mode, PresetFileDialog::Mode::open);
        // The browser waits for the answer without blocking, and asks only once at a time.
        clickOn(host(), view().getPanel().getLoadButton());
        EXPECT_EQ(dialog->requests.size(), 1u) << c.what;
        EXPECT_TRUE(view().isBrowserOpen()) << c.what;

        // Cancelling is the only answer that keeps the browser open. An invalid or missing file
        // still closes it.
        if (c.file == nullptr)
            dialog->cancel();
        else
            dialog->answer(outside(c.file));

        EXPECT_EQ(view().isBrowserOpen(), c.browserOpenAfter) << c.what;
        EXPECT_EQ(provider.values[0], c.applied ? 0.77f : 0.5f) << c.what;
        // An applied import is detached and named after the file's stem. Any other outcome keeps
        // leads 1, "Bright", as current.
        if (c.applied)
            expectDetached("Pad");
        else
            EXPECT_EQ(store->getCurrent().name, "Bright") << c.what;
    }
}

TEST_F(PresetManagerControllerTest, ExportWritesAWholePresetFileThatImportsToTheSameValues)
{
    build();
    setRampValues();
    const auto exported = outside("Ramp.orvelundpreset");
    exported.getParentDirectory().createDirectory();

    openBrowser();
    clickOn(host(), view().getPanel().getExportButton());
    ASSERT_EQ(dialog->requests.size(), 1u);
    EXPECT_EQ(dialog->requests[0].title, "Export Preset");
    EXPECT_EQ(dialog->requests[0].pattern, "*.orvelundpreset");
    EXPECT_EQ(dialog->requests[0].mode, PresetFileDialog::Mode::save);
    // These values are copied before they are zeroed, so the file can only match them if the
    // values were captured when the dialog opened.
    const auto sent = provider.values;
    provider.setAll(0.0f); // what was there when Export... was clicked is what is written
    dialog->answer(exported);
    EXPECT_TRUE(view().isBrowserOpen()) << "the browser stays open after an export";
    EXPECT_FALSE(store->getCurrent().valid) << "exporting changes nothing in the store";

    juce::MemoryBlock bytes;
    ASSERT_TRUE(exported.loadFileAsData(bytes));
    // The whole file is 140 bytes, and the little-endian field at offset 12 repeats that total
    // length.
    ASSERT_EQ(bytes.getSize(), 140u);
    const uint8_t magic[] = {0x73, 0x73, 0x6F, 0x4D};
    EXPECT_EQ(std::memcmp(bytes.getData(), magic, 4), 0);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<const char*>(bytes.getData()) + 12), 140u);

    // A round trip: importing the exported file must restore the exact values, with the file's
    // stem as the preset name.
    controller->importPreset();
    dialog->answer(exported);
    EXPECT_EQ(provider.values, sent);
    EXPECT_EQ(store->getCurrent().name, "Ramp");

    // Cancelling writes nothing.
    controller->exportPreset();
    dialog->cancel();
    // The one entry is Ramp.orvelundpreset, so the cancelled export created nothing.
    EXPECT_EQ(exported.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"),
              1);
}

TEST_F(PresetManagerControllerTest, ExportNamesFilesSoThatLoadListsThemAndStartsWhereTheLastOneWent)
{
    build();
    provider.setAll(0.3f);
    // An empty name gives the folder itself, which is what the next dialog's initial folder is
    // compared with.
    const auto folder = outside("");
    folder.createDirectory();
    // An existing file holding 0.9, so the replace cases can show whether it was overwritten with
    // 0.3 or kept.
    presettest::writePreset(outside("Taken.orvelundpreset"), 0.9f);

    struct Case
    {
        const char* what;
        const char* typed;
        const char* written;
        int replace; // -1: not asked, else the answer
        float after;
    };
    // The extension is appended unless the name already ends with it, so "v1.2" becomes
    // "v1.2.orvelundpreset" despite its dot. Only an existing target raises the replace question.
    for (const auto& c : {Case{"without the extension", "my-patch", "my-patch.orvelundpreset", -1, 0.3f},
                          Case{"a dot in the name", "v1.2", "v1.2.orvelundpreset", -1, 0.3f},
                          Case{"with the extension", "Mine.orvelundpreset", "Mine.orvelundpreset", -1, 0.3f},
                          Case{"over a file, declined", "Taken", "Taken.orvelundpreset", 0, 0.9f},
                          Case{"over a file, replaced", "Taken", "Taken.orvelundpreset", 1, 0.3f}})
    {
        dialog->requests.clear();
        dialog->replaceQuestions.clear();
        controller->exportPreset();
        ASSERT_EQ(dialog->requests.size(), 1u) << c.what;
        dialog->answer(outside(c.typed));
        if (c.replace >= 0)
        {
            ASSERT_EQ(dialog->replaceQuestions.size(), 1u) << c.what;
            EXPECT_EQ(dialog->replaceQuestions[0], outside(c.written)) << c.what;
            dialog->confirm(c.replace != 0);
        }
        else
        {
            EXPECT_TRUE(dialog->replaceQuestions.empty()) << c.what;
        }
        EXPECT_FLOAT_EQ(readValue(outside(c.written), 30), c.after) << c.what;
        // A name typed without the extension must not also leave a file under the bare name.
        EXPECT_FALSE(outside(c.typed).existsAsFile() && juce::String(c.typed) != c.written) << c.what;
        // The next dialog starts in the folder the last export went to.
        controller->exportPreset();
        EXPECT_EQ(dialog->requests.back().initialFolder, folder) << c.what;
        dialog->cancel();
    }
    // Taken, my-patch, v1.2 and Mine make four files, so neither the declined replace nor any
    // write left an extra file behind.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 4) << "and no temporary files";
}

TEST_F(PresetManagerControllerTest, AnExportThatCannotBeWrittenLeavesTheOldFileAsItWas)
{
    build();
    const auto target = outside("Keep.orvelundpreset");
    presettest::writePreset(target, 0.25f);
    provider.setAll(0.9f);

    controller->exportPreset();
    {
        // The disk fills up 100 bytes into the file.
        testsupport::ScopedFileSizeLimit limit(100);
        ASSERT_TRUE(limit.isActive());
        dialog->answer(target);
    }
    // The old file keeps its full size and value, so the failed write did not touch it in place.
    EXPECT_EQ(target.getSize(), 140);
    EXPECT_EQ(readValue(target, 30), 0.25f);
    EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1)
        << "no temporary file left beside it";

    // A folder of that name cannot be replaced by a file either.
    const auto folder = outside("Folder.orvelundpreset");
    folder.createDirectory();
    controller->exportPreset();
    dialog->answer(folder);
    // The export leaves the directory where it is; no file takes its place.
    EXPECT_TRUE(folder.isDirectory());
}

TEST_F(PresetManagerControllerTest, AfterTheCurrentPresetIsDeletedTheArrowsStepFromWhereItStood)
{
    struct Case
    {
        const char* what;
        int deleted;
        bool right;           // which arrow is clicked
        int category, preset; // where it lands
    };
    // User presets are A, B and C. Deleting B leaves A and C: right lands on index 1 (C) and left
    // on 0 (A). Deleting C leaves index 2 outside the two-row list, so right is off. Deleting A
    // steps left into the previous category.
    for (const auto& c :
         {Case{"right, from the middle", 1, true, user, 1}, Case{"left, from the middle", 1, false, user, 0},
          Case{"right, from the last", 2, true, -1, -1},
          Case{"left, from the first", 0, false, lastFactory, 0}})
    {
        for (const char* name : {"A", "B", "C"})
            writeUserPreset(name, 0.4f);
        build();
        selectAndShow(user, c.deleted);
        controller->deletePreset(user, c.deleted);
        EXPECT_FALSE(store->getCurrent().valid) << c.what;
        auto& arrow = c.right ? bar().getRightArrow() : bar().getLeftArrow();
        EXPECT_EQ(arrow.isButtonEnabled(), c.category >= 0) << c.what;
        clickOn(bar(), arrow);
        // A click on a disabled arrow is made anyway, but with nowhere to land there is nothing
        // more to check.
        if (c.category < 0)
            continue;
        EXPECT_TRUE(store->getCurrent().valid) << c.what;
        EXPECT_EQ(store->getCurrent().categoryIndex, c.category) << c.what;
        EXPECT_EQ(store->getCurrent().index, c.preset) << c.what;
        EXPECT_EQ(bar().getDisplayedPreset().name, store->getCurrent().name) << c.what;
    }
}

TEST_F(PresetManagerControllerTest, DeleteRemovesUserPresetsOnlyAndKeepsTheCurrentRecordRight)
{
    for (const char* name : {"A", "B", "C"})
        writeUserPreset(name, 0.4f);
    build();

    // Deleting another preset: the current one moves up a place, by the re-listing.
    selectAndShow(user, 2);
    controller->deletePreset(user, 0);
    EXPECT_FALSE(userFile("A").exists());
    EXPECT_TRUE(store->getCurrent().valid);
    EXPECT_EQ(store->getCurrent().name, "C");
    EXPECT_EQ(store->getCurrent().index, 1);
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"B", "C"}));
    EXPECT_EQ(highlightedPresetRow(), 1);

    // Deleting the current preset leaves its name, detached.
    controller->deletePreset(user, 1);
    EXPECT_FALSE(userFile("C").exists());
    // Deleting the current preset detaches it with deletedHere set, so the arrows still step from
    // its old place.
    expectDetached("C", true);
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"B"}));

    // Factory presets and rows that do not exist are left alone.
    controller->deletePreset(leads, 0);
    controller->deletePreset(user, 5);
    controller->deletePreset(user, -1);
    controller->deletePreset(user + 1, 0);
    EXPECT_TRUE(juce::File(store->getCategory(leads).presets[0].path).exists());
    EXPECT_TRUE(userFile("B").exists());
}

TEST_F(PresetManagerControllerTest, PresetMessagesRelistOrApplyAndIgnoreWhatIsNotAPreset)
{
    writeUserPreset("B", 0.4f);
    build();
    selectAndShow(user, 0);

    writeUserPreset("A", 0.45f);
    // "r" makes the controller relist. The new A sorts before B, so B's record moves to index 1.
    controller->presetMessageReceived("r");
    EXPECT_EQ(presetRowTexts(), (std::vector<juce::String>{"A", "B"}));
    EXPECT_EQ(store->getCurrent().index, 1) << "the current preset keeps its place in the new list";
    EXPECT_EQ(highlightedPresetRow(), 1);

    const auto notAPreset = presettest::valuesBlock(0.6f, 125);
    const auto validFile = PresetFileFormat::encodePresetFile(presettest::valuesBlock(0.6f));
    const juce::String cases[] = {
        "",
        "not base64!",
        "QUJD", // "ABC"
        "QUJ",  // cut short
        juce::Base64::toBase64(notAPreset.getData(), notAPreset.getSize()),
        juce::Base64::toBase64(validFile.getData(), validFile.getSize()).dropLastCharacters(4),
        "R",
    };
    // 0.5 marks any wrongly applied message, since every accepted case would set values[0] to 0.6.
    provider.setAll(0.5f);
    for (const auto& text : cases)
    {
        controller->presetMessageReceived(text.toRawUTF8());
        EXPECT_EQ(provider.values[0], 0.5f) << text;
        EXPECT_EQ(store->getCurrent().name, "B") << text;
        EXPECT_TRUE(store->getCurrent().valid) << text;
    }
    // A null pointer and non-ASCII text carry no expectations of their own; they only need to
    // return without disturbing the calls that follow.
    controller->presetMessageReceived(nullptr);
    controller->presetMessageReceived("\xc3\xa9t\xc3\xa9");

    const auto valid = juce::Base64::toBase64(validFile.getData(), validFile.getSize());
    controller->presetMessageReceived(valid.toRawUTF8());
    EXPECT_EQ(provider.values[0], 0.6f);
    // A preset that arrives by message is applied and detached under this fixed name.
    expectDetached("** Imported **");

    // A headerless block is a preset too.
    const auto legacy = presettest::valuesBlock(0.65f);
    // The headerless block is accepted here as it is from a file.
    controller->presetMessageReceived(juce::Base64::toBase64(legacy.getData(), legacy.getSize()).toRawUTF8());
    EXPECT_EQ(provider.values[0], 0.65f);
}
