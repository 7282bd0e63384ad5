/*
 * Tests the delay and chorus lines, alone and inside the channel. Delay length comes from a tempo
 * and a note value; the tests check it against the parameters, host sync and sample rate, and
 * check the silent refill and fade-in after a length change. Chorus tests check depth, LFO angles
 * taken in runs against one at a time, and skipping silence. Both lines have run paths,
 * DelayLine::Steady and ChorusLine::Planned, that must give the same bits and the same silence
 * bookkeeping as single frames.
 */
#include "ChorusLine.h"
#include "DelayLine.h"
#include "EngineDriver.h"

#include <gtest/gtest.h>

#include <bit>
#include <numbers>
#include <random>
#include <vector>

using namespace ParameterIndex;

namespace
{
// Normalised value of "Delay Length" that selects note-value index i.
float lengthIndex(int i)
{
    // Six note values spread over 0 to 1: 0, 0.2, 0.4, 0.6, 0.8 and 1.0.
    return (float)i / 5.0f;
}

// One frame through a chorus line, as a run of one frame.
float chorusFrame(ChorusLine& line, float input)
{
    // The calls follow the run path's order: advance the LFO, plan reads from its angle, process
    // inside a Planned, then finish with the frame count.
    float angle;
    ChorusLine::ReadPlan plan;
    line.nextLfoAngles(&angle, 1);
    line.planReads(&angle, 1, plan);
    ChorusLine::Planned planned(line, plan);
    const float output = planned.process(input, 0);
    planned.finish(1);
    return output;
}
} // namespace

TEST(Delay, LengthFromNoteValueAndTempo)
{
    EngineDriver engine;
    auto& channel = engine.channel;
    channel.setParameterPlain(delayTempo, 120.0f);
    // At 120 BPM and 88200 engine frames per second a beat is 44100 frames, so two beats are
    // 88200.
    const int expected[] = {88200, 66150, 44100, 33075, 22050, 11025}; // 2, 1.5, 1, 0.75, 0.5, 0.25 beats
    for (int i = 0; i < 6; ++i)
    {
        channel.setParameterNormalised(delayLength, lengthIndex(i));
        EXPECT_EQ(channel.computeDelayLength(), expected[i]) << "note value " << i;
    }

    // Host values 0.1 and 0.3 are plain 0.5 and 1.5, rounded half away from zero.
    channel.setParameterNormalised(delayLength, 0.1f);
    // 0.1 gives plain 0.5, rounded to index 1: 1.5 beats, 66150 frames.
    EXPECT_EQ(channel.computeDelayLength(), 66150);
    channel.setParameterNormalised(delayLength, 0.3f);
    // 0.3 gives plain 1.5, rounded to index 2: one beat, 44100 frames.
    EXPECT_EQ(channel.computeDelayLength(), 44100);
}

TEST(Delay, SyncUsesTheHostTempoOnlyWhenThereIsOne)
{
    EngineDriver engine;
    auto& channel = engine.channel;
    channel.setParameterPlain(delayTempo, 120.0f);
    channel.setParameterNormalised(delayLength, lengthIndex(4)); // half a beat

    // The host tempo has no effect while sync is off.
    channel.setHostTempo(90.0);
    EXPECT_EQ(channel.computeDelayLength(), 22050) << "sync off: the parameter tempo";
    channel.setParameterNormalised(delaySyncToHost, 1.0f);
    // Half a beat at 90 BPM is 0.5 * 60 / 90 * 88200 = 29400 frames.
    EXPECT_EQ(channel.computeDelayLength(), 29400) << "sync on: the host tempo";
    channel.setHostTempo(0.0);
    EXPECT_EQ(channel.computeDelayLength(), 22050) << "no host tempo: the parameter tempo again";
}

TEST(Delay, LongestDelayFitsAt192kHz)
{
    EngineDriver engine;
    auto& channel = engine.channel;
    // The channel takes the engine rate, twice 192 kHz, so 384000 frames per second.
    channel.setSampleRate(2.0 * 192000.0);
    channel.setParameterPlain(delayTempo, 60.0f);
    channel.setParameterNormalised(delayLength, 0.0f);
    // Two beats at 60 BPM are two seconds: 768000 frames, which the line must be able to hold.
    EXPECT_EQ(channel.computeDelayLength(), 768000);
    engine.block(16);
    // The line takes its new length once a block renders.
    EXPECT_EQ(channel.getDelayLine(0).getLength(), 768000);
}

