/*
 * Tests ParameterText, which turns each parameter's normalized 0..1 value into the text shown to
 * hosts and the editor and reads typed text back into a normalized value, and the host parameters
 * that use it. The tests check a round trip for every parameter over a grid of values, exact texts
 * with units, parsing with or without units and with clamping, refusal of text that names no
 * value, and a host parameter's getText and getValueForText. The expectations fix the scales:
 * modAttack is 0.01 s plus 1.98 s times the value, highcutFreq is 20000 Hz times the value
 * squared, and delayTempo is 60 BPM plus 180 times the value.
 */
#include "OrvelundAudioProcessor.h"
#include "ParameterText.h"
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ParameterIndex;

// Every parameter's text, read back, names a value whose text is the same: hosts that store a
// typed text, or offer the shown one for editing, keep the value.
TEST(ParameterText, EveryParameterReadsItsOwnTextsBack)
{
    // The grid includes both ends and awkward points such as 0.333 and 0.999. The check compares
    // texts rather than values, because one rounded text can cover a small range of values.
    for (int index = 0; index < instrumentParameterCount; ++index)
        for (const float v :
             {0.0f, 0.001f, 0.01f, 0.05f, 0.1f, 0.25f, 0.333f, 0.5f, 0.7f, 0.9f, 0.999f, 1.0f})
        {
            const auto text = ParameterText::toText(index, v);
            const auto back = ParameterText::fromText(index, text);
            ASSERT_TRUE(back.has_value())
                << instrumentParameters[(size_t)index].id << " at " << v << ": " << text;
            // Whatever fromText returns must lie in the normalized range.
            EXPECT_GE(*back, 0.0f);
            EXPECT_LE(*back, 1.0f);
            EXPECT_EQ(ParameterText::toText(index, *back), text) << instrumentParameters[(size_t)index].id;
        }
}

TEST(ParameterText, ShowsUnitsAsTheEditorDoes)
{
    struct Case
    {
        int index;
        float v;
        const char* text;
    };
    // Worked examples: modAttack at 0.5 gives 0.01 + 0.5 × 1.98 = 1.000 s, highcutFreq at 0.9
    // gives 20000 × 0.81 = 16200 Hz, shown as 16.20 kHz, and delayTempo at 0.333 gives 60 + 180 ×
    // 0.333 ≈ 119.9, shown as 120 BPM.
    for (const auto& c :
         {Case{mainVolume, 0.7f, "70%"}, Case{attackVelMod, 1.0f, "On"}, Case{delaySyncToHost, 0.0f, "Off"},
          Case{adsrAttack, 0.5f, "866 ms"}, Case{adsrSustain, 0.7f, "70%"},
          Case{adsrRelease, 1.0f, "2.449 s"}, Case{osc1Width, 0.25f, "25%"}, Case{modAttack, 0.5f, "1.000 s"},
          Case{modAttack, 0.0f, "10.0 ms"},
          Case{modFreqMult, 0.25f,
               "\xc3\x97"
               "1"},
          Case{modFreqMult, 0.0f,
               "\xc3\x97"
               "0.5"},
          Case{modFreqMult, 1.0f,
               "\xc3\x97"
               "4"},
          Case{wobbleSpeed, 0.5f, "2.50 Hz"}, Case{highcutFreq, 0.9f, "16.20 kHz"},
          Case{delayTempo, 0.333f, "120 BPM"}, Case{delayLowpass, 0.2f, "800 Hz"},
          Case{delayHighpass, 0.8f, "13 kHz"}, Case{delayLength, 0.6f, "1/8."},
          Case{delayLength, 1.0f, "1/16"}})
        EXPECT_EQ(ParameterText::toText(c.index, c.v), juce::String::fromUTF8(c.text))
            << instrumentParameters[(size_t)c.index].id;
}

