/*
 * Tests voice management and event timing of InstrumentChannel through EngineDriver, which queues
 * MIDI and parameter changes and renders blocks. Voices move between a free list and an active
 * list; the tests check which voice a note takes, the stealing order when none is free, the
 * sustain pedal, the per-block event queue, parameter ramps, and all-notes-off and all-sound-off.
 * The last test plays the same random events through the default sound, a ReferenceSound and a
 * driver that leaves frames unheard, and demands bit-identical samples.
 */
#include "EngineDriver.h"
#include "InstrumentVoice.h"
#include "ReferenceSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{
// More than one voice can be on a note when a released voice still sounds while a new one plays
// the same key.
int countVoicesOnNote(const EngineDriver& engine, int note)
{
    const auto voices = engine.activeVoices();
    return (int)std::count_if(voices.begin(), voices.end(), [note](auto* v) { return v->getNote() == note; });
}
} // namespace

TEST(Channel, FreedVoiceIsTheNextOneTaken)
{
    EngineDriver engine;
    // A new channel starts with every voice free.
    EXPECT_EQ(engine.channel.getFreeVoiceCount(), InstrumentChannel::voiceCount);

    engine.noteOn(60);
    engine.noteOn(64);
    // Events are dispatched only while rendering, so a frame must run before voiceFor can find the
    // notes.
    engine.block(1);
    auto* first = engine.voiceFor(60);
    auto* second = engine.voiceFor(64);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(engine.channel.getActiveHead(), second) << "the newest voice heads the active list";

    engine.noteOff(60);
    engine.run(200000); // far past the default release
    // Only note 64 is still active once 60's release has ended.
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 1);
    EXPECT_TRUE(first->isInFreeList());

    engine.noteOn(67);
    engine.block(1);
    EXPECT_EQ(engine.voiceFor(67), first) << "the free list hands out the most recently freed voice";
}

TEST(Channel, TwentyFifthNoteStealsTheOldestReleasedVoice)
{
    EngineDriver engine;
    // 24 held notes take every voice, which the assert below confirms.
    for (int i = 0; i < 24; ++i)
        engine.noteOn(40 + i);
    engine.block(64);
    // Note 45 is released first and 50 later, so 45 has been in its release longest.
    auto* released45 = engine.voiceFor(45);
    engine.noteOff(45);
    engine.block(64);
    engine.noteOff(50);
    engine.block(64);
    ASSERT_EQ(engine.channel.getFreeVoiceCount(), 0);

    // No voice is free, so the new note must steal, and released voices go before held ones.
    engine.noteOn(70);
    engine.block(1);
    EXPECT_EQ(engine.voiceFor(70), released45) << "the oldest voice in its release is stolen first";
    // The stolen voice is key-down again because it now plays note 70.
    EXPECT_TRUE(released45->isKeyDown());
    EXPECT_EQ(countVoicesOnNote(engine, 50), 1) << "the younger released voice keeps sounding";
}

TEST(Channel, WithAllKeysHeldTheOldestHeldVoiceIsReleasedAndRestarted)
{
    EngineDriver engine;
    for (int i = 0; i < 24; ++i)
    {
        engine.noteOn(40 + i);
        // The two-frame gap gives each voice a distinct start, so note 40 is clearly the oldest.
        engine.block(2);
    }
    auto* oldest = engine.voiceFor(40);
    // With all 24 voices held the oldest is cut off and restarted on note 80.
    engine.noteOn(80);
    engine.block(1);

    EXPECT_EQ(engine.voiceFor(80), oldest);
    EXPECT_EQ(engine.voiceFor(40), nullptr);
    EXPECT_TRUE(oldest->isKeyDown());
    EXPECT_EQ(oldest->getNote(), 80);
    // The count stays 24: the stolen voice is reused, not added.
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 24);
    EXPECT_EQ(engine.ampEnvelope(oldest).state, AdsrEnvelope::State::attack) << "restarted from the attack";

    // Its old key's release now finds nothing to release.
    engine.noteOff(40);
    // voiceFor(40) is already null, so this note-off must not reach the voice now playing 80.
    engine.block(1);
    EXPECT_TRUE(oldest->isKeyDown());
}

