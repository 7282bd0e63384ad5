/*
 * Runs the render command in-process through runRenderCommand and reads the WAV files it writes
 * back with JUCE's WAV reader. The checks cover format, length, where sound starts and stops, echo
 * timing and the pitch heard under scale and mapping files. Input is either the demo or the
 * one-note MIDI file from writeMidiFile. The failure tests pin exit code 2 for usage errors and 1
 * for files that cannot be read, parsed or written, always with one prefixed error line and no
 * output file. The last test feeds truncated and corrupted MIDI, oversized files and random
 * argument mixes from a fixed seed. Each test works in a fresh temporary folder made in SetUp and
 * removed in TearDown.
 */
#include "InstrumentParameters.h"
#include "PresetFileFormat.h"
#include "RenderCommand.h"
#include "SupportFolders.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace
{
struct CommandResult
{
    int exitCode;
    std::string out;
    std::string err;
};

// String streams capture exactly what the command printed to stdout and stderr, alongside the exit
// code a shell would see.
CommandResult run(std::vector<std::string> arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = runRenderCommand(arguments, out, err);
    return {code, out.str(), err.str()};
}

// Returns null when the file cannot be opened as WAV; the reader takes the released stream, and
// the true argument lets the format delete it if opening fails.
std::unique_ptr<juce::AudioFormatReader> openWav(const juce::File& file)
{
    juce::WavAudioFormat format;
    return std::unique_ptr<juce::AudioFormatReader>(
        format.createReaderFor(file.createInputStream().release(), true));
}

// Assumes the file opens; every channel and sample is read into a buffer of the file's own size,
// so tests can index samples directly.
juce::AudioBuffer<float> readWav(const juce::File& file)
{
    auto reader = openWav(file);
    juce::AudioBuffer<float> buffer((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read(&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

int countLines(const std::string& text)
{
    return (int)std::count(text.begin(), text.end(), '\n');
}

// A type-1 file at 100 BPM: a tempo track and a note track with one note on beat 2 (0.6 s).
juce::File writeMidiFile(const juce::File& folder)
{
    // 600000 microseconds per quarter note is 100 BPM; with 960 ticks per quarter, one tick is
    // 0.625 ms, so 960 ticks is 0.6 s and 1440 ticks is 0.9 s.
    juce::MidiMessageSequence tempoTrack;
    tempoTrack.addEvent(juce::MidiMessage::tempoMetaEvent(600000), 0.0);
    juce::MidiMessageSequence noteTrack;
    noteTrack.addEvent(juce::MidiMessage::noteOn(3, 69, (juce::uint8)100), 960.0);
    noteTrack.addEvent(juce::MidiMessage::noteOff(3, 69), 1440.0);
    // The controller shares the note-off's tick, so the last event, and with it the render length,
    // stays at 0.9 s.
    noteTrack.addEvent(juce::MidiMessage::controllerEvent(3, 7, 127), 1440.0);
    juce::MidiFile file;
    file.setTicksPerQuarterNote(960);
    file.addTrack(tempoTrack);
    file.addTrack(noteTrack);
    const auto path = folder.getChildFile("one-note.mid");
    juce::FileOutputStream stream(path);
    // Written as a type-1 file, so the tempo track and the note track stay separate tracks.
    file.writeTo(stream, 1);
    return path;
}

class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name; making it a directory gives each test its own
        // folder, which TearDown deletes with its contents.
        folder = juce::File::createTempFile("orvelund-render-test");
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

TEST_F(RenderTool, DemoIsStereoSoundingAndUnclipped)
{
    const auto output = folder.getChildFile("demo.wav");
    const auto result = run({"--demo", output.getFullPathName().toStdString()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto reader = openWav(output);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 2u);
    // With no --rate or --bits given, the demo comes out as 44.1 kHz stereo 32-bit float.
    EXPECT_EQ(reader->sampleRate, 44100.0);
    EXPECT_EQ(reader->bitsPerSample, 32u);
    EXPECT_TRUE(reader->usesFloatingPointData);

    const auto audio = readWav(output);
    const float peak = juce::jmax(audio.getMagnitude(0, 0, audio.getNumSamples()),
                                  audio.getMagnitude(1, 0, audio.getNumSamples()));
    // For float data, a peak above 0.2 and at most 1.0 means audible and unclipped; the RMS check
    // on the left channel rules out a few stray spikes.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(audio.getRMSLevel(0, 0, audio.getNumSamples()), 0.02f);
}

TEST_F(RenderTool, MidiFileNotesSoundWhereTheFileSaysAndTheTailFollows)
{
    const auto input = writeMidiFile(folder);
    const auto output = folder.getChildFile("note.wav");
    const auto result = run({"--tail", "1", "--bits", "24", "--set", "28=0",
                             input.getFullPathName().toStdString(), output.getFullPathName().toStdString()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto audio = readWav(output);

    // The last event sits at 0.9 s (1440 ticks at 100 BPM); one second of tail follows it.
    EXPECT_EQ(audio.getNumSamples(), 39690 + 1 + 44100);
    const int onset = 26460; // 0.6 s
    // Before the onset the output must be exactly zero, not merely quiet.
    EXPECT_EQ(audio.getMagnitude(0, 0, onset), 0.0f) << "silence before the note";
    EXPECT_GT(audio.getMagnitude(0, onset, 64), 0.0f) << "sound within the chorus delay of the onset";
    // 4410 samples is 0.1 s: the window from 1.0 to 1.1 s, after the note-off, must still sound,
    // while the final 0.1 s must be exactly silent.
    EXPECT_GT(audio.getMagnitude(0, 39690 + 4410, 4410), 0.0f) << "the release tail after the note-off";
    EXPECT_EQ(audio.getMagnitude(0, audio.getNumSamples() - 4410, 4410), 0.0f) << "silence at the end";
}

TEST_F(RenderTool, DelayEchoesAtTheParameterTempoWithoutPlayHead)
{
    const auto input = writeMidiFile(folder);
    const auto output = folder.getChildFile("echo.wav");
    // Delay sync on but no play head: the "Delay Tempo" parameter (60 + 180 * 0.3333 = 120 BPM)
    // with note value index 4 (half a beat, 0.25 s) applies.
    const auto result = run({"--no-playhead", "--set", "30=1", "--set", "24=0.33333334", "--set", "29=0.8",
                             "--set", "28=1", "--set", "8=0", "--set", "7=0",
                             input.getFullPathName().toStdString(), output.getFullPathName().toStdString()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto audio = readWav(output);
    const int onset = 26460;
    // 11025 samples is 0.25 s at 44.1 kHz, the expected echo time.
    const int echo = onset + 11025;
    const float note = audio.getMagnitude(0, onset, 2000);
    // The quiet window runs from 6000 to 2000 samples before the echo, past the note's own
    // 2000-sample window and clear of the echo, which must be over ten times louder.
    const float between = audio.getMagnitude(0, echo - 6000, 4000);
    const float echoed = audio.getMagnitude(0, echo, 2000);
    EXPECT_GT(echoed, 10.0f * between) << "an echo 0.25 s after the note";
    EXPECT_GT(note, between);
}

TEST_F(RenderTool, BadInputGivesOneLineAndNoFile)
{
    const auto output = folder.getChildFile("out.wav");
    const auto outputPath = output.getFullPathName().toStdString();
    const auto notMidi = folder.getChildFile("not.mid");
    notMidi.replaceWithText("this is not a MIDI file");
    const auto badState = folder.getChildFile("state.bin");
    badState.replaceWithText("short");
    // The same malformed text serves as both a scale and a keyboard mapping, and both uses must be
    // rejected.
    const auto badScale = folder.getChildFile("bad.scl");
    badScale.replaceWithText("bad\n1\n0/1\n");

    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // 31 is past the last parameter index, 30, and 1.5 is above the normalised range, so both are
    // usage errors like a missing value or an unknown option; missing, unparsable or unwritable
    // files give 1.
    const Case cases[] = {
        {{"--rate"}, 2},
        {{"--rate", "abc", "--demo", outputPath}, 2},
        {{"--bits", "12", "--demo", outputPath}, 2},
        {{"--set", "31=0.5", "--demo", outputPath}, 2},
        {{"--set", "3=1.5", "--demo", outputPath}, 2},
        {{"--frobnicate", "--demo", outputPath}, 2},
        {{"--demo"}, 2},
        {{outputPath}, 2},
        {{folder.getChildFile("missing.mid").getFullPathName().toStdString(), outputPath}, 1},
        {{notMidi.getFullPathName().toStdString(), outputPath}, 1},
        {{"--state", badState.getFullPathName().toStdString(), "--demo", outputPath}, 1},
        {{"--demo", folder.getChildFile("no/such/folder/out.wav").getFullPathName().toStdString()}, 1},
        {{"--demo", folder.getFullPathName().toStdString()}, 1},
        {{"--scl"}, 2},
        {{"--scl", folder.getChildFile("missing.scl").getFullPathName().toStdString(), "--demo", outputPath},
         1},
        {{"--scl", badScale.getFullPathName().toStdString(), "--demo", outputPath}, 1},
        {{"--kbm", badScale.getFullPathName().toStdString(), "--demo", outputPath}, 1},
    };
    for (const auto& c : cases)
    {
        const auto result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(countLines(result.err), 1) << result.err;
        EXPECT_EQ(result.err.rfind("orvelund-render: ", 0), 0u) << result.err;
        // Whatever the cause of the failure, no output file may appear.
        EXPECT_FALSE(output.exists());
    }
    // The three files are the inputs written above: not.mid, state.bin and bad.scl.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 3) << "no temporary files left behind";
}

TEST_F(RenderTool, ScaleAndMappingFilesSetThePitchHeard)
{
    // A plain sine: no phase modulation, wobble, chorus or delay, and the full sustain level.
    const std::vector<std::string> sine{"--set", "17=0",  "--set", "20=0",  "--set",
                                        "23=0",  "--set", "28=0",  "--set", "7=1"};
    const auto input = writeMidiFile(folder).getFullPathName().toStdString(); // note 69 from 0.6 to 0.9 s
    const auto file = [this](const char* name, const char* text)
    {
        const auto path = folder.getChildFile(name);
        path.replaceWithText(text);
        return path.getFullPathName().toStdString();
    };
    // Each degree is given in cents with a decimal point, 1200·i/19, the last being 1200 for the
    // octave.
    std::string nineteen = "19 equal steps\n19\n";
    for (int i = 1; i <= 19; ++i)
        nineteen += std::to_string(1200.0 * i / 19) + "\n";
    const auto equal19 = file("19.scl", nineteen.c_str());
    const auto just = file("just.scl", "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n");
    // Keyboard mappings in Scala .kbm form: a432 keeps key 60 as the scale's middle key and tunes
    // reference key 69 to 432 Hz, while c300 tunes key 60 itself to 300 Hz.
    const auto a432 = file("a432.kbm", "0\n0\n127\n60\n69\n432.0\n0\n");
    const auto c300 = file("c300.kbm", "0\n0\n127\n60\n60\n300\n0\n");

    struct Case
    {
        std::vector<std::string> tuning;
        double hz;
    };
    // Key 69 is heard in each case: 440 Hz by default; nine 19-step degrees above 261.6255653006
    // Hz at key 60; or, with the just scale from 300 Hz at key 60, nine keys up, which is an
    // octave of seven degrees plus degree 2 (5/4), giving 300 × 2 × 5/4 = 750 Hz.
    const Case cases[] = {
        {{}, 440.0},
        {{"--scl", equal19}, 261.6255653006 * std::exp2(9.0 / 19.0)},
        {{"--kbm", a432}, 432.0},
        {{"--scl", just, "--kbm", c300}, 300.0 * 2 * 5 / 4}, // the ninth key: a major third up an octave
    };
    for (const auto& c : cases)
    {
        auto arguments = sine;
        arguments.insert(arguments.end(), c.tuning.begin(), c.tuning.end());
        // Each case overwrites pitch.wav, so only the current render is measured.
        const auto output = folder.getChildFile("pitch.wav");
        arguments.push_back(input);
        arguments.push_back(output.getFullPathName().toStdString());
        const auto result = run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;

        // The period from the rising zero crossings (interpolated) of 0.2 s of the held note.
        const auto audio = readWav(output);
        const float* samples = audio.getReadPointer(0);
        double first = -1.0;
        double last = -1.0;
        // cycles starts at -1, so the first crossing only marks the start and each later one adds
        // a full period between first and last.
        int cycles = -1;
        // Samples 28665 to 37485 span 0.65 to 0.85 s, inside the note held from 0.6 to 0.9 s and
        // clear of its attack and release.
        for (int i = 28665; i < 37485; ++i)
            if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            {
                // Linear interpolation places the crossing between samples: -0.2 followed by 0.6
                // gives i − 1 + 0.25.
                last = i - 1 + samples[i - 1] / (samples[i - 1] - samples[i]);
                if (first < 0.0)
                    first = last;
                ++cycles;
            }
        ASSERT_GT(cycles, 10);
        // Whole periods divided by their span in samples, times the rate, gives the frequency,
        // which must fall within 0.05 Hz.
        EXPECT_NEAR(cycles * 44100.0 / (last - first), c.hz, 0.05) << result.err;
    }
}

TEST_F(RenderTool, WrongSampleFormatsNameTheThreeThatExist)
{
    const auto outputPath = folder.getChildFile("out.wav").getFullPathName().toStdString();
    // Each rejected value must be quoted back exactly, including ones that parse as numbers, such
    // as 8 or 24.0.
    for (const char* bits : {"12", "17", "31", "8", "abc", "24.0"})
    {
        const auto result = run({"--bits", bits, "--demo", outputPath});
        EXPECT_EQ(result.exitCode, 2) << bits;
        EXPECT_NE(result.err.find("--bits needs 16, 24 or 32, not '" + std::string(bits) + "'"),
                  std::string::npos)
            << result.err;
    }
}

TEST_F(RenderTool, StateFileAndMonoOutput)
{
    // A headerless 124-byte block and a 140-byte preset file set the same values.
    juce::MemoryBlock block;
    // 31 floats of four bytes make the 124-byte block, with parameter 0 at 1.0 and the rest at
    // 0.5.
    for (int i = 0; i < 31; ++i)
    {
        const float value = i == 0 ? 1.0f : 0.5f;
        block.append(&value, sizeof value);
    }
    const auto stateFile = folder.getChildFile("state.bin");
    stateFile.replaceWithData(block.getData(), block.getSize());

    const auto output = folder.getChildFile("mono.wav");
    // Mono output at 48 kHz with 100-sample blocks; only the channel count and rate are checked.
    const auto result =
        run({"--demo", "--mono", "--rate", "48000", "--block", "100", "--state",
             stateFile.getFullPathName().toStdString(), output.getFullPathName().toStdString()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto reader = openWav(output);
    EXPECT_EQ(reader->numChannels, 1u);
    EXPECT_EQ(reader->sampleRate, 48000.0);
}

TEST_F(RenderTool, HelpPrintsUsage)
{
    const auto result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("usage: orvelund-render"), std::string::npos);
}

TEST_F(RenderTool, PresetsAreListedAndRenderedByCategoryAndName)
{
    // A user preset in this test run's own home (the tests run with HOME and XDG_CONFIG_HOME
    // inside the build tree), with the volume at 0 so that its effect is plain.
    const auto userPresets = SupportFolders::forProduct().userPresetsFolder();
    const auto presetFile = userPresets.getChildFile("Render Test Silence.orvelundpreset");
    juce::MemoryBlock payload;
    for (int i = 0; i < 31; ++i)
    {
        // Parameter 0 at 0 silences the output, and every other parameter keeps its default from
        // instrumentParameters, so only the volume differs.
        const float value = i == 0 ? 0.0f : instrumentParameters[(size_t)i].defaultValue;
        payload.append(&value, sizeof value);
    }
    userPresets.createDirectory();
    const auto file = PresetFileFormat::encodePresetFile(payload);
    ASSERT_TRUE(presetFile.replaceWithData(file.getData(), file.getSize()));
    // The guard removes the preset from the user folder even when a later assertion returns early.
    const juce::ScopeGuard removePreset{[&presetFile] { presetFile.deleteFile(); }};

    const auto listing = run({"--list-presets"});
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    // A category is printed on its own line, with its presets below it, indented by two spaces.
    EXPECT_NE(listing.out.find("User Presets\n  Render Test Silence\n"), std::string::npos) << listing.out;

    const auto output = folder.getChildFile("preset.wav");
    const auto rendered = run(
        {"--demo", "--preset", "User Presets/Render Test Silence", output.getFullPathName().toStdString()});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const auto audio = readWav(output);
    EXPECT_EQ(audio.getMagnitude(0, 0, audio.getNumSamples()), 0.0f) << "the preset's volume of 0 applied";

    // A missing preset, a missing category and a name with no category separator must each fail
    // with a nonzero code and one line.
    for (const char* bad : {"User Presets/No Such Preset", "No Category/INIT", "no-slash"})
    {
        const auto result = run({"--demo", "--preset", bad, output.getFullPathName().toStdString()});
        EXPECT_NE(result.exitCode, 0) << bad;
        EXPECT_EQ(countLines(result.err), 1) << result.err;
    }
}

namespace
{
// One Standard MIDI File chunk: its four-letter type, a big-endian length and the body.
juce::MemoryBlock chunk(const char* type, const std::vector<uint8_t>& body, uint32_t claimedLength = 0)
{
    // A nonzero claimedLength replaces the real body size in the header, so a chunk can claim more
    // bytes than it holds.
    juce::MemoryBlock block(type, 4);
    const uint32_t length = claimedLength != 0 ? claimedLength : (uint32_t)body.size();
    // Most significant byte first: a length of 12 becomes 00 00 00 0c.
    const uint8_t bigEndian[4] = {(uint8_t)(length >> 24), (uint8_t)(length >> 16), (uint8_t)(length >> 8),
                                  (uint8_t)length};
    block.append(bigEndian, 4);
    block.append(body.data(), body.size());
    return block;
}

juce::MemoryBlock header(int tracks = 1)
{
    // The track count occupies one byte of the body, so at most 255 tracks fit.
    return chunk("MThd", {0, 1, 0, (uint8_t)tracks, 0x01, 0xe0});
}
} // namespace

TEST_F(RenderTool, BadFilesAndArgumentsNeverCrashOrLeaveAPartialFile)
{
    // Every input either renders a readable WAV or fails with one line and writes nothing.
    const auto output = folder.getChildFile("fuzzed.wav");
    const auto outputPath = output.getFullPathName().toStdString();
    const auto input = folder.getChildFile("input.mid");
    const auto inputPath = input.getFullPathName().toStdString();
    // Deletes any previous output first, so a stale file cannot pass, then accepts either success
    // or a single prefixed error line with no output file.
    const auto check = [&](const std::vector<std::string>& arguments, const std::string& what)
    {
        output.deleteFile();
        const auto result = run(arguments);
        if (result.exitCode == 0)
        {
            // Random arguments may name another output; the expected one must then be whole.
            if (output.exists())
            {
                // A file without notes and no tail is a WAV of no samples.
                EXPECT_NE(openWav(output), nullptr) << what;
            }
        }
        else
        {
            EXPECT_EQ(countLines(result.err), 1) << what << ": " << result.err;
            EXPECT_EQ(result.err.rfind("orvelund-render: ", 0), 0u) << what << ": " << result.err;
            EXPECT_FALSE(output.exists()) << what;
        }
        // This scan for leftover files matching *_temp* runs after successes and failures alike.
        for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*_temp*"))
            ADD_FAILURE() << what << ": left " << entry.getFile().getFileName();
    };

    const auto valid = writeMidiFile(folder);
    juce::MemoryBlock original;
    ASSERT_TRUE(valid.loadFileAsData(original));

    // Every truncation of a valid file.
    for (size_t length = 0; length < original.getSize(); ++length)
    {
        // Lengths run from 0 to size − 1, so every prefix, including the empty file, is strictly
        // shorter than the valid file.
        input.replaceWithData(original.getData(), length);
        check({"--tail", "0", inputPath, outputPath}, "truncated to " + std::to_string(length));
    }

    // Seeded corruptions: a few bytes of the valid file overwritten.
    std::mt19937 random{31337u};
    // where covers every byte offset of the valid file.
    std::uniform_int_distribution<size_t> where(0, original.getSize() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 60; ++round)
    {
        juce::MemoryBlock corrupt(original);
        // Rounds cycle through overwriting one to four bytes. The generator is seeded, so every
        // run makes the same files, and it is shared with the argument rounds below, so any change
        // to the draws here also changes those rounds.
        for (int k = 0; k < 1 + round % 4; ++k)
            corrupt[where(random)] = (char)byte(random);
        input.replaceWithData(corrupt.getData(), corrupt.getSize());
        // A corrupt delta time can make a file that lasts minutes or hours; rendering that is
        // right but slow, and the refusal of files beyond the limit is checked below.
        juce::MidiFile parsed;
        juce::MemoryInputStream stream(corrupt, false);
        // Files JUCE cannot parse are always checked; only parsed files lasting more than 30 s are
        // skipped.
        if (parsed.readFrom(stream, false))
        {
            parsed.convertTimestampTicksToSeconds();
            if (parsed.getLastTimestamp() > 30.0)
                continue;
        }
        check({"--tail", "0", inputPath, outputPath}, "corruption " + std::to_string(round));
    }

    // Huge: a track claiming four gigabytes, a delta time of years at the slowest tempo, and a
    // file of many thousands of events.
    {
        auto file = header();
        // Only 12 bytes are appended: the chunk type, the length and the four-byte body, so the
        // claimed length far exceeds the file.
        file.append(chunk("MTrk", {0x00, 0x90, 60, 100}, 0xfffffff0u).getData(), 12);
        input.replaceWithData(file.getData(), file.getSize());
        check({inputPath, outputPath}, "track longer than the file");
    }
    {
        auto file = header();
        const auto track = chunk("MTrk", {0x00, 0xff, 0x51, 0x03, 0xff, 0xff, 0xff, 0x8f, 0xff, 0xff, 0x7f,
                                          0x90, 60, 100, 0x00, 0xff, 0x2f, 0x00});
        file.append(track.getData(), track.getSize());
        input.replaceWithData(file.getData(), file.getSize());
        // Checked directly instead of through check, because success is not acceptable here: the
        // exit code must be 1 and the message must mention the length.
        const auto result = run({inputPath, outputPath});
        EXPECT_EQ(result.exitCode, 1) << "a file lasting days is refused before rendering";
        EXPECT_NE(result.err.find("longer than"), std::string::npos) << result.err;
        EXPECT_FALSE(output.exists());
    }
    {
        std::vector<uint8_t> body;
        // Every event has delta time zero and alternates note-on and note-off status bytes across
        // all 128 notes, so all 60000 events fall at time zero and the 0.1 s tail bounds the
        // render.
        for (int i = 0; i < 60000; ++i)
        {
            const uint8_t note = (uint8_t)(i % 128);
            body.insert(body.end(), {0x00, (uint8_t)(i % 2 == 0 ? 0x90 : 0x80), note, 100});
        }
        body.insert(body.end(), {0x00, 0xff, 0x2f, 0x00});
        auto file = header();
        const auto track = chunk("MTrk", body);
        file.append(track.getData(), track.getSize());
        input.replaceWithData(file.getData(), file.getSize());
        check({"--tail", "0.1", inputPath, outputPath}, "sixty thousand events at once");
    }

    // Missing files, outputs that cannot be written, and nonsense options in seeded mixtures.
    const auto aFile = folder.getChildFile("plain.txt");
    aFile.replaceWithText("x");
    // Mixes options with missing, malformed or out-of-range values (empty, negative, overflowing,
    // NaN, parameter index 31) and paths that exist, are missing, lie under a plain file or name a
    // folder.
    const std::vector<std::string> vocabulary{
        "--rate",
        "--block",
        "--bits",
        "--tail",
        "--set",
        "--state",
        "--preset",
        "--bpm",
        "--mono",
        "--demo",
        "-x",
        "",
        "0",
        "-1",
        "1e400",
        "nan",
        "65537",
        "3=",
        "=0.5",
        "31=1",
        "LEADS/INIT",
        "/",
        "--",
        inputPath,
        outputPath,
        folder.getChildFile("missing.mid").getFullPathName().toStdString(),
        aFile.getFullPathName().toStdString() + "/out.wav",
        folder.getFullPathName().toStdString()};
    std::uniform_int_distribution<size_t> pick(0, vocabulary.size() - 1);
    std::uniform_int_distribution<int> count(0, 6);
    input.replaceWithData(original.getData(), original.getSize());
    for (int round = 0; round < 80; ++round)
    {
        std::vector<std::string> arguments;
        // Each round draws zero to six words; a round of zero words leaves only --tail 0.
        const int n = count(random);
        for (int k = 0; k < n; ++k)
            arguments.push_back(vocabulary[pick(random)]);
        std::string joined;
        // The words are joined before --tail 0 is prefixed, and the result labels any failure so
        // the mixture can be reproduced.
        for (const auto& argument : arguments)
            joined += argument + " ";
        arguments.insert(arguments.begin(), {"--tail", "0"}); // keeps the renders that succeed short
        check(arguments, "arguments: " + joined);
    }
}
