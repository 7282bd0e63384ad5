/*
 * Builds every path the product keeps outside a session from two roots, a per-user one and a
 * machine-wide one, each extended by the same Application Support, maker and product levels.
 * forProduct and installed take their roots from the system's application-data locations, while
 * fromRoots and sharedUnder take them from the caller. All four build the shared side through
 * sharedUnder, and only fromRoots fills in and creates the user side.
 */
#include "SupportFolders.h"

namespace
{
const juce::String applicationSupport{"Application Support"};
const juce::String makerFolderName{"Mossbrink"};

juce::File userRootForProduct()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}

juce::File sharedRootForProduct()
{
    return juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory);
}

juce::File productFolderUnder(const juce::File& root, const juce::String& product)
{
    // For example, a root /r and a product P give /r/Application Support/<makerFolderName>/P.
    return root.getChildFile(applicationSupport).getChildFile(makerFolderName).getChildFile(product);
}
} // namespace

juce::File SupportFolders::userPresetsFolder() const
{
    return userFolder.getChildFile("User Presets");
}

juce::File SupportFolders::userSettingsFile() const
{
    return userFolder.getChildFile("Preferences.settings");
}

juce::File SupportFolders::factoryPresetsFolder() const
{
    return sharedFolder.getChildFile("Factory Presets");
}

juce::File SupportFolders::assetArchiveFile() const
{
    return sharedFolder.getChildFile("appdata").getChildFile("Assets.mba");
}

SupportFolders SupportFolders::forProduct(const juce::String& product)
{
    return fromRoots(userRootForProduct(), sharedRootForProduct(), product);
}

SupportFolders SupportFolders::fromRoots(const juce::File& userRoot, const juce::File& sharedRoot,
                                         const juce::String& product)
{
    auto folders = sharedUnder(sharedRoot, product);
    folders.userFolder = productFolderUnder(userRoot, product);
    // JUCE's createDirectory also makes missing parent levels, and the folders are returned
    // whether or not creation succeeded.
    if (!folders.userFolder.isDirectory())
        folders.userFolder.createDirectory();
    return folders;
}

SupportFolders SupportFolders::sharedUnder(const juce::File& sharedRoot, const juce::String& product)
{
    SupportFolders folders;
    folders.sharedFolder = productFolderUnder(sharedRoot, product);
    return folders;
}

SupportFolders SupportFolders::installed(const juce::String& product)
{
    return sharedUnder(sharedRootForProduct(), product);
}