TEST(Channel, SameNoteWhileHeldDoesNothingWhileReleasingTakesAnotherVoice)
{
    EngineDriver engine;
    engine.noteOn(60);
    // 500 frames leave the amp envelope partway up its attack, so a restarted attack could be told
    // from one that continues.
    engine.block(500);
    auto* voice = engine.voiceFor(60);
    const float levelBefore = engine.ampEnvelope(voice).level;

    engine.noteOn(60);
    engine.block(1);
    // A repeated note-on while the key is down adds no voice.
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 1);
    EXPECT_GT(engine.ampEnvelope(voice).level, levelBefore) << "the attack was not restarted";

    engine.noteOff(60);
    engine.block(1);
    // Once the key is released, striking it again takes a fresh voice and the old one keeps its
    // release, giving two voices on 60.
    engine.noteOn(60);
    engine.block(1);
    EXPECT_EQ(countVoicesOnNote(engine, 60), 2);
    EXPECT_NE(engine.voiceFor(60), voice);
    EXPECT_FALSE(voice->isKeyDown());
}

TEST(Channel, SustainPedalHoldsReleasedKeysAndDropsDuplicatesWhenLifted)
{
    EngineDriver engine;
    // The pedal goes down before any note, so every later note-off is held.
    engine.pedal(true);
    engine.noteOn(60);
    engine.noteOn(64);
    engine.block(10);
    auto* held = engine.voiceFor(64);
    engine.noteOff(64);
    engine.block(10);
    EXPECT_TRUE(held->isKeyDown()) << "the pedal holds a released key";

    // Strike 60 again with the pedal down: its first voice is released by the pedal's rule only.
    auto* first60 = engine.voiceFor(60);
    engine.noteOff(60);
    engine.block(10);
    // The new strike on 60 takes a second voice rather than reusing the pedal-held first one.
    engine.noteOn(60);
    engine.block(10);
    auto* second60 = engine.voiceFor(60);
    ASSERT_NE(second60, first60);
    EXPECT_EQ(countVoicesOnNote(engine, 60), 2);

    // Lifting the pedal releases what it held, except the newest voice on a key that is still
    // down.
    engine.pedal(false);
    engine.block(1);
    EXPECT_FALSE(held->isKeyDown()) << "a key released under the pedal is released when it lifts";
    EXPECT_FALSE(first60->isKeyDown()) << "the older duplicate is released";
    EXPECT_TRUE(second60->isKeyDown()) << "the voice whose key is down keeps playing";
}

TEST(Channel, QueueHoldsAtMost4096EventsPerBlock)
{
    EngineDriver engine;
    // eventCapacity + 1 pitch-bend messages at frame 0; the one over capacity is dropped, not
    // queued.
    for (int i = 0; i < SynthBase::Channel::eventCapacity + 1; ++i)
        engine.midi(0xE0, 0, 64, 0);
    EXPECT_EQ(engine.channel.getQueuedEventCount(), SynthBase::Channel::eventCapacity);
    engine.block(1);
    EXPECT_EQ(engine.channel.getQueuedEventCount(), 0);
}

TEST(Channel, EventsAreDispatchedAtTheirFrameInArrivalOrder)
{
    EngineDriver engine;
    // Arguments are note, velocity and frame: 60, 64 and 67 go to frame 10 and 72 to frame 3,
    // queued out of frame order.
    engine.noteOn(60, 100, 10);
    engine.noteOn(64, 100, 10);
    engine.noteOn(67, 100, 10);
    engine.noteOff(67, 10); // same frame as its note-on: started, then released before it sounded
    engine.noteOn(72, 100, 3);
    // Calling beginBlock and renderFrame directly lets the test count voices between single
    // frames.
    engine.channel.beginBlock(0);
    float out[2];
    for (int f = 0; f < 10; ++f)
        engine.channel.renderFrame(f, out);
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 1) << "only the frame-3 note has started";
    engine.channel.renderFrame(10, out);
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 3) << "a release from level 0 ends at once";
    EXPECT_TRUE(engine.voiceFor(60)->isKeyDown());
    EXPECT_TRUE(engine.voiceFor(64)->isKeyDown());
    EXPECT_EQ(engine.voiceFor(67), nullptr) << "the note-off followed its note-on";
}

