#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
class SkinArchive : public EditorFixture
{
};
} // namespace

TEST_F(SkinArchive, HoldsEveryEntryTheWindowAsksForAndEachDecodes)
{
    // The names come from the window itself: everything it asks of the archive while it is built,
    // laid out both ways and shown on every tab.
    open();
    editor->setSize(570, 177);
    for (int tab = 0; tab < editor->getTabs().getCount(); ++tab)
        editor->getTabs().radioButtonClicked(tab);
    editor->setSize(1024, 335);

    const auto requested = editor->getAssets().getRequestedPaths();
    EXPECT_EQ(requested.size(), 102u) << "99 images and 3 fonts";
    AssetArchive archive(juce::File(ORVELUND_ASSET_ARCHIVE).getFullPathName());
    for (const auto& path : requested)
    {
        int size = 0;
        EXPECT_NE(archive.getData(path.toRawUTF8(), size), nullptr) << path << " is not in the archive";
        if (path.endsWith(".png"))
        {
            const auto image = archive.loadImage(path.toRawUTF8());
            ASSERT_TRUE(image.isValid()) << path << " does not decode";
            EXPECT_EQ(image.getWidth() % 2, 0) << path << ": images have two pixels per unit";
            EXPECT_EQ(image.getHeight() % 2, 0) << path;
        }
        else
        {
            EXPECT_TRUE(path.endsWith(".ttf")) << path;
            EXPECT_NE(archive.getFont(path.toRawUTF8()).getTypefaceName(), juce::Font().getTypefaceName())
                << path;
        }
    }
}

TEST_F(SkinArchive, IsTheOneInTheProcessorsFoldersAndNoOther)
{
    // Without an archive in its processor's folders the window draws its fallbacks, even where
    // the machine has the product installed; with one there, it reads that one.
    open(false, false);
    EXPECT_FALSE(editor->getAssets().loadImage("orvelund/bg.png").isValid());

    editor.reset();
    processor.reset();
    open(true, false);
    EXPECT_TRUE(editor->getAssets().loadImage("orvelund/bg.png").isValid());
}
