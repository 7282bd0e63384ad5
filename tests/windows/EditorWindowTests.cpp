#include "PendingMessages.h"
#include "PluginHosting.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

// The built bundles' editors in real windows, under the X server with-xvfb.sh starts: each is
// opened as a top-level window, shown and painted (read back from the server's screen), and
// closed again, many times in a row, with and without audio running on another thread.
namespace
{
constexpr int roundTrips = 50;
constexpr int editorWidth = 1024, editorHeight = 335;
// The editor's content colour. Without the skin's archive (tests do not install it) it fills the
// window; the skin paints a gradient around it under the controls. Either way a fifth of the
// window is near it, and nothing else on this screen (the root window, an unpainted window) is.
constexpr juce::uint32 contentColour = 0xffd3e6f2;
constexpr int contentTolerance = 12;
constexpr double paintedContentShare = 0.2;
// A generous bound for anything the X server, the plug-in's own window and a sanitizer build
// must do before a window shows or goes.
constexpr double windowTimeoutSeconds = 20.0;
// JUCE 7.0.5's LV2 hosting on Linux nests the plug-in's window in two layers of XEmbed windows.
// Now and then, more often on a busy machine, the inner layer's window stays 1 x 1 while the
// layer around it and the plug-in's window inside it have the editor's size: the plug-in's
// window is whole and mapped, but the screen never shows it. That is the host's side; it settles
// on any resize of the host's editor, as after a user's. An editor that shows settles within a
// few turns of the loop, so after this long the test resizes the host's editor once, and counts it.
constexpr double hostEmbeddingGraceSeconds = 1.0;

// Turns the message loop until done() holds or the time is up. When nothing is pending the
// answer comes from another process (the X server) or thread, so it waits a millisecond.
bool turnLoopUntil(const std::function<bool()>& done, double timeoutSeconds = windowTimeoutSeconds)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutSeconds * 1000.0;
    while (!done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The X server as another client sees it: what is on the screen, and the windows' real sizes.
class Screen
{
public:
    Screen()
        : display(XOpenDisplay(nullptr))
    {
    }
    ~Screen()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool isOpen() const { return display != nullptr; }

    // What the screen shows in area (screen coordinates).
    juce::Image capture(juce::Rectangle<int> area) const
    {
        juce::Image picture(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        XImage* image = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(),
                                  (unsigned)area.getWidth(), (unsigned)area.getHeight(), AllPlanes, ZPixmap);
        if (image == nullptr)
            return picture;
        const auto channel = [](unsigned long pixel, unsigned long mask)
        {
            int shift = 0;
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
            return (juce::uint8)((pixel >> shift) & mask);
        };
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
            {
                const auto pixel = XGetPixel(image, x, y);
                pixels.setPixelColour(x, y,
                                      juce::Colour(channel(pixel, image->red_mask),
                                                   channel(pixel, image->green_mask),
                                                   channel(pixel, image->blue_mask)));
            }
        XDestroyImage(image);
        return picture;
    }

    // The share of a picture's pixels near the editor's content colour.
    static double contentShare(const juce::Image& picture)
    {
        const juce::Colour wanted(contentColour);
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
        long near = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto colour = pixels.getPixelColour(x, y);
                near += std::abs(colour.getRed() - wanted.getRed()) <= contentTolerance &&
                                std::abs(colour.getGreen() - wanted.getGreen()) <= contentTolerance &&
                                std::abs(colour.getBlue() - wanted.getBlue()) <= contentTolerance
                            ? 1
                            : 0;
            }
        return (double)near / std::max(1.0, (double)picture.getWidth() * picture.getHeight());
    }

    // A top-level window as the X server has it: its size, whether it is shown, and the plug-in's
    // own window inside it (the innermost of the editor's size) with the part of it that the
    // windows around it leave visible.
    struct Tree
    {
        int width = 0, height = 0;
        bool viewable = false;
        bool pluginWindowFound = false;
        juce::Rectangle<int> pluginWindowVisible;

        bool pluginWindowWhole(int pluginWidth, int pluginHeight) const
        {
            return pluginWindowFound && pluginWindowVisible.getWidth() == pluginWidth &&
                   pluginWindowVisible.getHeight() == pluginHeight;
        }
    };

    Tree treeOf(Window window, int pluginWidth, int pluginHeight) const
    {
        Tree tree;
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0)
            return tree;
        tree.width = attributes.width;
        tree.height = attributes.height;
        tree.viewable = attributes.map_state == IsViewable;
        if (tree.viewable)
        {
            Window child = 0;
            int x = 0, y = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            const juce::Rectangle<int> bounds(x, y, attributes.width, attributes.height);
            findPluginWindow(window, bounds.getPosition(), bounds, pluginWidth, pluginHeight, tree);
        }
        return tree;
    }

private:
    // Walks the shown windows inside window (at origin on the screen, visible within clip).
    void findPluginWindow(Window window, juce::Point<int> origin, juce::Rectangle<int> clip, int pluginWidth,
                          int pluginHeight, Tree& tree) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return;
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
                attributes.map_state != IsViewable)
                continue;
            const juce::Rectangle<int> bounds(origin.x + attributes.x, origin.y + attributes.y,
                                              attributes.width, attributes.height);
            const auto visible = clip.getIntersection(bounds);
            if (attributes.width == pluginWidth && attributes.height == pluginHeight)
            {
                tree.pluginWindowFound = true;
                tree.pluginWindowVisible = visible;
            }
            findPluginWindow(children[i], bounds.getPosition(), visible, pluginWidth, pluginHeight, tree);
        }
        if (children != nullptr)
            XFree(children);
    }

    Display* display;
};

