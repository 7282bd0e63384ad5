#include "BrowserTestSupport.h"

namespace browsertest
{
namespace
{
juce::Image skinImage(const char* name)
{
    return juce::ImageFileFormat::loadFrom(
        juce::File(ORVELUND_SKIN_DIR).getChildFile("archive").getChildFile(name));
}

// Categories 04 to 12 follow LEADS, BASSES and PADS, giving factory indices 0 to 11 with the user
// category at 12.
const char* const otherCategories[] = {"04_KEYS",   "05_PLUCKS", "06_BELLS", "07_BRASS", "08_STRINGS",
                                       "09_ORGANS", "10_SYNTHS", "11_FX",    "12_DRONES"};
} // namespace

void EditorStandIn::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xffd3e6f2));
    // The corner is drawn at half its pixel size against the bottom-right corner: a 200 x 100
    // image lands as 100 x 50 at (width - 100, height - 50).
    if (corner.isValid())
        g.drawImage(corner, juce::Rectangle<float>((float)getWidth() - (float)corner.getWidth() / 2.0f,
                                                   (float)getHeight() - (float)corner.getHeight() / 2.0f,
                                                   (float)corner.getWidth() / 2.0f,
                                                   (float)corner.getHeight() / 2.0f));
}

FakeProvider::FakeProvider()
{
    values.fill(0.5f);
    host.corner = skinImage("preset_bg_lower-right.png");
    // The full layout's size; the host is made visible so clickAt's hit testing can reach the bar.
    host.setSize(1024, 335);
    host.setVisible(true);
}

std::unique_ptr<juce::MemoryBlock> FakeProvider::getPresetData()
{
    // 31 floats make 124 bytes, the preset size that build passes to the store.
    return std::make_unique<juce::MemoryBlock>(values.data(), sizeof values);
}

void FakeProvider::setPresetData(const void* data, int size)
{
    // Counted on every call, even one with no bytes.
    ++applied;
    const auto* bytes = static_cast<const uint8_t*>(data);
    int offset = 0;
    size_t read = 0;
    // Values are taken four bytes at a time in order, and a trailing chunk shorter than four bytes
    // reads as 0. With size 102, offsets 0 to 96 fill values 0 to 24, offset 100 sets value 25 to
    // 0, and values 26 to 30 keep their old contents apart from value 28, which the check below
    // zeroes. With size 0 only value 28 changes.
    for (; read < values.size() && offset < size; ++read, offset += 4)
    {
        float value = 0.0f;
        if (size - offset >= 4)
            std::memcpy(&value, bytes + offset, 4);
        values[read] = value;
    }
    if (read < values.size())
        values[28] = 0.0f;
}

PresetViewStyle editorStyle()
{
    PresetViewStyle style;
    const auto mono = juce::File(ORVELUND_FONTS_DIR).getChildFile("overpass-mono-semibold.ttf");
    juce::MemoryBlock fontData;
    // The font is set only when the file reads and yields a typeface; otherwise the style keeps
    // its own.
    if (mono.loadFileAsData(fontData))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor(fontData.getData(), fontData.getSize()))
            style.font = juce::Font(typeface);
    style.leftArrow = skinImage("btn_presets_left_default.png");
    style.leftArrowPressed = skinImage("btn_presets_left_mousedown.png");
    style.leftArrowDisabled = skinImage("btn_presets_left_disabled.png");
    style.rightArrow = skinImage("btn_presets_right_default.png");
    style.rightArrowPressed = skinImage("btn_presets_right_mousedown.png");
    style.rightArrowDisabled = skinImage("btn_presets_right_disabled.png");
    return style;
}

