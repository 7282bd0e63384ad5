#pragma once

#include "OrvelundAudioProcessorEditor.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace editortest
{
// A processor and its editor over folders of their own: the skin's archive and the factory
// library as the build makes them, installed under a temporary shared root when asked for.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile("orvelund-editor-test");
        ASSERT_TRUE(root.createDirectory());
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        root.deleteRecursively();
    }

    juce::File sharedRoot() const { return root.getChildFile("shared"); }
    juce::File productFolder() const
    {
        return sharedRoot().getChildFile("Application Support/Mossbrink/Orvelund");
    }

    void installArchive()
    {
        const auto target = productFolder().getChildFile("appdata/Assets.mba");
        ASSERT_TRUE(target.getParentDirectory().createDirectory());
        ASSERT_TRUE(juce::File(ORVELUND_ASSET_ARCHIVE).copyFileTo(target));
    }

    void installFactoryLibrary()
    {
        ASSERT_TRUE(
            juce::File(ORVELUND_FACTORY_PRESETS_DIR).copyDirectoryTo(productFolder().getChildFile("Factory Presets")));
    }

    void open(bool withArchive = true, bool withFactoryLibrary = true)
    {
        if (withArchive)
            installArchive();
        if (withFactoryLibrary)
            installFactoryLibrary();
        processor = std::make_unique<OrvelundAudioProcessor>(
            SupportFolders::fromRoots(root.getChildFile("user"), sharedRoot(), "Orvelund"));
        editor = std::make_unique<OrvelundAudioProcessorEditor>(*processor, SharedDataFolder(sharedRoot()));
    }

    float parameter(int index) const { return processor->getParameters()[index]->getValue(); }
    void setParameter(int index, float value)
    {
        processor->getParameters()[index]->setValueNotifyingHost(value);
    }

    juce::File root;
    std::unique_ptr<OrvelundAudioProcessor> processor;
    std::unique_ptr<OrvelundAudioProcessorEditor> editor;
};
} // namespace editortest