// Xlib has one error handler for the whole process: the host's JUCE, the plug-in's JUCE and the
// test's own connection all report to it. Without one of ours, Xlib's default would end the
// process at the first error; this one counts them and keeps the first, for the test to report.
class XErrorRecorder
{
public:
    XErrorRecorder() { previous = XSetErrorHandler(&XErrorRecorder::record); }
    ~XErrorRecorder() { XSetErrorHandler(previous); }
    XErrorRecorder(const XErrorRecorder&) = delete;
    XErrorRecorder& operator=(const XErrorRecorder&) = delete;

    static int count() { return errors.load(); }
    static std::string first()
    {
        return "error code " + std::to_string(firstErrorCode.load()) + " for request " +
               std::to_string(firstRequestCode.load()) + "." + std::to_string(firstMinorCode.load());
    }

private:
    static int record(Display*, XErrorEvent* event)
    {
        if (errors++ == 0)
        {
            firstErrorCode = event->error_code;
            firstRequestCode = event->request_code;
            firstMinorCode = event->minor_code;
        }
        return 0;
    }

    static inline std::atomic<int> errors{0};
    static inline std::atomic<int> firstErrorCode{0}, firstRequestCode{0}, firstMinorCode{0};
    XErrorHandler previous = nullptr;
};

// A host's audio thread: stereo blocks of 256 samples at the block rate of 44.1 kHz, with a note
// started and released now and then, until stopped. It counts what it saw for the test to check.
class AudioThread
{
public:
    static constexpr int blockSize = 256;
    static constexpr double sampleRate = 44100.0;

