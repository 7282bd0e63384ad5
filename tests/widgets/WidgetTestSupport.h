/*
 * Helpers shared by the widget tests. RecordingDelegate stands in for the editor's parameter side:
 * it answers reads from a table and logs every call in order. The event helpers hand synthetic
 * pointer events straight to a component's handlers, with no desktop or message loop, and the
 * image probes count pixels by colour within a tolerance. TestArchive packs images, and by default
 * the two fonts, into a temporary archive file. It opens an AssetArchive on that file for
 * WidgetSetUp and deletes the file when it goes.
 */
#pragma once

#include "AssetArchive.h"
#include "AssetTestSupport.h"
#include "SyntheticEvents.h"
#include "WidgetSetUp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace widgettest
{
// One call a control made to its delegate.
struct Call
{
    std::string what; // "changed", "entered", "exited", "begin", "end"
    int index = -1;
    float value = 0.0f;
};

// Lets gtest print recorded calls in failure messages; only a "changed" call shows its value.
inline std::ostream& operator<<(std::ostream& out, const Call& call)
{
    out << call.what << " " << call.index;
    if (call.what == "changed")
        out << " = " << call.value;
    return out;
}

// A delegate that answers from a table of values and records everything it is told, in order.
class RecordingDelegate : public MBParameterDelegate
{
public:
    void parameterChanged(MBParameterComponent*, int index, float v) override
    {
        calls.push_back({"changed", index, v});
        // With storeChanges set, a later getValue reads back what the control reported, so the
        // next sync finds nothing new.
        if (storeChanges)
            values[index] = v;
    }
    void mouseEntered(MBParameterComponent*, int index) override { calls.push_back({"entered", index}); }
    void mouseExited(MBParameterComponent*, int index) override { calls.push_back({"exited", index}); }
    void beginGesture(MBParameterComponent*, int index) override { calls.push_back({"begin", index}); }
    void endGesture(MBParameterComponent*, int index) override { calls.push_back({"end", index}); }
    juce::String getValueText(int index) override { return juce::String(getValue(index)); }
    juce::String getParameterTag(int index) override { return "PAR" + juce::String(index); }
    // An index with no entry in defaults gets 0.5.
    float getDefaultValue(int index) override { return defaults.count(index) ? defaults[index] : 0.5f; }
    // Every read is logged in reads, and an index missing from values reads 0.
    float getValue(int index) override
    {
        reads.push_back(index);
        return values.count(index) ? values[index] : 0.0f;
    }

    // The recorded calls without their values, for comparing orders at a glance.
    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const auto& call : calls)
            names.push_back(call.what + " " + std::to_string(call.index));
        return names;
    }
    std::vector<float> changedValues() const
    {
        std::vector<float> changed;
        for (const auto& call : calls)
            if (call.what == "changed")
                changed.push_back(call.value);
        return changed;
    }
    // Clears the logs but keeps values and defaults, so a test can go on from the same parameter
    // state.
    void clear()
    {
        calls.clear();
        reads.clear();
    }

    std::map<int, float> values;
    std::map<int, float> defaults;
    // Like the editor: a reported change becomes the parameter's value.
    bool storeChanges = true;
    std::vector<Call> calls;
    std::vector<int> reads;
};

//==============================================================================
// Synthetic pointer events, delivered straight to a component's handlers.
using testevents::mouseEvent;

inline const juce::ModifierKeys fine{juce::ModifierKeys::altModifier};

inline void press(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = {})
{
    c.mouseDown(mouseEvent(c, at, mods));
}
inline void dragTo(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = {})
{
    c.mouseDrag(mouseEvent(c, at, mods));
}
inline void release(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = {})
{
    c.mouseUp(mouseEvent(c, at, mods));
}
inline void click(juce::Component& c, juce::Point<float> at)
{
    press(c, at);
    release(c, at);
}
// Press, one or more drag steps, release at the last point.
inline void drag(juce::Component& c, juce::Point<float> from, std::vector<juce::Point<float>> steps,
                 juce::ModifierKeys mods = {})
{
    press(c, from, mods);
    for (const auto& step : steps)
        dragTo(c, step, mods);
    // With no steps the release is where the press was.
    release(c, steps.empty() ? from : steps.back(), mods);
}
// The events a real double-click delivers: press, release, press, double-click, release.
inline void doubleClick(juce::Component& c, juce::Point<float> at)
{
    click(c, at);
    // The second press comes before the double-click event, in the order a real mouse delivers
    // them.
    press(c, at);
    c.mouseDoubleClick(mouseEvent(c, at, {}, 2));
    release(c, at);
}
inline void wheel(juce::Component& c, float deltaY, juce::ModifierKeys mods = {})
{
    juce::MouseWheelDetails details{};
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    // Only the vertical delta is set, at (1, 1) inside the component.
    c.mouseWheelMove(mouseEvent(c, {1.0f, 1.0f}, mods), details);
}
inline void enter(juce::Component& c)
{
    c.mouseEnter(mouseEvent(c, {1.0f, 1.0f}));
}
inline void leave(juce::Component& c)
{
    c.mouseExit(mouseEvent(c, {1.0f, 1.0f}));
}

