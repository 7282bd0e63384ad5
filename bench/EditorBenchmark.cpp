#include "OrvelundAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

// The window's cost on the message thread, without a display: opening it up to its first paint,
// and one second of an open window (62.5 timer ticks, and the painting of whatever the ticks
// marked as changed), idle and with the output meters moving as they do while 24 notes play.
// "cpu_per_second" is message-thread CPU seconds per second of an open window. Each runs at the
// zooms of the window menu ("zoom" in percent), the full layout.
namespace
{
constexpr double ticksPerSecond = 1000.0 / ParvelEditor::timerIntervalMs;

// A product installation under a temporary folder, with the skin's archive as the build packs it.
class Installation
{
public:
    Installation()
        : root(juce::File::createTempFile("orvelund-editor-bench"))
        , folders(SupportFolders::fromRoots(root.getChildFile("user"), root.getChildFile("shared")))
    {
        const auto archive = folders.assetArchiveFile();
        archive.getParentDirectory().createDirectory();
        juce::File(ORVELUND_ASSET_ARCHIVE).copyFileTo(archive);
    }
    ~Installation() { root.deleteRecursively(); }

    // Its window reads the archive from the processor's folders.
    std::unique_ptr<OrvelundAudioProcessor> makeProcessor() const
    {
        return std::make_unique<OrvelundAudioProcessor>(folders);
    }

private:
    juce::File root;
    SupportFolders folders;
};

// Paints the editor the way a window would show it after construction: everything, once.
void firstPaint(juce::Component& editor, juce::Image& target)
{
    juce::Graphics g(target);
    editor.paintEntireComponent(g, true);
}

void openToFirstPaint(benchmark::State& state)
{
    const int zoom = (int)state.range(0);
    juce::ScopedJuceInitialiser_GUI juce;
    Installation installation;
    auto processor = installation.makeProcessor();
    {
        // The choice every later window opens in.
        OrvelundAudioProcessorEditor editor(*processor);
        editor.chooseWindow(false, zoom);
    }
    juce::Image target(juce::Image::ARGB, 1024 * zoom / 100 + 1, 335 * zoom / 100 + 1, true);
    for (auto _ : state)
    {
        OrvelundAudioProcessorEditor editor(*processor);
        firstPaint(editor, target);
        benchmark::DoNotOptimize(target.getPixelAt(512, 100));
    }
}

// One second of an open window: the timer's ticks, then the painting of the meters when their
// lit LEDs changed (nothing else changes without the user or the host touching a parameter).
void openWindowSecond(benchmark::State& state)
{
    const bool playing = state.range(0) != 0;
    const float zoom = (float)state.range(1) * 0.01f;
    juce::ScopedJuceInitialiser_GUI juce;
    Installation installation;
    auto processor = installation.makeProcessor();
    OrvelundAudioProcessorEditor editor(*processor);
    editor.chooseWindow(false, (int)state.range(1));
    auto& meters = editor.getMeters();
    juce::Image target(juce::Image::ARGB, (int)std::ceil((float)meters.getWidth() * zoom),
                       (int)std::ceil((float)meters.getHeight() * zoom), true);
    int tick = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < (int)ticksPerSecond; ++i, ++tick)
        {
            if (playing)
            {
                // Peaks as 24 held notes give them: loud, wavering with the wobble.
                const float peak = 0.5f + 0.3f * (float)std::sin(tick * 0.05);
                processor->peakLeft = peak;
                processor->peakRight = peak * 0.9f;
            }
            const int litBefore[] = {meters.getLeft().getLitCount(), meters.getRight().getLitCount()};
            editor.timerCallback();
            // What the meters marked for repainting: a ladder whose lit LEDs changed.
            if (meters.getLeft().getLitCount() != litBefore[0] ||
                meters.getRight().getLitCount() != litBefore[1])
            {
                juce::Graphics g(target);
                g.reduceClipRegion(target.getBounds());
                g.addTransform(
                    juce::AffineTransform::translation((float)-meters.getX(), (float)-meters.getY())
                        .scaled(zoom));
                editor.getContent().paintEntireComponent(g, true);
            }
        }
        benchmark::DoNotOptimize(target.getPixelAt(2, 2));
    }
    state.counters["cpu_per_second"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(openToFirstPaint)->ArgName("zoom")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(openWindowSecond)
    ->ArgNames({"playing", "zoom"})
    ->ArgsProduct({{0, 1}, {100, 200}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
