/*
 * Google Test cases for the preset file format and PresetStore. They cover how file names become
 * display names, which bytes count as a preset, how folders become categories, saving and failed
 * saves, which names a preset may have, and how the current preset is tracked. Fixture tests work
 * in the user and factory folders from PresetTestSupport: they write files with writePreset or
 * writeFile first and build a store with makeStore afterwards. A store's lists show the folders as
 * they were when it was built until scanCategory or a save relists them.
 */
#include "PresetStore.h"
#include "PresetTestSupport.h"
#include "ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <unistd.h>

using namespace presettest;

namespace
{
PresetStore makeStore(const SupportFolders& folders)
{
    // The 124 passed here is the same payload size the header-rule test gives to isValidPresetData
    // and decodePresetData.
    return PresetStore("orvelundpreset", "group.mossbrink.orvelund", 124, folders);
}

// The preset names of a category in listed order, so whole lists can be compared at once.
std::vector<juce::String> names(const PresetCategory& category)
{
    std::vector<juce::String> result;
    for (const auto& preset : category.presets)
        result.push_back(preset.name);
    return result;
}

// Appends each word in native byte order, then setSize cuts or zero-pads to size. bytes({}, 3) is
// three zero bytes, and four words with size 140 give the 16 header bytes followed by 124 zeros.
juce::MemoryBlock bytes(std::initializer_list<uint32_t> words, size_t size)
{
    juce::MemoryBlock block;
    for (auto word : words)
        block.append(&word, sizeof word);
    block.setSize(size, true);
    return block;
}

// Gives TEST_F cases the fixture's folders(), userPresets(), factoryRoot() and file writers under
// one test name.
class PresetStoreTest : public PresetFolders
{
};
} // namespace

TEST(PresetFileNames, DisplayNames)
{
    struct Case
    {
        const char* file;
        bool isUser;
        const char* expected;
    };
    // Factory names lose their prefix up to the first underscore and their extension, and "Init"
    // with no prefix becomes "Unknown name". User names keep everything but the extension, so "My
    // Pad v1.2" keeps its inner dot.
    for (const auto& c :
         {Case{"03_Soft_Keys.orvelundpreset", false, "Soft_Keys"}, Case{"01_LEADS", false, "LEADS"},
          Case{"Init.orvelundpreset", false, "Unknown name"}, Case{"01__Pad.orvelundpreset", false, "_Pad"},
          Case{"My Pad v1.2.orvelundpreset", true, "My Pad v1.2"}, Case{"Bass.orvelundpreset", true, "Bass"},
          Case{"NoDot", true, "NoDot"}, Case{"01_BELLS & FX", false, "BELLS & FX"}})
        EXPECT_EQ(PresetStore::displayNameFromFileName(c.file, c.isUser), c.expected) << c.file;
}

TEST(PresetFileFormat, HeaderRule)
{
    const uint32_t magic = PresetFileFormat::magic;
    const uint32_t tag = PresetFileFormat::tag;
    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        bool valid;
    };
    // Two forms are valid. One is a bare payload of exactly 124 bytes. The other is a header with
    // matching tag and a length word equal to the total size, with at least one byte after the 16
    // header bytes: 16 bytes fails, 17 passes. The version word is not checked, and a length word
    // of 139 on 140 bytes fails.
    const Case cases[] = {
        {"written preset", PresetFileFormat::encodePresetFile(valuesBlock(0.5f)), true},
        {"headerless 124 bytes", valuesBlock(0.5f), true},
        {"headerless 125 bytes", valuesBlock(0.5f, 125), false},
        {"3 bytes", bytes({}, 3), false},
        {"header only", bytes({magic, tag, 0x01000000, 16}, 16), false},
        {"17 bytes", bytes({magic, tag, 0x01000000, 17}, 17), true},
        {"wrong tag", bytes({magic, tag + 1, 0x01000000, 140}, 140), false},
        {"wrong length word", bytes({magic, tag, 0x01000000, 139}, 140), false},
        {"any version", bytes({magic, tag, 7, 140}, 140), true},
    };
    for (const auto& c : cases)
    {
        // Validation and decoding must agree on every case: a decode succeeds exactly when the
        // data is valid.
        EXPECT_EQ(PresetFileFormat::isValidPresetData(c.data.getData(), c.data.getSize(), 124), c.valid)
            << c.what;
        const auto payload = PresetFileFormat::decodePresetData(c.data.getData(), c.data.getSize(), 124);
        EXPECT_EQ(payload.has_value(), c.valid) << c.what;
    }
    // 16 header bytes plus the 124-byte payload make 140. Decoding strips the header back to 124.
    const auto file = PresetFileFormat::encodePresetFile(valuesBlock(0.5f));
    ASSERT_EQ(file.getSize(), 140u);
    const uint8_t header[] = {0x73, 0x73, 0x6F, 0x4D, 0x64, 0x61, 0x30, 0x47, 0, 0, 0, 1, 140, 0, 0, 0};
    EXPECT_EQ(std::memcmp(file.getData(), header, sizeof header), 0);
    EXPECT_EQ(PresetFileFormat::decodePresetData(file.getData(), 140, 124)->getSize(), 124u);
}