TEST(Channel, EventsOutsideTheRenderedFramesAreDiscardedAtTheNextBlock)
{
    EngineDriver engine;
    // The note at frame 5000 lies past the 100-frame block; the next block drops it instead of
    // playing it at its own frame 5000, so no voice ever starts.
    engine.noteOn(60, 100, 5000);
    engine.block(100);
    engine.block(6000);
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 0);
}

TEST(Channel, PitchBendMapping)
{
    struct Case
    {
        int data1;
        int data2;
        double expected;
    };
    // data1 is the low seven bits and data2 the high; 0,64 is the centre, 8192, which maps to
    // 1/16384 rather than exactly 0, while the ends map to exactly -1 and 1. The 3 in the status
    // does not stop the bend being taken.
    for (const auto& c : {Case{0, 64, 0.00006103515625}, Case{127, 127, 1.0}, Case{0, 0, -1.0}})
    {
        EngineDriver engine;
        engine.midi(0xE3, c.data1, c.data2);
        engine.block(1);
        EXPECT_EQ(engine.channel.getPitchBend(), c.expected) << c.data1 << "," << c.data2;
    }
}

TEST(Channel, RampsAreReAimedEveryBlock)
{
    EngineDriver engine;
    auto& channel = engine.channel;
    const float seconds = 2.0f * 512.0f / 44100.0f; // one 512-sample block at 44.1 kHz
    const float frames = 88200.0f * seconds;        // 2048 frames: two blocks of engine frames

    channel.setParameterNormalisedRamped(0, 1.0f, seconds);
    EXPECT_FLOAT_EQ(channel.getParameterTarget(0), 1.0f);
    EXPECT_FLOAT_EQ(channel.getParameterCurrent(0), 0.7f) << "the smoothed value moves only while rendering";
    engine.block(1024);
    // Half the ramp has passed after 1024 of 2048 frames: 0.7 + 0.3 * 0.5 = 0.85.
    EXPECT_NEAR(channel.getParameterCurrent(0), 0.7f + 0.3f * 1024.0f / frames, 1e-4);

    const float reached = channel.getParameterCurrent(0);
    // A new ramp to 0 over 2048 frames starts from about 0.85, so 1024 frames later it is halfway,
    // about 0.425.
    channel.setParameterNormalisedRamped(0, 0.0f, seconds);
    engine.block(1024);
    EXPECT_NEAR(channel.getParameterCurrent(0), reached * 0.5f, 1e-4)
        << "the new ramp starts where the old one was";
    // 1100 frames outrun the 1024 left, so the ramp must land exactly on 0 and clear rampActive
    // instead of overshooting.
    engine.block(1100);
    EXPECT_EQ(channel.getParameterCurrent(0), 0.0f) << "the ramp stops exactly on its target";
    EXPECT_EQ(channel.getParameterRecord(0).rampActive, 0);
}

TEST(Channel, RampOfNoLengthSetsTheValueAtOnce)
{
    EngineDriver engine;
    // A zero-length ramp sets the current value at once, leaving nothing for rendering to move.
    engine.channel.setParameterNormalisedRamped(0, 0.25f, 0.0f);
    EXPECT_EQ(engine.channel.getParameterCurrent(0), 0.25f);
    engine.block(4);
    EXPECT_EQ(engine.channel.getParameterCurrent(0), 0.25f);
}

TEST(Channel, InvalidDataBytesAndOutOfRangeNotesAreIgnored)
{
    EngineDriver engine;
    // Data bytes above 127 are not valid MIDI data, and notes 128 and -1 lie outside 0 to 127;
    // none of the four is queued.
    engine.midi(0x90, 200, 100);
    engine.midi(0x90, 60, 255);
    engine.channel.noteOn(0, 128, 0, true, 1.0f);
    engine.channel.noteOn(0, -1, 0, true, 1.0f);
    EXPECT_EQ(engine.channel.getQueuedEventCount(), 0);
}