    explicit AudioThread(juce::AudioProcessor& processorToRun)
        : processor(processorToRun)
        , thread([this] { run(); })
    {
    }
    ~AudioThread() { stop(); }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks{0};
    std::atomic<int> soundingBlocks{0};
    std::atomic<int> nonFiniteBlocks{0};

private:
    void run()
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::microseconds((long)(1.0e6 * blockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();
        for (int block = 0; !stopping; ++block)
        {
            midi.clear();
            const int note = 48 + (block / 32) % 24;
            if (block % 32 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8)100), 17);
            else if (block % 32 == 24)
                midi.addEvent(juce::MidiMessage::noteOff(1, note), 101);
            buffer.clear();
            {
                const juce::ScopedLock lock(processor.getCallbackLock());
                processor.processBlock(buffer, midi);
            }
            bool finite = true;
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    finite = finite && std::isfinite(buffer.getSample(c, i));
            if (!finite)
                ++nonFiniteBlocks;
            else if (buffer.getMagnitude(0, blockSize) > 1.0e-4f)
                ++soundingBlocks;
            ++blocks;
            // At the pace of real audio, so the editor's thread gets the machine too.
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

struct WindowCase
{
    Format format;
    bool withAudio;
};

// Printed as the case's name, which ctest's test names take over.
void PrintTo(const WindowCase& windowCase, std::ostream* out)
{
    *out << formatName(windowCase.format) << (windowCase.withAudio ? "WhileProcessing" : "Idle");
}

class EditorWindows : public ::testing::TestWithParam<WindowCase>
{
protected:
    // Writes what the screen showed beside the test program, for a failure's report.
    std::string keepPicture(const juce::Image& picture, int trip) const
    {
        std::ostringstream name;
        PrintTo(GetParam(), &name);
        const auto file =
            juce::File(ORVELUND_WINDOW_CAPTURE_DIR)
                .getChildFile("unpainted-" + name.str() + "-" + std::to_string(trip + 1) + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream(file);
        if (!picture.isValid() || !stream.openedOk() ||
            !juce::PNGImageFormat().writeImageToStream(picture, stream))
            return "no picture";
        return file.getFullPathName().toStdString();
    }
};

TEST_P(EditorWindows, OpenPaintAndCloseInARealWindowFiftyTimes)
{
    const auto [format, withAudio] = GetParam();
    Screen screen;
    ASSERT_TRUE(screen.isOpen()) << "no X server at DISPLAY; run through tests/windows/with-xvfb.sh";
    // The host's own connection first, so that the plug-in's JUCE, opening its connection on a
    // thread of its own, never swaps the process's error handler at the same time.
    ASSERT_GT(juce::Desktop::getInstance().getDisplays().displays.size(), 0);
    XErrorRecorder xErrors;
    const int xErrorsBefore = XErrorRecorder::count();

    auto plugin = loadPlugin(format);
    ASSERT_NE(plugin, nullptr) << formatName(format) << " bundle did not load";
    plugin->prepareToPlay(AudioThread::sampleRate, AudioThread::blockSize);

    std::unique_ptr<AudioThread> audio;
    if (withAudio)
        audio = std::make_unique<AudioThread>(*plugin);

    // Alternate between two places, so that a window that did not paint cannot pass on what
    // the previous one left on the screen.
    const juce::Point<int> places[] = {{40, 60}, {300, 420}};
    int hostEmbeddingResizes = 0;
    for (int trip = 0; trip < roundTrips && !HasFailure(); ++trip)
    {
        SCOPED_TRACE("round trip " + std::to_string(trip + 1));
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getWidth(), editorWidth);
        EXPECT_EQ(editor->getHeight(), editorHeight);
        const auto place = places[trip % 2];
        const juce::Rectangle<int> area(place.x, place.y, editorWidth, editorHeight);
        editor->setTopLeftPosition(place);
        editor->addToDesktop(0);
        editor->setVisible(true);
        auto* peer = editor->getPeer();
        ASSERT_NE(peer, nullptr);
        const auto window = (Window)peer->getNativeHandle();

        // Shown: the top-level window and the plug-in's own inside it are mapped, nothing hides
        // a part of the plug-in's, and the screen shows what the editor paints.
        Screen::Tree tree;
        juce::Image picture;
        double content = 0.0;
        double hiddenSince = -1.0;
        bool resizedHost = false;
        const bool shown = turnLoopUntil(
            [&]
            {
                tree = screen.treeOf(window, editorWidth, editorHeight);
                if (!tree.viewable || !tree.pluginWindowFound)
                    return false;
                if (!tree.pluginWindowWhole(editorWidth, editorHeight))
                {
                    const auto now = juce::Time::getMillisecondCounterHiRes();
                    if (hiddenSince < 0.0)
                        hiddenSince = now;
                    if (!resizedHost && now - hiddenSince > hostEmbeddingGraceSeconds * 1000.0)
                    {
                        editor->setSize(editorWidth, editorHeight + 1);
                        editor->setSize(editorWidth, editorHeight);
                        resizedHost = true;
                        ++hostEmbeddingResizes;
                    }
                    return false;
                }
                picture = screen.capture(area);
                content = Screen::contentShare(picture);
                return content >= paintedContentShare;
            });
        // For the report: whether an editor that stayed unpainted paints once its window is
        // resized, which tells a missed first paint from one that never comes.
        std::string afterResize;
        if (!shown && tree.pluginWindowWhole(editorWidth, editorHeight))
        {
            editor->setSize(editorWidth, editorHeight + 1);
            editor->setSize(editorWidth, editorHeight);
            afterResize =
                turnLoopUntil(
                    [&] { return Screen::contentShare(screen.capture(area)) >= paintedContentShare; }, 5.0)
                    ? "; it painted when its window was then resized"
                    : "; nor did it paint when its window was then resized";
        }
        EXPECT_TRUE(shown) << "window " << tree.width << "x" << tree.height
                           << (tree.viewable ? " shown" : " not shown")
                           << (tree.pluginWindowFound
                                   ? ", the plug-in's window visible on " +
                                         std::to_string(tree.pluginWindowVisible.getWidth()) + "x" +
                                         std::to_string(tree.pluginWindowVisible.getHeight())
                                   : ", no plug-in window of the editor's size inside")
                           << (resizedHost ? " after a resize" : "") << "; content colour on "
                           << content * 100 << "% of it; the screen is in " << keepPicture(picture, trip)
                           << afterResize;
        EXPECT_EQ(tree.width, editorWidth);
        EXPECT_EQ(tree.height, editorHeight);

        editor.reset();
        EXPECT_TRUE(turnLoopUntil([&] { return Screen::contentShare(screen.capture(area)) < 0.01; }))
            << "the closed editor still shows on the screen";
    }
    if (hostEmbeddingResizes > 0)
        std::cout << "the host's embedding hid a whole plug-in window " << hostEmbeddingResizes
                  << " times until the host's editor was resized\n";
    RecordProperty("host_embedding_resizes", hostEmbeddingResizes);

    if (audio != nullptr)
    {
        audio->stop();
        EXPECT_EQ(audio->nonFiniteBlocks.load(), 0);
        // The pace is real time, so the windows' seconds cover hundreds of blocks; fewer would
        // mean the audio thread was starved or blocked by the editors.
        EXPECT_GT(audio->blocks.load(), 200);
        EXPECT_GT(audio->soundingBlocks.load(), 0) << "the notes never sounded";
    }
    plugin->releaseResources();
    plugin.reset();
    testevents::dispatchPendingMessages();
    EXPECT_EQ(XErrorRecorder::count(), xErrorsBefore) << "X errors, the first: " << XErrorRecorder::first();
}

INSTANTIATE_TEST_SUITE_P(BuiltBundles, EditorWindows,
                         ::testing::Values(WindowCase{Format::vst3, false}, WindowCase{Format::vst3, true},
                                           WindowCase{Format::lv2, false}, WindowCase{Format::lv2, true}));
} // namespace