TEST(Delay, LengthChangeRefillsSilentlyThenFadesIn)
{
    // Capacity 2000, length 1000, and no feedback, so only the direct input comes back.
    DelayLine line(2000);
    line.feedback = 0.0f;
    const int length = 1000;
    line.setLength(length);

    std::vector<float> out;
    for (int i = 0; i < 3 * length; ++i)
        out.push_back(line.process(1.0f));

    for (int i = 0; i < length; ++i)
        ASSERT_EQ(out[(size_t)i], 0.0f) << "silent while the line is rewritten, frame " << i;
    EXPECT_EQ(line.getRefill(), 0);

    // After the refill the return fades in by 0.002 per frame; the first writes of the refill
    // were themselves faded in from 1/500.
    EXPECT_FLOAT_EQ(out[(size_t)length], 0.002f * (2.0f / 500.0f));
    EXPECT_NEAR(out[(size_t)length + 100], 0.202f * (102.0f / 500.0f), 1e-6);
    // The gain stops at the first step past 1 (float steps of 0.002 land just short of 1).
    EXPECT_NEAR(out[(size_t)length + 600], 1.0f, 0.0025) << "fully faded in after 500 frames";
    // The last output was written long after the refill's fade-in, so it equals the gain times an
    // input of 1.
    EXPECT_EQ(out.back(), line.getGain());
}

TEST(Delay, MixZeroSilencesTheReturnButTheLineRuns)
{
    // Whatever the delay holds, at mix 0 only the dry signal passes, at a gain of 0.4 for volume 1.
    struct Setting
    {
        float feedback, length, volume;
    };
    std::vector<std::vector<float>> outputs;
    // The first two settings differ in feedback and length; the third halves the volume.
    for (const auto& setting :
         {Setting{0.9f, 0.0f, 1.0f}, Setting{0.0f, 1.0f, 1.0f}, Setting{0.0f, 1.0f, 0.5f}})
    {
        EngineDriver engine;
        auto& channel = engine.channel;
        channel.setParameterNormalised(delayMix, 0.0f);
        channel.setParameterNormalised(chorus, 0.0f);
        channel.setParameterNormalised(delayFeedback, setting.feedback);
        channel.setParameterNormalised(delayLength, setting.length);
        channel.setParameterNormalised(mainVolume, setting.volume);
        engine.noteOn(60);
        engine.run(30000);
        EXPECT_GT(channel.getDelayLine(0).getLength(), 1) << "the line runs";
        outputs.push_back(engine.left);
    }
    EXPECT_EQ(outputs[0], outputs[1]) << "the return is not heard";
    for (size_t i = 0; i < outputs[1].size(); ++i)
        ASSERT_EQ(outputs[1][i], 2.0f * outputs[2][i]) << "gain 0.4 against 0.2, frame " << i;
}

TEST(Chorus, DepthFromParameterAndRate)
{
    EngineDriver engine;
    engine.block(1);
    EXPECT_EQ(engine.channel.getChorusLine(0).getDepthFrames(), 8) << "default 0.1 at 88200";
    engine.channel.setParameterNormalised(chorus, 1.0f);
    engine.block(1);
    EXPECT_EQ(engine.channel.getChorusLine(1).getDepthFrames(), 88);
}

TEST(Chorus, ZeroDepthPassesTheSignalAndDepthDelaysIt)
{
    // At depth 0 every output must equal its input with no delay.
    ChorusLine still(0.0);
    still.setRate(88200.0);
    for (int i = 0; i < 100; ++i)
    {
        still.setDepth(0.0f);
        const float x = (float)i * 0.01f;
        ASSERT_EQ(chorusFrame(still, x), x);
    }

    // With depth the read point stays between the newest sample and 2 * depth frames behind.
    ChorusLine moving(0.0);
    moving.setRate(88200.0);
    // One second at 88200, with each input equal to its frame number, so the output tells which
    // frame it came from.
    for (int i = 0; i < 88200; ++i)
    {
        moving.setDepth(0.002f);
        const auto newest = (float)i;
        const float y = chorusFrame(moving, newest);
        ASSERT_LE(y, newest);
        ASSERT_GE(y, newest - 2.0f * 88.0f - 1.0f);
    }
}