TEST(Channel, AllNotesOffReleasesEveryKeyAtItsFrameAndThePedalKeepsItsHold)
{
    // Runs once without the pedal and once with it; all-notes-off must leave pedal-held voices
    // held.
    for (const bool pedalDown : {false, true})
    {
        EngineDriver engine;
        engine.pedal(pedalDown);
        engine.noteOn(60);
        engine.noteOn(64);
        engine.noteOn(67);
        engine.block(100);
        engine.noteOff(67); // without the pedal: already releasing; with it: held by the pedal
        engine.block(100);
        const auto voices = engine.activeVoices();
        ASSERT_EQ(voices.size(), 3u);
        std::vector<float> targets;
        // Parameter values are recorded so the test can show all-notes-off changes none of them.
        for (int i = 0; i < engine.channel.getNumParameters(); ++i)
            targets.push_back(engine.channel.getParameterNormalised(i));

        // Controller 123 is all-notes-off, at frame 10 and with 5 in the status's low nibble,
        // which the channel still acts on.
        engine.midi(0xB5, 123, 0, 10);
        engine.channel.beginBlock(0);
        float out[2];
        for (int f = 0; f < 10; ++f)
            engine.channel.renderFrame(f, out);
        EXPECT_TRUE(engine.voiceFor(60)->isKeyDown()) << "nothing happens before the message's frame";
        engine.channel.renderFrame(10, out);

        EXPECT_EQ(engine.voiceFor(60), nullptr);
        EXPECT_EQ(engine.voiceFor(64), nullptr);
        EXPECT_EQ(engine.channel.getActiveVoiceCount(), 3) << "released voices play their release";
        for (auto* voice : voices)
            EXPECT_EQ(voice->isKeyDown(), pedalDown)
                << "pedal " << pedalDown << ", note " << voice->getNote();
        for (int i = 0; i < engine.channel.getNumParameters(); ++i)
            EXPECT_EQ(engine.channel.getParameterNormalised(i), targets[(size_t)i]) << i;

        if (pedalDown)
        {
            engine.pedal(false);
            engine.block(1);
            for (auto* voice : voices)
                EXPECT_FALSE(voice->isKeyDown()) << "lifting the pedal releases what it held";
        }
    }
}

TEST(Channel, AllSoundOffFreesEveryVoiceAtOnceAndTheVoicesStartCleanAgain)
{
    EngineDriver engine;
    // With delay mix and chorus at 0 no effect tail remains, so the output can be checked for
    // exact silence.
    engine.channel.setParameterNormalised(ParameterIndex::delayMix, 0.0f);
    engine.channel.setParameterNormalised(ParameterIndex::chorus, 0.0f);
    engine.pedal(true);
    for (int i = 0; i < 30; ++i) // more notes than voices: some were stolen
        engine.noteOn(40 + i);
    engine.block(200);
    // With the pedal down these note-offs free no voice.
    engine.noteOff(45);
    engine.noteOff(69);
    engine.block(200);
    ASSERT_EQ(engine.channel.getFreeVoiceCount(), 0);

    // Controller 120 is all-sound-off: every voice goes straight back to the free list without a
    // release.
    engine.midi(0xB0, 120, 0);
    engine.block(1);
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 0);
    EXPECT_EQ(engine.channel.getFreeVoiceCount(), InstrumentChannel::voiceCount);
    // No note slot may keep a link to a freed voice.
    for (int note = 0; note < SynthBase::Channel::noteSlots; ++note)
        EXPECT_EQ(engine.voiceFor(note), nullptr) << note;
    engine.left.clear();
    engine.block(2000);
    // The chorus line lags its input by a frame even at no depth.
    for (size_t f = 2; f < engine.left.size(); ++f)
        ASSERT_EQ(engine.left[f], 0.0f) << "silent at once, frame " << f;

    // A note played afterwards sounds exactly as on a fresh channel.
    EngineDriver fresh;
    fresh.channel.setParameterNormalised(ParameterIndex::delayMix, 0.0f);
    fresh.channel.setParameterNormalised(ParameterIndex::chorus, 0.0f);
    fresh.pedal(true);
    // Both drivers play the same note with the same settings; equal output shows all-sound-off
    // left nothing behind that the note can hear.
    for (auto* driver : {&engine, &fresh})
    {
        driver->left.clear();
        driver->noteOn(60);
        driver->block(3000);
    }
    EXPECT_EQ(engine.left, fresh.left);
    EXPECT_EQ(engine.channel.getActiveVoiceCount(), 1);
}