void BrowserTest::SetUp()
{
    PresetFolders::SetUp();
    const auto factory = factoryRoot();
    const char* const leadNames[] = {"01_INIT", "02_Bright", "03_Soft"};
    for (int i = 0; i < 3; ++i)
        presettest::writePreset(
            factory.getChildFile("01_LEADS").getChildFile(juce::String(leadNames[i]) + ".orvelundpreset"),
            leadValue(i));
    const char* const bassNames[] = {"01_Deep", "02_Round"};
    for (int i = 0; i < 2; ++i)
        presettest::writePreset(
            factory.getChildFile("02_BASSES").getChildFile(juce::String(bassNames[i]) + ".orvelundpreset"),
            bassValue(i));
    for (int i = 0; i < 20; ++i)
        presettest::writePreset(factory.getChildFile("03_PADS").getChildFile(
                                    juce::String::formatted("%02d_Pad %02d.orvelundpreset", i + 1, i + 1)),
                                padValue(i));
    // Each preset's value is distinct: leads 0.11 to 0.13, basses 0.21 and 0.22, pads 0.300 to
    // 0.319, the other nine 0.53 to 0.61.
    for (int c = 0; c < 9; ++c)
        presettest::writePreset(
            factory.getChildFile(otherCategories[c]).getChildFile("01_First.orvelundpreset"),
            otherValue(3 + c));
    // Created empty so the user category exists before any user preset is written.
    userPresets().createDirectory();
}

void BrowserTest::TearDown()
{
    controller.reset();
    store.reset();
    PresetFolders::TearDown();
}

void BrowserTest::writeUserPreset(const juce::String& name, float value)
{
    presettest::writePreset(userFile(name), value);
}

void BrowserTest::build()
{
    // Reset first so the old controller is gone before the store it was built with is replaced.
    controller.reset();
    store = std::make_unique<PresetStore>("orvelundpreset", "group.mossbrink.orvelund", 124, folders());
    // Twelve factory categories plus the user one; a failed assertion returns from build only.
    ASSERT_EQ(store->getNumCategories(), user + 1);
    controller = std::make_unique<PresetManagerController>(provider, *store, editorStyle(),
                                                           std::make_unique<FakeFileDialog>(dialog));
    // Where the editor puts them in the full layout (1024 × 335).
    host().addAndMakeVisible(bar());
    // Bar at x 739, y 303, 282 x 32; view at x 702, y 5, 322 x 325, inset 5 from top and bottom.
    bar().setBounds(1024 - 285, 335 - 32, 282, 32);
    view().setBounds(1024 - 322, 5, 322, 335 - 10);
}

void BrowserTest::selectAndShow(int category, int index)
{
    // A failed assertion returns from this helper only; the calling test goes on unless it checks.
    ASSERT_TRUE(controller->loadPreset(category, index));
    ASSERT_TRUE(store->selectPreset(category, index));
    controller->showCurrentCategory();
}

PMList::Item& BrowserTest::presetRow(int position)
{
    auto* row = view().getPresetList().getRow(position);
    EXPECT_NE(row, nullptr) << "no preset row " << position;
    return *row;
}

PMList::Item& BrowserTest::categoryRow(int position)
{
    auto* row = view().getCategoryList().getRow(position);
    EXPECT_NE(row, nullptr) << "no category row " << position;
    return *row;
}

std::vector<juce::String> BrowserTest::presetRowTexts()
{
    std::vector<juce::String> texts;
    for (int i = 0; i < view().getPresetList().getNumRows(); ++i)
        texts.push_back(view().getPresetList().getRow(i)->getText());
    return texts;
}

float BrowserTest::readValue(const juce::File& file, int parameter)
{
    const auto payload = store->readPresetFile(file);
    // -1 when the file does not read or is too short for the parameter: parameter 2 needs 12 bytes
    // and reads bytes 8 to 11.
    if (!payload || payload->getSize() < (size_t)(4 * (parameter + 1)))
        return -1.0f;
    float value = 0.0f;
    std::memcpy(&value, static_cast<const uint8_t*>(payload->getData()) + 4 * parameter, 4);
    return value;
}
} // namespace browsertest