TEST_F(PresetStoreTest, ListsOnlyWholeValidFilesInCaseInsensitiveOrder)
{
    const auto user = userPresets();
    // Expected order "10", "9", "a", "B" compares characters without case: '1' precedes '9', and
    // "a" precedes "B". Of the files added below, only the headerless 124-byte "legacy" is listed.
    // The 125-byte, 3-byte, header-only, .txt, oversize, folder and dangling-link entries are all
    // left out.
    for (const char* name : {"B", "a", "10", "9"})
        writePreset(user.getChildFile(juce::String(name) + ".orvelundpreset"), 0.5f);
    writeFile(user.getChildFile("legacy.orvelundpreset"), valuesBlock(0.5f));
    writeFile(user.getChildFile("long.orvelundpreset"), valuesBlock(0.5f, 125));
    writeFile(user.getChildFile("tiny.orvelundpreset"), bytes({}, 3));
    writeFile(user.getChildFile("header.orvelundpreset"),
              bytes({PresetFileFormat::magic, PresetFileFormat::tag, 0, 16}, 16));
    writeFile(user.getChildFile("other.txt"), valuesBlock(0.5f));
    // A huge file that would pass the header rule is skipped without being read.
    const size_t huge = (size_t)PresetStore::maximumFileSize + 4;
    writeFile(user.getChildFile("huge.orvelundpreset"),
              bytes({PresetFileFormat::magic, PresetFileFormat::tag, 0, (uint32_t)huge}, huge));
    user.getChildFile("folder.orvelundpreset").createDirectory();
    ASSERT_EQ(symlink("/nonexistent/target",
                      user.getChildFile("dangling.orvelundpreset").getFullPathName().toRawUTF8()),
              0);

    // With no shared folder, the user category is the only one.
    auto store = makeStore(folders());
    ASSERT_EQ(store.getNumCategories(), 1) << "no shared folder: the user category alone";
    const auto& category = store.getCategory(0);
    EXPECT_TRUE(category.isUser);
    EXPECT_EQ(category.displayName, "User Presets");
    EXPECT_EQ(names(category), (std::vector<juce::String>{"10", "9", "a", "B", "legacy"}));
    for (size_t i = 0; i < category.presets.size(); ++i)
    {
        EXPECT_EQ(category.presets[i].index, (int)i);
        EXPECT_TRUE(category.presets[i].isUser);
        EXPECT_TRUE(category.presets[i].valid);
    }
    // A freshly built store has no current preset: the record is invalid and named "missing
    // preset".
    EXPECT_FALSE(store.getCurrent().valid);
    EXPECT_EQ(store.getCurrent().name, "missing preset");
}

TEST_F(PresetStoreTest, FactoryCategoriesComeFromSubFoldersAndSurviveLinkLoops)
{
    const auto factory = factoryRoot();
    // Categories sort by folder name character by character, so "10_PADS" comes before "2_BASS".
    // Their prefixes are stripped for display. "loose" sits in the factory root, not in a category
    // folder.
    writePreset(factory.getChildFile("2_BASS/01_Sub.orvelundpreset"), 0.5f);
    writePreset(factory.getChildFile("10_PADS/01__Pad.orvelundpreset"), 0.5f);
    writePreset(factory.getChildFile("10_PADS/Init.orvelundpreset"), 0.5f);
    writePreset(factory.getChildFile("loose.orvelundpreset"), 0.5f);
    // 3_LOOP links back to the factory root. Listing it ends, and it shows the root's loose file
    // once.
    ASSERT_EQ(symlink(factory.getFullPathName().toRawUTF8(),
                      factory.getChildFile("3_LOOP").getFullPathName().toRawUTF8()),
              0);

    auto store = makeStore(folders());
    ASSERT_EQ(store.getNumCategories(), 4);
    EXPECT_EQ(store.getCategory(0).displayName, "PADS") << "10_ sorts before 2_: character order";
    EXPECT_EQ(names(store.getCategory(0)), (std::vector<juce::String>{"_Pad", "Unknown name"}));
    EXPECT_EQ(store.getCategory(1).displayName, "BASS");
    EXPECT_EQ(store.getCategory(2).displayName, "LOOP");
    EXPECT_EQ(names(store.getCategory(2)), (std::vector<juce::String>{"Unknown name"}))
        << "the link shows the factory root's loose file, once";
    EXPECT_TRUE(store.getCategory(3).isUser);
    EXPECT_EQ(store.getUserCategoryIndex(), 3);
    // Each preset records the index of its category as well as its own index.
    EXPECT_EQ(store.getCategory(1).presets[0].categoryIndex, 1);
}

