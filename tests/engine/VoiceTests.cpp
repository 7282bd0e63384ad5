/*
 * Checks how InstrumentVoice turns channel parameters and velocity into per-note values when a
 * note starts, and how a sounding voice then behaves when driven through EngineDriver. The two
 * helpers build a NoteStart the way a voice would and start an AdsrEnvelope from it, so tests can
 * compare parameters, frame counts and rendered output. ReferenceSound's oscillator, filter and
 * ratio functions are checked against worked numbers. Each engine test builds its own
 * EngineDriver, so parameter changes never carry over.
 */
#include "EngineDriver.h"
#include "InstrumentVoice.h"
#include "ReferenceSound.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ParameterIndex;

namespace
{
// Velocity is scaled by 1/127, so 127 gives 1.0 and 1 gives about 0.0079.
NoteStart noteStartAt(const EngineDriver& engine, int velocity)
{
    return InstrumentVoice::noteStart(engine.channel, 261.6255653006f, (float)velocity / 127.0f);
}

// Starts an envelope from the note's amp times and rate, as a voice would, so its frame counts can
// be read.
AdsrEnvelope startedEnvelope(const NoteStart& start)
{
    auto times = start.ampParameters;
    AdsrEnvelope envelope;
    envelope.start(times, start.ampRate);
    return envelope;
}
} // namespace

TEST(Voice, VelocityFactorsFollowTheirSwitches)
{
    struct Case
    {
        int switchIndex;
        bool on;
        int velocity;
        float volume, filter, feedback;
    };
    // Velocity 1 squared. The expected factors follow v²·0.7+0.3 for volume, v²·0.8+0.2 for filter
    // and v² for feedback, and become 1.0 when the high-cut or feedback switch is off.
    const float smallest = (1.0f / 127.0f) * (1.0f / 127.0f);
    const Case cases[] = {
        {volumeVelMod, true, 127, 1.0f, 1.0f, 1.0f},
        {volumeVelMod, true, 1, smallest * 0.7f + 0.3f, smallest * 0.8f + 0.2f, smallest},
        {volumeVelMod, false, 1, 0.7f, smallest * 0.8f + 0.2f, smallest},
        {highCutVelMod, false, 1, smallest * 0.7f + 0.3f, 1.0f, smallest},
        {feedbackVelMod, false, 1, smallest * 0.7f + 0.3f, smallest * 0.8f + 0.2f, 1.0f},
    };
    for (const auto& c : cases)
    {
        EngineDriver engine;
        engine.channel.setParameterNormalised(c.switchIndex, c.on ? 1.0f : 0.0f);
        const auto start = noteStartAt(engine, c.velocity);
        EXPECT_FLOAT_EQ(start.volumeVelocityFactor, c.volume) << c.switchIndex << " " << c.velocity;
        EXPECT_FLOAT_EQ(start.filterVelocityFactor, c.filter);
        EXPECT_FLOAT_EQ(start.feedbackVelocityFactor, c.feedback);
    }
    // Worked number: 1/127² ≈ 0.000062, and 0.000062·0.7 + 0.3 ≈ 0.30004.
    EXPECT_NEAR(smallest * 0.7f + 0.3f, 0.30004f, 1e-5);
}

TEST(Voice, EnvelopeTimesComeFromParametersAtNoteStart)
{
    EngineDriver engine;
    // The velocity switch for attack is off, so the attack below comes from the parameter alone.
    engine.channel.setParameterNormalised(attackVelMod, 0.0f);
    engine.channel.setParameterPlain(adsrAttack, 0.5f);
    engine.channel.setParameterPlain(adsrRelease, 0.5f);
    engine.channel.setParameterPlain(modAttack, 1.5f);
    const auto start = noteStartAt(engine, 100);

    // The attack parameter is cubed and scaled by 6: 0.5³·6 = 0.75 s. Release is squared instead:
    // 0.5²·6 = 1.5 s.
    EXPECT_NEAR(start.ampParameters.attack, 0.5f * 0.5f * 0.5f * 6.0f, 1e-5);
    EXPECT_NEAR(start.ampParameters.release, 0.5f * 0.5f * 6.0f, 1e-5) << "release is squared, not cubed";
    EXPECT_NEAR(start.modParameters.attack, 0.75f * 1.5f, 1e-5);
    const int attackFrames = startedEnvelope(start).getAttackFrames();
    // The expected frame count is √0.75·88200 ≈ 76382.
    EXPECT_NEAR(attackFrames, (int)(std::sqrt(0.75f) * 88200.0f), 1);

    // Changing the parameter later does not touch the sounding note: its attack climbs on at the
    // pace it started with.
    engine.noteOn(60);
    engine.block(1000);
    engine.channel.setParameterPlain(adsrAttack, 0.1f);
    engine.block(1000);
    const auto envelope = engine.ampEnvelope(engine.voiceFor(60));
    EXPECT_EQ(envelope.state, AdsrEnvelope::State::attack);
    // After two blocks of 1000 frames the linear climb stands at 2000/attackFrames, which shows
    // the later parameter change had no effect.
    EXPECT_NEAR(envelope.level, 2000.0f / (float)attackFrames, 1e-5);
}

