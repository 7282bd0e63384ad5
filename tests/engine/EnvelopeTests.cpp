/*
 * Pins down how AdsrEnvelope turns time values into frame counts, and how its level moves through
 * attack, decay, sustain and release one step at a time. Each test builds parameters, calls start
 * with a rate, then drives step and release while reading the state, the level and the frame
 * counts. The tests show each segment lasting the root of its time value times the rate, in
 * frames, and the sustain level being the root of the sustain value.
 */
#include "AdsrEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
AdsrEnvelopeParameters timeValues(float attack, float decay, float sustain, float release)
{
    return {attack, decay, sustain, release};
}
} // namespace

TEST(Envelope, SegmentLengthsAreRootOfTimeTimesRate)
{
    struct Case
    {
        float time;
        float rate;
        int frames;
    };
    // A time value of 0 is clamped to 0.0001, whose root is 0.01.
    for (const auto& c :
         {Case{0.0f, 88200.0f, 882}, Case{0.0001f, 88200.0f, 882}, Case{0.25f, 88200.0f, 44100},
          Case{1.0f, 96000.0f, 96000}, Case{6.0f, 88200.0f, (int)(std::sqrt(6.0f) * 88200.0f)}})
    {
        // The same time for attack, decay and release lets one frame count check all three
        // segments.
        auto parameters = timeValues(c.time, c.time, 0.5f, c.time);
        AdsrEnvelope envelope;
        envelope.start(parameters, c.rate);
        EXPECT_EQ(envelope.getAttackFrames(), c.frames) << c.time << " at " << c.rate;
        EXPECT_EQ(envelope.getDecayFrames(), c.frames);
        EXPECT_EQ(envelope.getReleaseFrames(), c.frames);
        EXPECT_GE(parameters.attack, 0.0001f) << "the clamped value is written back";
    }
}

TEST(Envelope, AttackPeaksBelowOneAndDecayStopsAboveSustain)
{
    auto parameters = timeValues(0.01f, 0.0001f, 0.25f, 0.01f); // 8820-frame attack, 882-frame decay
    AdsrEnvelope envelope;
    envelope.start(parameters, 88200.0f);
    const int frames = envelope.getAttackFrames();

    float peak = 0.0f;
    // Starting at 1, this takes frames - 1 steps, so with 8820 frames the last level is about
    // 8819/8820.
    for (int i = 1; i < frames; ++i)
        peak = envelope.step();
    EXPECT_EQ(envelope.getState(), AdsrEnvelope::State::attack);
    EXPECT_NEAR(peak, (frames - 1.0f) / frames, 2e-4) << "float accumulation of 1/frames";
    EXPECT_LT(peak, 1.0f);

    const float firstDecay = envelope.step();
    EXPECT_EQ(envelope.getState(), AdsrEnvelope::State::decay) << "the frame the count is reached decays";
    EXPECT_LT(firstDecay, peak);

    float level = firstDecay;
    while (envelope.getState() == AdsrEnvelope::State::decay)
        level = envelope.step();
    EXPECT_EQ(envelope.getState(), AdsrEnvelope::State::sustain);
    // The attack stops one step short of 1 and the decay takes one step fewer than its count.
    const float attackFrames = (float)envelope.getAttackFrames();
    const float decayFrames = (float)envelope.getDecayFrames();
    // With 8820 attack frames and 882 decay frames this is about 0.5 - 0.000113 + 0.000567 =
    // 0.500454; the 0.5 is the root of the sustain value 0.25.
    EXPECT_NEAR(level, 0.5f - 1.0f / attackFrames + 0.5f / decayFrames, 2e-4);
    EXPECT_GT(level, envelope.getSustainLevel());
    EXPECT_EQ(envelope.step(), level) << "sustain holds";
}

TEST(Envelope, TinySustainKeepsSounding)
{
    auto parameters = timeValues(0.0001f, 0.0001f, 0.000001f, 0.01f);
    AdsrEnvelope envelope;
    envelope.start(parameters, 88200.0f);
    // The sustain level is the root of the sustain value: the root of 0.000001 is 0.001.
    EXPECT_FLOAT_EQ(envelope.getSustainLevel(), 0.001f);
    // 10000 steps lie far past the 882 attack frames and 882 decay frames.
    for (int i = 0; i < 10000; ++i)
        envelope.step();
    EXPECT_EQ(envelope.getState(), AdsrEnvelope::State::sustain);
    EXPECT_GT(envelope.getLevel(), 0.0f);
}

TEST(Envelope, ReleaseFromPartialAttackRampsToZeroInReleaseFrames)
{
    auto parameters = timeValues(0.01f, 0.01f, 0.5f, 0.0001f);
    AdsrEnvelope envelope;
    envelope.start(parameters, 88200.0f);
    // 100 of the 8820 attack frames give a level near 100/8820, about 0.011.
    for (int i = 0; i < 100; ++i)
        envelope.step();
    const float partial = envelope.getLevel();
    ASSERT_GT(partial, 0.0f);
    ASSERT_LT(partial, 0.2f);

    envelope.release();
    envelope.release(); // a second release changes nothing
    EXPECT_EQ(envelope.getState(), AdsrEnvelope::State::release);
    const int frames = envelope.getReleaseFrames();
    float previous = partial;
    for (int i = 1; i < frames; ++i)
    {
        const float level = envelope.step();
        ASSERT_LT(level, previous);
        previous = level;
    }
    EXPECT_NEAR(previous, partial / frames, 1e-6) << "linear from the partial level";
    EXPECT_EQ(envelope.step(), 0.0f) << "the release count ends on exactly 0";
    EXPECT_EQ(envelope.getState(), AdsrEnvelope::State::idle);
    envelope.release();
    EXPECT_EQ(envelope.getState(), AdsrEnvelope::State::idle);
}

TEST(Envelope, ZeroSustainGoesIdleAfterDecay)
{
    auto parameters = timeValues(0.0001f, 0.0001f, 0.0f, 0.01f);
    AdsrEnvelope envelope;
    envelope.start(parameters, 88200.0f);
    int frames = 0;
    while (envelope.getState() != AdsrEnvelope::State::idle && frames < 10000)
    {
        envelope.step();
        ++frames;
    }
    // With a sustain of 0 the decay ends in idle rather than sustain: 882 attack frames plus 882
    // decay frames, less the one step the decay takes fewer than its count.
    EXPECT_EQ(frames, 882 + 882 - 1);
}