TEST_F(PresetStoreTest, SaveWritesTheFileRelistsAndMakesItCurrent)
{
    writePreset(userPresets().getChildFile("Keep.orvelundpreset"), 0.1f);
    // Kept to show later that saving another preset does not rewrite this file.
    const auto keptTime = userPresets().getChildFile("Keep.orvelundpreset").getLastModificationTime();
    auto store = makeStore(folders());
    const int user = store.getUserCategoryIndex();

    store.savePreset(valuesBlock(0.5f), "Lead", user);
    const auto file = userPresets().getChildFile("Lead.orvelundpreset");
    ASSERT_EQ(file.getSize(), 140);
    EXPECT_TRUE(store.getCurrent().valid);
    EXPECT_EQ(store.getCurrent().name, "Lead");
    EXPECT_EQ(store.getCurrent().path, file.getFullPathName());

    // Saving again replaces the file; nothing else in the folder is touched.
    store.savePreset(valuesBlock(0.75f), "Lead", user);
    juce::MemoryBlock data;
    ASSERT_TRUE(file.loadFileAsData(data));
    // Float index 4 is the first payload value: it comes after the four 32-bit header words (16
    // bytes).
    EXPECT_EQ(static_cast<const float*>(data.getData())[4], 0.75f);
    // Exactly Keep and Lead remain, with no leftover temporary or backup entries.
    EXPECT_EQ(userPresets().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
    EXPECT_EQ(userPresets().getChildFile("Keep.orvelundpreset").getLastModificationTime(), keptTime);
    EXPECT_EQ(names(store.getCategory(user)), (std::vector<juce::String>{"Keep", "Lead"}));

    // Saves into factory categories or out of range do nothing.
    store.savePreset(valuesBlock(0.5f), "Nope", user + 1);
    // A negative category index is refused just like the one past the last.
    store.savePreset(valuesBlock(0.5f), "Nope", -1);
    EXPECT_FALSE(userPresets().getChildFile("Nope.orvelundpreset").exists());
}

TEST_F(PresetStoreTest, AFailedSaveLeavesTheOldFileWholeAndNoPartialFileBehind)
{
    auto store = makeStore(folders());
    const int user = store.getUserCategoryIndex();
    ASSERT_TRUE(store.savePreset(valuesBlock(0.25f), "Lead", user));
    const auto file = userPresets().getChildFile("Lead.orvelundpreset");

    {
        // The disk fills up 100 bytes into the 140-byte file.
        testsupport::ScopedFileSizeLimit limit(100);
        ASSERT_TRUE(limit.isActive());
        // The 100-byte limit makes the 140-byte write fail for both a replaced name and a new one.
        // savePreset reports this as false.
        EXPECT_FALSE(store.savePreset(valuesBlock(0.75f), "Lead", user));
        EXPECT_FALSE(store.savePreset(valuesBlock(0.75f), "Fresh", user));
    }

    juce::MemoryBlock data;
    ASSERT_TRUE(file.loadFileAsData(data));
    ASSERT_EQ(data.getSize(), 140u);
    // The replacement is all-or-nothing: the old 140 bytes with 0.25 survive intact.
    EXPECT_EQ(static_cast<const float*>(data.getData())[4], 0.25f) << "the old values are still there";
    EXPECT_EQ(userPresets().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1)
        << "no half-written file, no temporary left over";
    EXPECT_EQ(names(store.getCategory(user)), (std::vector<juce::String>{"Lead"}));
    // The current record stays on the last successful save.
    EXPECT_EQ(store.getCurrent().name, "Lead");
}

TEST_F(PresetStoreTest, SaveMakesTheExactNameCurrentAndRefusesNamesThatAreNotOneFile)
{
    auto store = makeStore(folders());
    const int user = store.getUserCategoryIndex();
    ASSERT_TRUE(store.savePreset(valuesBlock(0.25f), "Lead", user));
    // On this (case-sensitive) file system "lead" is a preset of its own, and the current one.
    ASSERT_TRUE(store.savePreset(valuesBlock(0.5f), "lead", user));
    // Both spellings are listed as separate presets, in case-insensitive order.
    EXPECT_EQ(names(store.getCategory(user)), (std::vector<juce::String>{"Lead", "lead"}));
    EXPECT_EQ(store.getCurrent().name, "lead");
    EXPECT_EQ(store.getCurrent().path, userPresets().getChildFile("lead.orvelundpreset").getFullPathName());

    // Refused names: a parent-directory escape, a path separator, empty, only spaces, a tab, and
    // 250 characters. Both isValidPresetName and savePreset refuse them, and the current preset
    // stays "lead".
    for (const juce::String& name :
         {juce::String("../Escaped"), juce::String("sub/Pad"), juce::String(""), juce::String("   "),
          juce::String("Tab\tName"), juce::String::repeatedString("x", 250)})
    {
        EXPECT_FALSE(store.isValidPresetName(name)) << name;
        EXPECT_FALSE(store.savePreset(valuesBlock(0.5f), name, user)) << name;
    }
    EXPECT_EQ(store.getCurrent().name, "lead");
    EXPECT_EQ(userPresets().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 2);
    // The user folder's one child is User Presets itself, so "../Escaped" wrote nothing beside it.
    EXPECT_EQ(folders().userFolder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1)
        << "nothing written beside the user presets";
    // Accepted names: two characters, inner spaces and dots, a leading dot, non-ASCII letters, and
    // a backslash, which is not a separator on this file system.
    for (const juce::String& name :
         {juce::String("ab"), juce::String("My Pad v1.2"), juce::String(". dotted"),
          juce::String::fromUTF8("\xc3\x9cn\xc3\xaf"
                                 "code"),
          juce::String("back\\slash")})
        EXPECT_TRUE(store.isValidPresetName(name)) << name;
}

TEST_F(PresetStoreTest, AFileInTheWayOfTheUserFolderIsReportedAndNothingIsWritten)
{
    auto store = makeStore(folders());
    userPresets().deleteRecursively();
    // A plain file now takes the place of the User Presets folder.
    ASSERT_TRUE(userPresets().replaceWithText("not a folder"));

    std::ostringstream captured;
    // Redirects std::cout into captured so the message savePreset prints can be checked. The old
    // buffer is put back before any assertion.
    auto* previous = std::cout.rdbuf(captured.rdbuf());
    store.savePreset(valuesBlock(0.5f), "Pad", store.getUserCategoryIndex());
    std::cout.rdbuf(previous);

    // The save prints this exact line and changes nothing: the file keeps its text, the user
    // folder keeps one entry and the current preset stays invalid.
    EXPECT_EQ(captured.str(), "Invalid path (pathname is file)\n");
    EXPECT_EQ(userPresets().loadFileAsString(), "not a folder");
    EXPECT_EQ(folders().userFolder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_FALSE(store.getCurrent().valid);
}

TEST_F(PresetStoreTest, SelectionAndRelistingKeepTheCurrentRecordRight)
{
    for (const char* name : {"b", "c"})
        writePreset(userPresets().getChildFile(juce::String(name) + ".orvelundpreset"), 0.5f);
    auto store = makeStore(folders());
    const int user = store.getUserCategoryIndex();
    // Out-of-range selections all fail: index 2 of two presets, a category past the last, and
    // category -1.
    EXPECT_FALSE(store.selectPreset(user, 2));
    EXPECT_FALSE(store.selectPreset(user + 1, 0));
    EXPECT_FALSE(store.selectPreset(-1, 0));
    EXPECT_FALSE(store.getCurrent().valid) << "a failed select changes nothing";

    ASSERT_TRUE(store.selectPreset(user, 1));
    EXPECT_EQ(store.getCurrent().name, "c");
    writePreset(userPresets().getChildFile("a.orvelundpreset"), 0.5f);
    ASSERT_TRUE(store.scanCategory(user));
    // After relisting, the current record follows its file: "c" moves from index 1 to 2 because
    // "a" now sorts first, and its path is unchanged.
    EXPECT_EQ(store.getCurrent().index, 2) << "the current preset moved down when 'a' appeared";
    EXPECT_EQ(store.getCurrent().path, userPresets().getChildFile("c.orvelundpreset").getFullPathName());
}