TEST(Chorus, LfoAnglesOfManyFramesAreThoseOfOneFrameAtATime)
{
    // Two whole LFO cycles at every rate, taken in runs of random length, and the skipped runs
    // (whose angles are not kept) land on the same phase.
    std::mt19937 random(7);
    // Each rate is run from two start phases, 0 and pi.
    for (const double rate : {16000.0, 44100.0, 88112.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0})
        for (const double startPhase : {0.0, std::numbers::pi})
        {
            ChorusLine stepped(startPhase);
            ChorusLine together(startPhase);
            stepped.setRate(rate);
            together.setRate(rate);
            // A cycle is rate / 1.2 frames, so at 88200 this is 147000 frames.
            const auto frames = (int)(2.0 * rate / 1.2);
            float angles[64];
            for (int done = 0; done < frames;)
            {
                const int count = std::uniform_int_distribution<int>(1, 64)(random);
                // Runs whose length is a multiple of 5 pass null: their angles are dropped but the
                // phase must still advance.
                const bool skip = count % 5 == 0;
                together.nextLfoAngles(skip ? nullptr : angles, count);
                for (int i = 0; i < count; ++i)
                {
                    const float angle = stepped.nextLfoAngle();
                    if (!skip)
                    {
                        ASSERT_EQ(std::bit_cast<uint32_t>(angles[i]), std::bit_cast<uint32_t>(angle))
                            << "rate " << rate << ", frame " << done + i;
                    }
                }
                done += count;
            }
            // After all runs both lines must stand at the same phase.
            ASSERT_EQ(together.nextLfoAngle(), stepped.nextLfoAngle()) << "rate " << rate;
        }
}

TEST(Chorus, SkippedSilenceLeavesTheLinesAsProcessingItWould)
{
    // Two pairs, one line at phase 0 and one at pi, since skipSilentFrames moves two lines at
    // once.
    ChorusLine processedA(0.0), processedB(std::numbers::pi);
    ChorusLine skippedA(0.0), skippedB(std::numbers::pi);
    for (auto* line : {&processedA, &processedB, &skippedA, &skippedB})
        line->setDepth(0.002f);
    // Enough frames to go round the ring more than once, so old samples must be overwritten.
    int frame = 0;
    // Each round is 40 frames of signal then 63 of silence: 103 frames, 412000 in all.
    for (int round = 0; round < 4000; ++round)
    {
        for (int i = 0; i < 40; ++i, ++frame)
        {
            const auto x = (float)(frame % 17) - 8.0f;
            ASSERT_EQ(chorusFrame(processedA, x), chorusFrame(skippedA, x));
            ASSERT_EQ(chorusFrame(processedB, -x), chorusFrame(skippedB, -x));
        }
        for (int i = 0; i < 63; ++i)
        {
            chorusFrame(processedA, 0.0f);
            chorusFrame(processedB, 0.0f);
        }
        // The skipped pair jumps over the 63 silent frames the processed pair renders one by one;
        // the next 40 frames must then match.
        ChorusLine::skipSilentFrames(skippedA, skippedB, 63);
        frame += 63;
    }
}

namespace
{
// Inputs in stretches: sound, +0 long enough for a line to go quiet, and -0 (which is not
// silence to the lines' bookkeeping).
float stretchInput(int frame)
{
    // Stretches are 300 frames: 0 is sound, 1 and 2 are +0 for 600 frames, and 3 is sound with -0
    // on every seventh frame.
    const int stretch = (frame / 300) % 4;
    if (stretch == 1 || stretch == 2)
        return 0.0f;
    if (stretch == 3 && frame % 7 == 0)
        return -0.0f;
    // Values run from -0.75 to 0.75 in steps of 0.125, so frame % 13 == 6 gives +0 inside a sound
    // stretch.
    return (float)(frame % 13) * 0.125f - 0.75f;
}
} // namespace

