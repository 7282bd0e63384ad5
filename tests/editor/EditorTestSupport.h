#pragma once

#include "OrvelundAudioProcessorEditor.h"
#include "PresetTestSupport.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace editortest
{
// A processor and its editor over folders of their own (the product's layout under a temporary
// root): the skin's archive and the factory library as the build makes them, installed when asked.
class EditorFixture : public presettest::PresetFolders
{
protected:
    void TearDown() override
    {
        editor.reset();
        processor.reset();
        PresetFolders::TearDown();
    }

    void installArchive()
    {
        const auto target = folders().assetArchiveFile();
        ASSERT_TRUE(target.getParentDirectory().createDirectory());
        ASSERT_TRUE(juce::File(ORVELUND_ASSET_ARCHIVE).copyFileTo(target));
    }

    void open(bool withArchive = true, bool withFactoryLibrary = true)
    {
        if (withArchive)
            installArchive();
        if (withFactoryLibrary)
            installFactoryLibrary();
        processor = std::make_unique<OrvelundAudioProcessor>(folders());
        editor = std::make_unique<OrvelundAudioProcessorEditor>(*processor);
    }

    float parameter(int index) const { return processor->getParameters()[index]->getValue(); }
    void setParameter(int index, float value)
    {
        processor->getParameters()[index]->setValueNotifyingHost(value);
    }

    std::unique_ptr<OrvelundAudioProcessor> processor;
    std::unique_ptr<OrvelundAudioProcessorEditor> editor;
};
} // namespace editortest