inline bool interceptsClicks(const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks(self, children);
    // False only when neither the component nor its children take clicks, so clicks pass through
    // to what lies below.
    return self || children;
}

//==============================================================================
inline juce::Image solidImage(int width, int height, juce::Colour colour)
{
    return assettest::filledImage(width, height, colour);
}

inline juce::Image snapshot(juce::Component& c)
{
    // At scale 1 with children included, each pixel is one unit of the component.
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

// Colours compare within a small tolerance per channel, for antialiased edges and premultiplying.
inline bool near(juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    // Every channel, alpha included, must be within the tolerance.
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(actual.getAlpha(), expected.getAlpha()) && close(actual.getRed(), expected.getRed()) &&
           close(actual.getGreen(), expected.getGreen()) && close(actual.getBlue(), expected.getBlue());
}

inline int countPixels(const juce::Image& image, juce::Rectangle<int> area,
                       const std::function<bool(juce::Colour)>& matches)
{
    int count = 0;
    // Clipping to the image keeps reads inside it and turns the default everywhere into the whole
    // image.
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (matches(image.getPixelAt(x, y)))
                ++count;
    return count;
}

// Over a million pixels each way, so once clipped it covers any test image.
inline const juce::Rectangle<int> everywhere{0, 0, 1 << 20, 1 << 20};

inline int countColour(const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = everywhere,
                       int tolerance = 3)
{
    return countPixels(image, area,
                       [colour, tolerance](juce::Colour c) { return near(c, colour, tolerance); });
}

// Pixels of a colour drawn with any real coverage, for antialiased lines: the colour compared
// without its alpha.
inline int countInk(const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = everywhere)
{
    return countPixels(image, area,
                       [colour](juce::Colour c)
                       { return c.getAlpha() > 64 && near(c.withAlpha((juce::uint8)255), colour, 12); });
}

inline int countOpaque(const juce::Image& image, juce::Rectangle<int> area = everywhere)
{
    // Any alpha above 0 counts, faint antialiased pixels included.
    return countPixels(image, area, [](juce::Colour c) { return c.getAlpha() > 0; });
}

//==============================================================================
// A small archive of the skin's entries, packed into a temporary folder: the fonts as the build
// fetched them and the images the test names.
class TestArchive
{
public:
    explicit TestArchive(const std::map<std::string, juce::Image>& images, bool withFonts = true)
    {
        std::vector<assettest::RawEntry> entries;
        if (withFonts)
            for (const char* font : {WidgetSetUp::Assets::regularFont, WidgetSetUp::Assets::semiboldFont})
            {
                juce::MemoryBlock bytes;
                // The font's entry name is a path in the archive; its last segment names the file
                // in the fonts folder.
                const auto fontFile =
                    juce::File(ORVELUND_TEST_FONTS_DIR)
                        .getChildFile(juce::String(font).fromLastOccurrenceOf("/", false, false));
                // A font that does not load fails the test, but its entry is still added, empty.
                EXPECT_TRUE(fontFile.loadFileAsData(bytes)) << fontFile.getFullPathName();
                entries.push_back({font, std::string((const char*)bytes.getData(), bytes.getSize())});
            }
        for (const auto& [name, image] : images)
            entries.push_back({name, assettest::pngBytes(image)});
        file = juce::File::createTempFile(".mba");
        assettest::writeFile(file, assettest::rawArchive(entries));
        archive = std::make_unique<AssetArchive>(file.getFullPathName());
    }
    ~TestArchive()
    {
        // The archive, opened from this file's path, is released before the file is deleted.
        archive.reset();
        file.deleteFile();
    }

    AssetArchive& operator*() { return *archive; }

private:
    juce::File file;
    std::unique_ptr<AssetArchive> archive;
};
} // namespace widgettest