TEST(Delay, SteadyRunsKeepTrackOfSilenceAsFrameByFrame)
{
    // A line longer than a run, and one shorter, which a run goes round more than once.
    for (const int32_t length : {170, 5})
    {
        // Both lines process 0.5 until steady, so the runs start from a filled line.
        DelayLine frameByFrame(1000);
        DelayLine inRuns(1000);
        for (auto* line : {&frameByFrame, &inRuns})
        {
            line->setLength(length);
            while (!line->isSteady())
                line->process(0.5f);
        }
        std::mt19937 random(11);
        for (int frame = 0; frame < 20000;)
        {
            // Runs are 1 to 64 frames; with length 5 one run can wrap the line up to 13 times.
            const int count = std::uniform_int_distribution<int>(1, 64)(random);
            // The line's own silence state is read only after finish has been given the run's
            // length.
            DelayLine::Steady steady(inRuns);
            for (int i = 0; i < count; ++i, ++frame)
            {
                const float x = stretchInput(frame);
                ASSERT_EQ(std::bit_cast<uint32_t>(steady.process(x)),
                          std::bit_cast<uint32_t>(frameByFrame.process(x)))
                    << "length " << length << ", frame " << frame;
            }
            steady.finish(count);
            // The silence counters must agree after every run, not only the samples.
            ASSERT_EQ(inRuns.framesBeforeSilence(), frameByFrame.framesBeforeSilence())
                << "length " << length << ", frame " << frame;
            ASSERT_EQ(inRuns.holdsSilence(), frameByFrame.holdsSilence())
                << "length " << length << ", frame " << frame;
        }
    }
}

TEST(Chorus, PlannedRunsPlayAndKeepTrackOfSilenceAsFrameByFrame)
{
    ChorusLine frameByFrame(std::numbers::pi);
    ChorusLine inRuns(std::numbers::pi);
    for (auto* line : {&frameByFrame, &inRuns})
        line->setDepth(0.002f);
    std::mt19937 random(12);
    // Room for the longest run a plan can cover.
    float angles[ChorusLine::maxFrames];
    ChorusLine::ReadPlan plan;
    for (int frame = 0; frame < 20000;)
    {
        const int count = std::uniform_int_distribution<int>(1, ChorusLine::maxFrames)(random);
        inRuns.nextLfoAngles(angles, count);
        inRuns.planReads(angles, count, plan);
        ChorusLine::Planned planned(inRuns, plan);
        for (int i = 0; i < count; ++i, ++frame)
        {
            const float x = stretchInput(frame);
            ASSERT_EQ(std::bit_cast<uint32_t>(planned.process(x, i)),
                      std::bit_cast<uint32_t>(chorusFrame(frameByFrame, x)))
                << "frame " << frame;
        }
        planned.finish(count);
        // Silence on the read side must agree after every run as well.
        ASSERT_EQ(inRuns.readsSilence(), frameByFrame.readsSilence()) << "frame " << frame;
    }
}

TEST(Effects, SampleRateChangeKeepsDelayContents)
{
    EngineDriver engine;
    engine.noteOn(60);
    engine.run(8000);
    engine.noteOff(60);
    // Long after the note's release, so the test starts from a line that has played.
    engine.run(200000);
    const int length = engine.channel.getDelayLine(0).getLength();
    // Doubling the engine rate from 88200 to 176400.
    engine.channel.setSampleRate(88200.0 * 2);
    EXPECT_EQ(engine.channel.getDelayLine(0).getLength(), length)
        << "the line keeps its state until the next frame";
    EXPECT_EQ(engine.channel.getChorusLine(0).getDepthFrames(), 88);
    engine.block(1);
    EXPECT_EQ(engine.channel.getDelayLine(0).getLength(), engine.channel.computeDelayLength());
    // The length in frames doubles with the rate, allowing 2 frames for rounding.
    EXPECT_NEAR(engine.channel.getDelayLine(0).getLength(), 2 * length, 2);
}
