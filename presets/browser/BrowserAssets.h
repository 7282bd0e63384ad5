#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The browser's images, in the order of its resource table (and of the skin's rendered list).
enum class BrowserImage
{
    deleteNormal,
    deletePressed,
    cancelNormal,
    cancelPressed,
    saveNormal,
    savePressed,
    saveDisabled,
    overwriteNormal,
    overwritePressed,
    saveAsNormal,
    saveAsPressed,
    rowSaveNormal,
    rowSavePressed,
    rowSaveDisabled,
    loadNormal,
    loadPressed,
    exportNormal,
    exportPressed,
    trashNormal,
    trashPressed,
    captionPresetName,
    captionCategory,
    captionPreset,
    frameTop,
    frameLeft,
    frameBottom,
    frameRight,
    frameTopLeft,
    frameTopRight,
    frameBottomLeft,
    frameBottomRight,
    frameCentre,
};

// The preset browser's own images and typefaces. They are compiled into the program rather than
// read from the editor's asset archive, so the browser looks the same whether or not the archive
// is installed. Decoded once and shared by every open browser through a SharedResourcePointer.
class BrowserAssets
{
public:
    static constexpr int imageCount = 32;

    BrowserAssets();

    // A null image when the embedded data cannot be decoded; callers draw nothing then.
    const juce::Image& image(BrowserImage which) const { return images[(size_t)which]; }
    static const char* fileNameOf(BrowserImage which);

    // Overpass Regular (labels, the name field) and SemiBold (the lists); the default font when
    // the embedded typeface is unusable.
    juce::Font regularFont(float height) const { return fontFrom(regular, height); }
    juce::Font semiBoldFont(float height) const { return fontFrom(semiBold, height); }
    bool hasTypefaces() const { return regular != nullptr && semiBold != nullptr; }

private:
    static juce::Font fontFrom(const juce::Typeface::Ptr& typeface, float height);

    std::array<juce::Image, imageCount> images;
    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr semiBold;
};
