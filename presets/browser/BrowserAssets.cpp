/*
 * Finds each embedded resource by the file name it was made from. The constructor decodes the
 * browser's images in BrowserImage order and loads its two typefaces once. Anything missing or
 * undecodable stays null, and the accessors fall back from there.
 */
#include "BrowserAssets.h"

#include "BrowserData.h"

#include <cstring>

namespace
{
// One entry per BrowserImage enumerator, in the same order: image() and fileNameOf index this
// array by the enum's value.
constexpr const char* imageFileNames[BrowserAssets::imageCount] = {
    "dialog_delete_normal.png",
    "dialog_delete_pressed.png",
    "dialog_cancel_normal.png",
    "dialog_cancel_pressed.png",
    "dialog_save_normal.png",
    "dialog_save_pressed.png",
    "dialog_save_disabled.png",
    "dialog_overwrite_normal.png",
    "dialog_overwrite_pressed.png",
    "row_save_as_normal.png",
    "row_save_as_pressed.png",
    "row_save_normal.png",
    "row_save_pressed.png",
    "row_save_disabled.png",
    "row_load_normal.png",
    "row_load_pressed.png",
    "row_export_normal.png",
    "row_export_pressed.png",
    "trash_normal.png",
    "trash_pressed.png",
    "caption_preset_name.png",
    "caption_category.png",
    "caption_preset.png",
    "frame_top.png",
    "frame_left.png",
    "frame_bottom.png",
    "frame_right.png",
    "frame_top_left.png",
    "frame_top_right.png",
    "frame_bottom_left.png",
    "frame_bottom_right.png",
    "frame_centre.png",
};

// The binary-data generator turns file names into identifiers its own way; look resources up by
// the file name they were made from instead.
struct EmbeddedFile
{
    const char* data = nullptr;
    int size = 0;
};

EmbeddedFile embeddedFile(const char* fileName)
{
    // A linear search through the generated table. An unknown name returns data null and size 0.
    for (int i = 0; i < BrowserData::namedResourceListSize; ++i)
        if (std::strcmp(BrowserData::originalFilenames[i], fileName) == 0)
        {
            EmbeddedFile file;
            file.data = BrowserData::getNamedResource(BrowserData::namedResourceList[i], file.size);
            return file;
        }
    return {};
}

juce::Typeface::Ptr typefaceFrom(const char* fileName)
{
    // The typeface reads the bytes where they lie, for as long as it lives: they are static.
    const auto file = embeddedFile(fileName);
    if (file.data == nullptr || file.size <= 0)
        return nullptr;
    // The typeface is made from memory, not installed on the system.
    return juce::Typeface::createSystemTypefaceFor(file.data, (size_t)file.size);
}
} // namespace

BrowserAssets::BrowserAssets()
{
    for (int i = 0; i < imageCount; ++i)
    {
        const auto file = embeddedFile(imageFileNames[i]);
        if (file.data != nullptr && file.size > 0)
            images[(size_t)i] = juce::ImageFileFormat::loadFrom(file.data, (size_t)file.size);
    }
    regular = typefaceFrom("overpass-regular.ttf");
    semiBold = typefaceFrom("overpass-semibold.ttf");
}

const char* BrowserAssets::fileNameOf(BrowserImage which)
{
    return imageFileNames[(size_t)which];
}

juce::Font BrowserAssets::fontFrom(const juce::Typeface::Ptr& typeface, float height)
{
    // Without a typeface the default font is used at the requested height.
    if (typeface == nullptr)
        return juce::Font(height);
    return juce::Font(typeface).withHeight(height);
}