TEST(Channel, RunsOfFramesRenderLikeThePlainSoundUnderRandomPlaying)
{
    // The channel renders runs of frames between events at once; events at any frame, voices that
    // end or change envelope segment inside a run, the pedal, bend, wheel and ramping parameters
    // must not move a bit of a sample, nor may leaving the unheard frames unfinished, as the
    // processor does. Short envelopes make voices end often.
    EngineDriver fast;
    EngineDriver slow;
    EngineDriver halfHeard;
    // slow renders through ReferenceSound while fast keeps the default sound; their samples must
    // match bit for bit.
    slow.channel.replaceSound(std::make_unique<ReferenceSound>());
    // halfHeard marks only some frames in heard, and only those frames are compared against slow.
    halfHeard.heardStep = 2;
    // A fixed seed makes every run play the same events.
    std::mt19937 random(20261211);
    const auto uniform = [&random](int low, int high)
    { return std::uniform_int_distribution<int>(low, high)(random); };
    for (auto* engine : {&fast, &slow, &halfHeard})
    {
        // Every driver gets the same settings, so they differ only in sound and in which frames
        // are heard.
        engine->channel.setParameterNormalised(ParameterIndex::adsrAttack, 0.05f);
        engine->channel.setParameterNormalised(ParameterIndex::adsrDecay, 0.1f);
        engine->channel.setParameterNormalised(ParameterIndex::adsrRelease, 0.05f);
    }

    for (int block = 0; block < 120; ++block)
    {
        // Each block has 1 to 700 frames and up to six events, each at a random frame inside it.
        const int frames = uniform(1, 700);
        std::vector<std::array<int, 4>> events; // status, data1, data2, frame
        for (int n = uniform(0, 6); n > 0; --n)
        {
            const int frame = uniform(0, frames - 1);
            // Seven outcomes: two of note-on, note-off, pedal, bend, mod wheel through the
            // default, and a note-on with its note-off at the same frame.
            switch (uniform(0, 6))
            {
            case 0:
            case 1:
                events.push_back({0x90, uniform(30, 90), uniform(1, 127), frame});
                break;
            case 6:
            {
                // Released before it sounds: a release from level 0.
                const int note = uniform(30, 90);
                events.push_back({0x90, note, uniform(1, 127), frame});
                events.push_back({0x80, note, 0, frame});
                break;
            }
            case 2:
                events.push_back({0x80, uniform(30, 90), 0, frame});
                break;
            case 3:
                // Pedal down at 127 or up at 0.
                events.push_back({0xB0, 64, uniform(0, 1) * 127, frame});
                break;
            case 4:
                events.push_back({0xE0, 0, uniform(0, 127), frame});
                break;
            default:
                events.push_back({0xB0, 1, uniform(0, 127), frame});
                break;
            }
        }
        // Every third block ramps one random parameter to a multiple of 0.01 over 10 ms.
        const int parameter = uniform(0, instrumentParameterCount - 1);
        const float value = (float)uniform(0, 100) / 100.0f;
        const bool ramp = block % 3 == 0;
        // All three drivers get identical events in identical order, so any difference comes from
        // rendering.
        for (auto* engine : {&fast, &slow, &halfHeard})
        {
            for (const auto& e : events)
                engine->midi(e[0], e[1], e[2], e[3]);
            if (ramp)
                engine->channel.setParameterNormalisedRamped(parameter, value, 0.01f);
            engine->block(frames);
        }
    }

    ASSERT_EQ(fast.left.size(), slow.left.size());
    for (size_t i = 0; i < fast.left.size(); ++i)
    {
        // Comparing bits fails even for -0 against +0 or for NaNs with different payloads.
        ASSERT_EQ(std::bit_cast<uint32_t>(fast.left[i]), std::bit_cast<uint32_t>(slow.left[i]))
            << "frame " << i;
        ASSERT_EQ(std::bit_cast<uint32_t>(fast.right[i]), std::bit_cast<uint32_t>(slow.right[i]))
            << "frame " << i;
        if (halfHeard.heard[i])
        {
            ASSERT_EQ(std::bit_cast<uint32_t>(halfHeard.left[i]), std::bit_cast<uint32_t>(slow.left[i]))
                << "frame " << i << " heard in every second";
            ASSERT_EQ(std::bit_cast<uint32_t>(halfHeard.right[i]), std::bit_cast<uint32_t>(slow.right[i]))
                << "frame " << i << " heard in every second";
        }
    }
}