TEST(ParameterText, ReadsTypedValuesWithOrWithoutTheUnitAndClampsThem)
{
    struct Case
    {
        int index;
        const char* text;
        float expected;
    };
    const float span = 1.98f; // the modulation envelope's factors: 0.01 to 1.99
    // A bare number counts as well. Here 250 is read as milliseconds and 1.2 as seconds, 3000 as
    // Hz, and 70 as percent. Values past the range clamp: 9 s, 250% and 300 BPM reach 1.0, and -5
    // reaches 0.0. The text 2.449 s is rounded, so it reads back as 0.9998 rather than 1.0.
    for (const auto& c : {Case{modAttack, "250 ms", (0.25f - 0.01f) / span},
                          Case{modAttack, "250", (0.25f - 0.01f) / span},
                          Case{modAttack, "1.2 s", (1.2f - 0.01f) / span},
                          Case{modAttack, "1.2", (1.2f - 0.01f) / span},
                          Case{modAttack, "9 s", 1.0f},
                          Case{highcutFreq, "3 kHz", std::sqrt(0.15f)},
                          Case{highcutFreq, "3000", std::sqrt(0.15f)},
                          Case{highcutFreq, "5 Hz", std::sqrt(5.0f / 20000.0f)},
                          Case{mainVolume, "70", 0.7f},
                          Case{mainVolume, " 70 % ", 0.7f},
                          Case{mainVolume, "250%", 1.0f},
                          Case{mainVolume, "-5", 0.0f},
                          Case{delaySyncToHost, "on", 1.0f},
                          Case{volumeVelMod, "Off", 0.0f},
                          Case{modFreqMult, "x2", 0.5f},
                          Case{modFreqMult,
                               "\xc3\x97"
                               "0.5",
                               0.1f},
                          Case{modFreqMult, "3", 0.7f},
                          Case{delayLength, "1/8.", 0.6f},
                          Case{delayLength, "1/ 4", 0.4f},
                          Case{delayLength, "Dotted 1/4", 0.2f},
                          Case{delayTempo, "90 BPM", 1.0f / 6.0f},
                          Case{delayTempo, "300", 1.0f},
                          Case{wobbleSpeed, "1 Hz", 0.2f},
                          Case{adsrRelease, "2.449 s", 0.9998f},
                          Case{adsrAttack, "866 ms", 0.5f}})
    {
        // fromUTF8 is used because some case texts hold non-ASCII bytes.
        const auto value = ParameterText::fromText(c.index, juce::String::fromUTF8(c.text));
        ASSERT_TRUE(value.has_value()) << instrumentParameters[(size_t)c.index].id << ": " << c.text;
        // A tolerance of 1e-4 absorbs the float arithmetic in the expected values and the rounding
        // of shown texts.
        EXPECT_NEAR(*value, c.expected, 1e-4f) << instrumentParameters[(size_t)c.index].id << ": " << c.text;
    }
}

TEST(ParameterText, TextThatIsNoValueIsRefused)
{
    struct Case
    {
        int index;
        const char* text;
    };
    // Empty text, words, wrong units, nan and inf, hex, trailing characters, a ratio or note
    // length that is not offered, and indices outside the parameter list all give no value rather
    // than a clamped one.
    for (const auto& c : {Case{mainVolume, ""}, Case{mainVolume, "loud"}, Case{mainVolume, "70 dB"},
                          Case{modAttack, "12 parsecs"}, Case{modAttack, "nan"}, Case{modAttack, "inf"},
                          Case{highcutFreq, "0x10"}, Case{highcutFreq, "3 kHz!"},
                          Case{delaySyncToHost, "maybe"}, Case{modFreqMult, "1/3"}, Case{delayLength, "1/32"},
                          Case{delayTempo, "120 Hz"}, Case{-1, "1"}, Case{instrumentParameterCount, "1"}})
        EXPECT_FALSE(ParameterText::fromText(c.index, c.text).has_value()) << c.index << ": " << c.text;
}

// The host parameters themselves: what a host calls.
TEST(ParameterText, HostParametersShowAndReadTheseTextsAndIgnoreTheRest)
{
    OrvelundAudioProcessor processor;
    auto* release = processor.getParameters()[adsrRelease];
    EXPECT_EQ(release->getText(1.0f, 100), "2.449 s");
    // The length limit cuts the text: with 3 characters, 2.449 s becomes 2.4.
    EXPECT_EQ(release->getText(1.0f, 3), "2.4");
    // The host parameter reads the text as ParameterText does. The rounded text lands just under
    // 1.0, hence the 1e-3 tolerance.
    EXPECT_NEAR(release->getValueForText("2.449 s"), 1.0f, 1e-3f);
    release->setValueNotifyingHost(0.25f);
    // An unreadable text returns the parameter's current value, 0.25, so a host that applies the
    // result does not move the parameter.
    EXPECT_FLOAT_EQ(release->getValueForText("a while"), 0.25f) << "the value stays as it was";
}