TEST(Voice, VelocityShortensTheAttackWhenSwitchedOn)
{
    EngineDriver engine;
    engine.channel.setParameterPlain(adsrAttack, 0.5f);
    // This relies on the velocity switch for attack being on by default.
    EXPECT_FLOAT_EQ(noteStartAt(engine, 127).ampParameters.attack, 0.0001f)
        << "full velocity: 0.000001, clamped";
}

TEST(Voice, ShapedOscillatorMorphAndWidth)
{
    // Width 0.1: a whole sine in the first tenth of the period, then rest just below zero.
    EXPECT_NEAR(ReferenceSound::shapedOscillator(0.025, 0.1f, 0.0f), 1.0f, 1e-6);
    EXPECT_NEAR(ReferenceSound::shapedOscillator(0.075, 0.1f, 0.0f), -1.0f, 1e-6);
    EXPECT_NEAR(ReferenceSound::shapedOscillator(0.5, 0.1f, 0.0f), -0.000628f, 1e-6);
    EXPECT_NEAR(ReferenceSound::shapedOscillator(0.99, 0.1f, 0.75f), -0.75f, 1e-3)
        << "morph weighs the square's -1";

    const float s = std::sin((float)(2.0 * M_PI * 0.1));
    // At width 1 the result blends sine and square: 0.75·(1−s) + s with s = sin(0.2π) ≈ 0.588.
    EXPECT_FLOAT_EQ(ReferenceSound::shapedOscillator(0.1, 1.0f, 0.75f), 0.75f * (1.0f - s) + s);
}

TEST(Voice, ModulatorRatioTable)
{
    // Values below 1 give 0.5. From 1 up, the whole part is taken and capped at 4, so 2.5 gives 2
    // and 5 gives 4.
    const std::pair<float, double> cases[] = {{0.0f, 0.5}, {0.99f, 0.5}, {1.0f, 1.0}, {2.5f, 2.0},
                                              {3.0f, 3.0}, {4.99f, 4.0}, {5.0f, 4.0}};
    for (const auto& [value, ratio] : cases)
        EXPECT_EQ(InstrumentVoice::modulatorRatio(value), ratio) << value;
}

TEST(Voice, FilterLimits)
{
    EXPECT_EQ(ReferenceSound::filterCutoff(440.0, 1.0f, 1.0f), 15000.0f);
    // 8.18 Hz with zero amount still yields the 60 Hz floor.
    EXPECT_EQ(ReferenceSound::filterCutoff(8.1757989156, 0.0f, 1.0f), 60.0f);
    // Half the amount opens a quarter of the way to 20000: (20000−440)·0.25 + 440 = 5330 Hz.
    EXPECT_FLOAT_EQ(ReferenceSound::filterCutoff(440.0, 0.5f, 1.0f),
                    (float)((20000.0 - 440.0) * 0.25 + 440.0));
    EXPECT_EQ(ReferenceSound::filterDamping(2.9f, 0.2f), (double)0.04f);
    EXPECT_FLOAT_EQ((float)ReferenceSound::filterDamping(2.7f, 0.2f), 0.3f * 0.2f);
}

TEST(Voice, FinishesOnTheFrameItsReleaseReachesZero)
{
    EngineDriver engine;
    // Uses default parameters, which the engine also holds for note 69.
    const int releaseFrames = startedEnvelope(noteStartAt(engine, 100)).getReleaseFrames();
    engine.noteOn(69);
    engine.block(1);
    auto* voice = engine.voiceFor(69);
    engine.block(20000);
    engine.noteOff(69);
    engine.block(1); // the note-off is dispatched on this frame and the release starts
    ASSERT_EQ(engine.ampEnvelope(voice).state, AdsrEnvelope::State::release);

    // One release frame has already passed, so after releaseFrames−2 more the level is one frame
    // short of zero.
    engine.block(releaseFrames - 2);
    EXPECT_FALSE(voice->isInFreeList());
    EXPECT_NE(engine.left.back(), 0.0f);
    engine.block(1);
    EXPECT_TRUE(voice->isInFreeList()) << "finished on the frame its level became 0";
}

TEST(Voice, ProducesTheNotesPitch)
{
    // With no modulation, no wobble and an open filter the carrier is a sine at the note frequency.
    EngineDriver engine;
    // Feedback, wobble, delay and chorus are zeroed so that nothing but the carrier moves the zero
    // crossings.
    engine.channel.setParameterNormalised(modFeedback, 0.0f);
    engine.channel.setParameterNormalised(wobbleDepth, 0.0f);
    engine.channel.setParameterNormalised(delayMix, 0.0f);
    engine.channel.setParameterNormalised(chorus, 0.0f);
    engine.noteOn(69, 127);
    engine.run(88200);

    int crossings = 0;
    // Counting starts at sample 44100 to skip the attack, and each rising crossing marks one
    // cycle.
    for (size_t i = 44100; i + 1 < engine.left.size(); ++i)
        if (engine.left[i] <= 0.0f && engine.left[i + 1] > 0.0f)
            ++crossings;
    EXPECT_NEAR(crossings, 220, 1) << "440 Hz over half a second";
}
