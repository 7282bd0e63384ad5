/*
 * Google Test cases for AssetArchive, which serves named entries from one archive file: raw bytes
 * through getData and release, images through loadImage, and fonts through getFont. Most tests
 * build an archive with rawArchive from AssetTestSupport, write it into the TempFolderTest folder
 * and open it by path. Some then rewrite the open file in place to tell bytes served from the
 * cache from bytes read again. Damaged, empty or missing archives must behave like an archive with
 * no entries. The font test opens the archive named by ORVELUND_ASSET_ARCHIVE instead.
 */
#include "AssetArchive.h"
#include "AssetTestSupport.h"

#include <cstring>

using namespace assettest;

namespace
{
// Maps a null pointer to "<missing>", so an entry that exists with zero bytes reads as "" and
// stays distinguishable from a missing one.
std::string entryText(AssetArchive& archive, const char* path)
{
    int size = -1;
    const auto* bytes = static_cast<const char*>(archive.getData(path, size));
    return bytes == nullptr ? std::string("<missing>") : std::string(bytes, (size_t)size);
}

// Only the typeface name is compared with a default-constructed Font. A font that cannot be built
// is expected to come back as that default.
bool isDefaultFont(const juce::Font& font)
{
    return font.getTypefaceName() == juce::Font().getTypefaceName();
}

// The font's rendering of text as outlines: empty when the typeface draws nothing.
juce::Rectangle<float> outlineBounds(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    // At height 32, any glyph the typeface draws gives an outline with nonzero size.
    glyphs.addLineOfText(font.withHeight(32.0f), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath(path);
    return path.getBounds();
}

class AssetArchiveTest : public TempFolderTest
{
protected:
    // Every archive in these tests is the same Assets.mba in the fixture's folder; each write
    // replaces it.
    juce::File write(const std::string& bytes) { return writeFile(folder.getChildFile("Assets.mba"), bytes); }
};
} // namespace

TEST_F(AssetArchiveTest, UnusableArchivesBehaveAsEmpty)
{
    const std::string panel = pngBytes(filledImage(4, 4, juce::Colours::red));
    const std::string good = rawArchive({{"panel.png", panel}});
    std::string countTooLarge = good;
    countTooLarge[4] = (char)200; // claims entries whose index does not fit in the file

    const struct
    {
        const char* label;
        std::optional<std::string> contents; // none: no file at all
        // Opens the archive with an empty String instead of the file's path.
        bool emptyPath = false;
    } cases[] = {
        {"missing file", std::nullopt},
        {"empty path", std::nullopt, true},
        {"wrong magic", rawArchive({{"panel.png", panel}}, 0x6D626173)},
        {"entry count 0", rawArchive({})},
        {"shorter than the header", std::string("rab")},
        {"index longer than the file", countTooLarge},
        {"index cut short", good.substr(0, 50)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const auto file = folder.getChildFile("Assets.mba");
        // Deleted first so the missing-file cases cannot pick up the previous case's archive.
        file.deleteFile();
        if (c.contents)
            write(*c.contents);
        AssetArchive archive(c.emptyPath ? juce::String() : file.getFullPathName());

        int size = -1;
        // size starts at -1, so these checks show getData sets it to 0 on failure. Every case also
        // gives a null image and the default font.
        EXPECT_EQ(archive.getData("panel.png", size), nullptr);
        EXPECT_EQ(size, 0);
        EXPECT_TRUE(archive.loadImage("panel.png").isNull());
        EXPECT_TRUE(isDefaultFont(archive.getFont("panel.png")));
    }

    // The same bytes, intact, are found: the cases above fail for their damage alone.
    AssetArchive intact(write(good).getFullPathName());
    EXPECT_EQ(intact.loadImage("panel.png").getWidth(), 4);
}

TEST_F(AssetArchiveTest, NamesMatchByteForByteAndTheFirstDuplicateWins)
{
    // "fonts/a.bin" appears twice, and lookups return the first copy.
    AssetArchive archive(write(rawArchive({{"fonts/a.bin", "first"},
                                           {"Panel.png", "upper"},
                                           {"fonts/a.bin", "second"},
                                           {"fonts/b.bin", "bee"}}))
                             .getFullPathName());
    EXPECT_EQ(entryText(archive, "fonts/a.bin"), "first");
    EXPECT_EQ(entryText(archive, "Panel.png"), "upper");
    EXPECT_EQ(entryText(archive, "fonts/b.bin"), "bee");
    // Near misses never match: other case, a cut or extended name, a bare file name, a leading
    // slash, or an empty name.
    for (const char* near :
         {"panel.png", "PANEL.PNG", "fonts/a.bi", "fonts/a.bin2", "a.bin", "/fonts/a.bin", ""})
        EXPECT_EQ(entryText(archive, near), "<missing>") << near;
    int size = -1;
    // A null name also gives null and sets size to 0.
    EXPECT_EQ(archive.getData(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(AssetArchiveTest, CachedBytesStayUntilReleasedAndAreNotReadAgain)
{
    const auto file = write(rawArchive({{"a", "alpha"}, {"b", "bravo"}}));
    AssetArchive archive(file.getFullPathName());

    int size = 0;
    const auto* first = archive.getData("a", size);
    ASSERT_NE(first, nullptr);

    // Rewrite the open file: a read from it now would see the new bytes.
    overwriteInPlace(file, rawArchive({{"a", "ALPHA"}, {"b", "BRAVO"}}));

    // The same pointer and the old contents show the cached bytes are served without reading the
    // rewritten file.
    EXPECT_EQ(archive.getData("a", size), first);
    EXPECT_EQ(std::string((const char*)first, (size_t)size), "alpha");

    // Releasing a name never fetched, or another entry, leaves "a" cached.
    archive.release("never-fetched");
    archive.release("b");
    EXPECT_EQ(entryText(archive, "a"), "alpha");

    // A second release of the same name is harmless. The next fetch reads the file again and sees
    // "ALPHA".
    archive.release("a");
    archive.release("a");
    EXPECT_EQ(entryText(archive, "a"), "ALPHA");
}

TEST_F(AssetArchiveTest, ZeroLengthEntryIsPresentButNoImage)
{
    AssetArchive archive(write(rawArchive({{"empty.png", ""}, {"after", "x"}})).getFullPathName());
    int size = -1;
    // A zero-length entry gives a non-null pointer with size 0, but it still yields neither an
    // image nor a font.
    EXPECT_NE(archive.getData("empty.png", size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(archive.loadImage("empty.png").isNull());
    EXPECT_TRUE(isDefaultFont(archive.getFont("empty.png")));
    // The entry after the empty one is still found at its own offset.
    EXPECT_EQ(entryText(archive, "after"), "x");
}

TEST_F(AssetArchiveTest, EntriesOutsideTheFileAreMissing)
{
    // The good entry comes first so that the damaged ones' defaults point past it.
    std::vector<RawEntry> entries = {
        {"good", "payload"},
        {"offset past end", "", 100000, 4},
        {"size past end", "abc", std::nullopt, 1 << 30},
        {"negative offset", "abc", -8, 3},
        {"negative size", "abc", std::nullopt, -1},
        {std::string(64, 'n'), "abc"}, // fills its slot: no terminating NUL
    };
    // Damaged entries: offset 100000, size 2^30, offset -8, size -1, and a 64-character name. Each
    // must read as missing while "good" stays readable.
    AssetArchive archive(write(rawArchive(entries)).getFullPathName());
    EXPECT_EQ(entryText(archive, "good"), "payload");
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_EQ(entryText(archive, entries[i].name.c_str()), "<missing>") << entries[i].name;
    // A 63-character prefix of the unterminated name does not match it either.
    EXPECT_EQ(entryText(archive, std::string(63, 'n').c_str()), "<missing>");
}

TEST_F(AssetArchiveTest, LoadImageDecodesAndKeepsNoBytes)
{
    auto source = filledImage(6, 4, juce::Colour(0xff336699));
    // A single red pixel in the far corner checks that the whole image decodes in the right
    // orientation.
    source.setPixelAt(5, 3, juce::Colour(0xffff0000));
    const auto first = pngBytes(source);
    const auto file = write(rawArchive({{"one.png", first}, {"junk.png", "not an image at all"}}));
    AssetArchive archive(file.getFullPathName());

    const auto image = archive.loadImage("one.png");
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getBounds(), source.getBounds());
    EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), 0xff336699u);
    EXPECT_EQ(image.getPixelAt(5, 3).getARGB(), 0xffff0000u);
    // Bytes that do not decode give a null image, not an exception or a default image.
    EXPECT_TRUE(archive.loadImage("junk.png").isNull());

    // Nothing of the image stayed cached: after the entry's bytes change in the file, the new
    // image is decoded. The index was read at opening, so the layout stays as it was; the
    // decoder ignores the padding after the smaller image.
    auto second = pngBytes(filledImage(2, 2, juce::Colours::green));
    // The new image must be no larger than the old entry, which it is then padded to fill.
    ASSERT_LE(second.size(), first.size());
    second.resize(first.size(), '\0');
    overwriteInPlace(file, rawArchive({{"one.png", second}, {"junk.png", "not an image at all"}}));
    // Width 2 shows the image was decoded again from the rewritten bytes.
    EXPECT_EQ(archive.loadImage("one.png").getWidth(), 2);
}

TEST(AssetArchiveFonts, BuiltArchiveFontsRenderAsTheirOwnTypefaces)
{
    AssetArchive archive(ORVELUND_ASSET_ARCHIVE);
    const struct
    {
        const char* path;
        const char* family;
    } fonts[] = {
        {"fonts/overpass-regular.ttf", "Overpass"},
        {"fonts/overpass-semibold.ttf", "Overpass"},
        {"fonts/overpass-mono-semibold.ttf", "Overpass Mono"},
    };
    for (const auto& f : fonts)
    {
        SCOPED_TRACE(f.path);
        const auto font = archive.getFont(f.path);
        // Each font must load as its named family, not the default, and draw visible outlines.
        EXPECT_FALSE(isDefaultFont(font));
        EXPECT_EQ(font.getTypefaceName(), f.family);
        EXPECT_FALSE(outlineBounds(font, "Orvelund 0.5 dB").isEmpty());

        // Fonts stay cached: asking again builds from the same bytes.
        int size = 0;
        const auto* bytes = archive.getData(f.path, size);
        // Real font data runs to tens of kilobytes. A second getFont then leaves the very same
        // cached bytes in place.
        EXPECT_GT(size, 10000);
        EXPECT_EQ(archive.getFont(f.path).getTypefaceName(), f.family);
        EXPECT_EQ(archive.getData(f.path, size), bytes);
    }

    // The mono face really is monospaced and the proportional one is not.
    const auto mono = archive.getFont("fonts/overpass-mono-semibold.ttf").withHeight(20.0f);
    const auto regular = archive.getFont("fonts/overpass-regular.ttf").withHeight(20.0f);
    // At height 20, "iiii" and "MMMM" have equal width in the mono face, but "iiii" is narrower in
    // the regular one.
    EXPECT_FLOAT_EQ(mono.getStringWidthFloat("iiii"), mono.getStringWidthFloat("MMMM"));
    EXPECT_LT(regular.getStringWidthFloat("iiii"), regular.getStringWidthFloat("MMMM"));
}

TEST_F(AssetArchiveTest, BytesThatAreNotAFontGiveTheDefaultFont)
{
    // 2000 bytes of 'x' make no typeface, so the default font comes back. An absent entry gives
    // the default font too.
    AssetArchive archive(write(rawArchive({{"fonts/broken.ttf", std::string(2000, 'x')}})).getFullPathName());
    EXPECT_TRUE(isDefaultFont(archive.getFont("fonts/broken.ttf")));
    EXPECT_TRUE(isDefaultFont(archive.getFont("fonts/absent.ttf")));
}
