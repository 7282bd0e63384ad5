#include "RenderScenarios.h"

#include "ReferenceSound.h"
#include "VoiceBank.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// Golden renders pin the instrument's sound: any change that moves a kept sample fails. Set
// ORVELUND_UPDATE_GOLDEN=1 to rewrite the fixtures after an intended change. The plug-in's own
// sound must also give the plain frame-by-frame sound's samples bit for bit, on every vector unit,
// at every host rate and block size.
namespace
{
constexpr int frameStride = 16; // every 16th stereo frame is kept

juce::File fixtureFile(const std::string& name)
{
    return juce::File(ORVELUND_GOLDEN_DIR).getChildFile(juce::String(name) + ".f32");
}

std::vector<float> keptFrames(const std::vector<float>& interleaved)
{
    std::vector<float> kept;
    for (size_t frame = 0; 2 * frame + 1 < interleaved.size(); frame += frameStride)
    {
        kept.push_back(interleaved[2 * frame]);
        kept.push_back(interleaved[2 * frame + 1]);
    }
    return kept;
}

std::vector<float> renderPlainly(const RenderScenario& scenario)
{
    OrvelundAudioProcessor reference;
    reference.getChannel().replaceSound(std::make_unique<ReferenceSound>());
    return renderScenario(scenario, reference);
}

// The first sample (interleaved index) where two renders differ in any bit, or -1.
int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]))
            return (int64_t)i;
    return -1;
}

// Expects the plug-in's render of the scenario to be the plain render, bit for bit.
void expectPlainSamples(const RenderScenario& scenario, const std::string& where)
{
    const auto fast = renderScenario(scenario);
    const auto plain = renderPlainly(scenario);
    ASSERT_EQ(fast.size(), plain.size()) << where;
    const auto at = firstDifference(fast, plain);
    EXPECT_EQ(at, -1) << where << ": frame " << at / 2 << (at % 2 ? " right" : " left") << ", "
                      << fast[(size_t)std::max<int64_t>(at, 0)] << " instead of "
                      << plain[(size_t)std::max<int64_t>(at, 0)];
}

std::string nameOf(const std::string& scenarioName)
{
    auto name = scenarioName;
    for (auto& c : name)
        if (!std::isalnum((unsigned char)c))
            c = '_';
    return name;
}

class GoldenRender : public ::testing::TestWithParam<RenderScenario>
{
};

class HostRate : public ::testing::TestWithParam<double>
{
};

// Every vector unit this processor offers in turn, then the best again.
template <class Body>
void onEveryVectorUnit(Body&& body)
{
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE(targets.empty());
    for (const int64_t target : targets)
    {
        hwy::SetSupportedTargetsForTest(target);
        hwy::GetChosenTarget().Update(hwy::SupportedTargets());
        EXPECT_STREQ(VoiceBank::getTargetName(), hwy::TargetName(target));
        body(std::string(hwy::TargetName(target)));
    }
    hwy::SetSupportedTargetsForTest(0);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}
} // namespace

TEST_P(GoldenRender, MatchesFixture)
{
    const auto& scenario = GetParam();
    const auto kept = keptFrames(renderScenario(scenario));
    for (float sample : kept)
        ASSERT_TRUE(std::isfinite(sample));

    const auto file = fixtureFile(scenario.name);
    if (std::getenv("ORVELUND_UPDATE_GOLDEN") != nullptr)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithData(kept.data(), kept.size() * sizeof(float)));
        return;
    }

    juce::MemoryBlock data;
    ASSERT_TRUE(file.loadFileAsData(data)) << "missing fixture " << file.getFullPathName();
    ASSERT_EQ(data.getSize(), kept.size() * sizeof(float));
    const auto* expectedData = static_cast<const float*>(data.getData());
    const std::vector<float> expected(expectedData, expectedData + kept.size());
    const auto at = firstDifference(kept, expected);
    EXPECT_EQ(at, -1) << "frame " << (at / 2) * frameStride << (at % 2 ? " right" : " left") << ": "
                      << kept[(size_t)std::max<int64_t>(at, 0)] << " instead of "
                      << expected[(size_t)std::max<int64_t>(at, 0)];
}

TEST_P(GoldenRender, IsThePlainSoundOnEveryVectorUnit)
{
    onEveryVectorUnit([](const std::string& target)
                      { expectPlainSamples(GetParam(), target + ", " + GetParam().name); });
}

TEST_P(HostRate, EveryScenarioAtEveryBlockSizeIsThePlainSound)
{
    // Two host blocks of smoothing per parameter change, so the block size moves every ramp; the
    // rate moves every filter's angle, the envelopes' frame counts and the delay's length.
    for (const auto& scenario : goldenScenarios())
        for (const int block : {1, 7, 256, 4096})
        {
            const auto run = atHostRate(scenario, GetParam(), block, block == 1 ? 0.3 : 0.8);
            expectPlainSamples(run, scenario.name + " at " + std::to_string((int)GetParam()) +
                                        " Hz, blocks of " + std::to_string(block));
        }
}

TEST(EffectsOnSilence, SkippedFramesLeaveTheSoundOfTheNextNoteUnchanged)
{
    // Once the delay, its filters and the chorus hold nothing but zeros, silent frames only move
    // their clocks on. With no delay feedback that state comes within seconds of a release; the
    // note after it must sound exactly as the plain sound plays it.
    RenderScenario scenario;
    scenario.name = "silence-between-notes";
    scenario.seconds = 5.0;
    scenario.parameters = {{ParameterIndex::delayFeedback, 0.0f}, {ParameterIndex::chorus, 0.8f}};
    const auto note = [&](double at, bool on)
    {
        const auto sample = (int64_t)(at * scenario.settings.sampleRate);
        scenario.events.push_back({sample, on ? juce::MidiMessage::noteOn(1, 60, (juce::uint8)100)
                                              : juce::MidiMessage::noteOff(1, 60)});
    };
    note(0.0, true);
    note(0.2, false);
    note(4.0, true);
    note(4.5, false);

    const auto fast = renderScenario(scenario);
    const auto slow = renderPlainly(scenario);
    ASSERT_EQ(fast.size(), slow.size());

    // Silent stretch before the second note: the skipping was in use.
    const auto silentFrom = (size_t)(3.5 * scenario.settings.sampleRate) * 2;
    const auto secondNote = (size_t)(4.0 * scenario.settings.sampleRate) * 2;
    for (size_t i = silentFrom; i < secondNote; ++i)
        ASSERT_EQ(slow[i], 0.0f) << "the plain sound is not silent yet at frame " << i / 2;
    EXPECT_EQ(firstDifference(fast, slow), -1);
    float peak = 0.0f;
    for (size_t i = secondNote; i < fast.size(); ++i)
        peak = std::max(peak, std::abs(fast[i]));
    EXPECT_GT(peak, 0.05f) << "the second note sounds";
}

TEST(GoldenRenderSanity, ScenariosSoundAndStayInRange)
{
    for (const auto& scenario : goldenScenarios())
    {
        const auto samples = renderScenario(scenario);
        float peak = 0.0f;
        for (float sample : samples)
            peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.01f) << scenario.name;
        EXPECT_LT(peak, 2.0f) << scenario.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenRender, ::testing::ValuesIn(goldenScenarios()),
                         [](const auto& testInfo) { return nameOf(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(Hosts, HostRate,
                         ::testing::Values(22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0),
                         [](const auto& testInfo) { return std::to_string((int)testInfo.param); });
