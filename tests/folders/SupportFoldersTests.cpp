/*
 * Checks that SupportFolders builds every path from a user root and a shared root under one fixed
 * product subpath, and that only the user side is created on disk. The fixture gives each test a
 * fresh temporary directory to use as roots and removes it afterwards. The remaining tests check
 * that installed() and forProduct() agree on the shared side and on the files read from it.
 */
#include "SupportFolders.h"

#include <gtest/gtest.h>

namespace
{
// A fresh folder per test, removed afterwards.
class SupportFoldersUnderRoots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name. The directory is made here, and a failed
        // creation stops the test before its body runs.
        root = juce::File::createTempFile("orvelund-folders-test");
        ASSERT_TRUE(root.createDirectory());
    }
    // Removes the user folder that fromRoots creates, along with anything else under the root.
    void TearDown() override { root.deleteRecursively(); }

    juce::File root;
};
} // namespace

TEST(SupportFoldersTest, ArchiveLiesInTheProductFolderUnderTheRoot)
{
    // The root need not exist, since sharedUnder only composes paths.
    const juce::File root("/tmp/orvelund-root");
    EXPECT_EQ(SupportFolders::sharedUnder(root).assetArchiveFile().getFullPathName(),
              "/tmp/orvelund-root/Application Support/Mossbrink/Orvelund/appdata/Assets.mba");
    // installed() is the shared side under the machine-wide application data directory.
    EXPECT_EQ(SupportFolders::installed().assetArchiveFile(),
              SupportFolders::sharedUnder(
                  juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory))
                  .assetArchiveFile());
}

TEST_F(SupportFoldersUnderRoots, EveryPathComesFromTheirTwoRoots)
{
    const auto user = root.getChildFile("user");
    const auto shared = root.getChildFile("shared");
    // This call creates the user side's folder, as the expectation below shows.
    const auto folders = SupportFolders::fromRoots(user, shared);

    const auto product = juce::String("Application Support/Mossbrink/Orvelund/");
    EXPECT_EQ(folders.userPresetsFolder(), user.getChildFile(product + "User Presets"));
    EXPECT_EQ(folders.userSettingsFile(), user.getChildFile(product + "Preferences.settings"));
    EXPECT_EQ(folders.factoryPresetsFolder(), shared.getChildFile(product + "Factory Presets"));
    EXPECT_EQ(folders.assetArchiveFile(), shared.getChildFile(product + "appdata/Assets.mba"));

    EXPECT_TRUE(folders.userFolder.isDirectory()) << "the user's side is made when missing";
    EXPECT_FALSE(shared.exists()) << "nothing is made on the machine's side";
}

TEST_F(SupportFoldersUnderRoots, TheSharedSideAloneMakesNothing)
{
    const auto folders = SupportFolders::sharedUnder(root.getChildFile("shared"));
    EXPECT_EQ(folders.userFolder, juce::File());
    EXPECT_EQ(folders.factoryPresetsFolder(),
              root.getChildFile("shared/Application Support/Mossbrink/Orvelund/Factory Presets"));
    // Zero children under the root confirms sharedUnder created nothing anywhere.
    EXPECT_EQ(root.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

TEST(SupportFoldersTest, TheProductReadsWhereTheInstallerIsTold)
{
    // The installer asks for the installed side (orvelund-pack-assets --install-path); the
    // plug-in reads its factory library and archive through the product's folders.
    const auto product = SupportFolders::forProduct();
    const auto installed = SupportFolders::installed();
    EXPECT_EQ(product.sharedFolder, installed.sharedFolder);
    EXPECT_EQ(product.assetArchiveFile(), installed.assetArchiveFile());
    EXPECT_EQ(product.factoryPresetsFolder(), installed.factoryPresetsFolder());
    // The product differs from installed() only by having a user side, which lies under the user's
    // application data directory.
    EXPECT_TRUE(product.userFolder.isAChildOf(
        juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)));
}
