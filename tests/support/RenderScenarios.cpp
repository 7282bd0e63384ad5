/*
 * Builds render scenarios and plays them through an audio processor. A scenario is a name, timed
 * MIDI events, parameter values, host settings and a length. ScenarioBuilder converts event times
 * from seconds to sample positions at the scenario's rate and sorts the events when built.
 * goldenScenarios supplies a fixed set, and atHostRate and withControllersAtBlockStarts derive
 * variants of a scenario. The parameter helpers find a processor's parameter by name and convert
 * values to and from an LV2 port's range where needed. renderScenario produces interleaved
 * samples, which largestDifference compares.
 */
#include "RenderScenarios.h"

#include "ParameterText.h"

#include "DemoPhrase.h"
#include "MidiFileLoader.h"

#include <algorithm>
#include <cmath>

namespace
{
class ScenarioBuilder
{
public:
    // The defaults are 44.1 kHz, 512-sample blocks and a play-head tempo of 120 bpm.
    ScenarioBuilder(std::string name, double rate = 44100.0, int block = 512)
    {
        scenario.name = std::move(name);
        scenario.settings.sampleRate = rate;
        scenario.settings.blockSize = block;
        scenario.settings.playHeadTempo = 120.0;
    }

    ScenarioBuilder& at(double seconds, const juce::MidiMessage& message)
    {
        // Positions are rounded at the rate set in the constructor. For example, 0.05 s at 44100
        // Hz is sample 2205.
        scenario.events.push_back({(int64_t)std::llround(seconds * scenario.settings.sampleRate), message});
        return *this;
    }

    ScenarioBuilder& note(int number, double on, double off, int velocity = 100)
    {
        at(on, juce::MidiMessage::noteOn(1, number, (juce::uint8)velocity));
        return at(off, juce::MidiMessage::noteOff(1, number));
    }

    ScenarioBuilder& parameter(int index, float value)
    {
        scenario.parameters.emplace_back(index, value);
        return *this;
    }

    ScenarioBuilder& tempo(std::optional<double> bpm)
    {
        scenario.settings.playHeadTempo = bpm;
        return *this;
    }

    ScenarioBuilder& length(double seconds)
    {
        scenario.seconds = seconds;
        return *this;
    }

    RenderScenario build()
    {
        // Events may be added in any time order; sortEvents puts them in order here.
        sortEvents(scenario.events);
        return scenario;
    }

private:
    RenderScenario scenario;
};

juce::MidiMessage controller(int number, int value)
{
    return juce::MidiMessage::controllerEvent(1, number, value);
}

void smallPhrase(ScenarioBuilder& builder)
{
    // Two low notes are held through 0.9 s while two upper notes start and stop over them.
    builder.note(48, 0.0, 0.9, 90).note(55, 0.0, 0.9, 80).note(64, 0.05, 0.4, 110).note(67, 0.45, 0.8, 100);
}
} // namespace

RenderScenario demoScenario()
{
    RenderScenario scenario;
    scenario.name = "demo";
    scenario.settings.playHeadTempo = demoPhraseTempo;
    // The events are placed at the default sample rate, and the length is renderLength's sample
    // count converted back to seconds at that same rate.
    scenario.events = eventsFromSequence(makeDemoPhrase(), scenario.settings.sampleRate);
    scenario.seconds = (double)renderLength(scenario.events, scenario.settings.sampleRate, 2.0) /
                       scenario.settings.sampleRate;
    return scenario;
}

std::vector<RenderScenario> goldenScenarios()
{
    using namespace ParameterIndex;
    std::vector<RenderScenario> scenarios;

    scenarios.push_back(ScenarioBuilder("single-note").note(69, 0.01, 0.5).build());

    {
        ScenarioBuilder builder("chord-stealing");
        // Twenty-five notes start together, and four more arrive at 0.3 s while all of them are
        // still held.
        for (int i = 0; i < 25; ++i)
            builder.note(36 + i, 0.05, 0.6, 60 + i);
        for (int i = 0; i < 4; ++i)
            builder.note(72 + i * 3, 0.3, 0.7, 100);
        scenarios.push_back(builder.build());
    }

    // Controller 64 is the MIDI sustain pedal. It goes down at 0 and up at 0.8, so note 60 is
    // struck again at 0.4 while its first sounding may still be held.
    scenarios.push_back(ScenarioBuilder("sustain-pedal")
                            .at(0.0, controller(64, 127))
                            .note(60, 0.0, 0.2)
                            .note(64, 0.1, 0.3)
                            .note(60, 0.4, 0.5)
                            .at(0.8, controller(64, 0))
                            .build());

    {
        ScenarioBuilder builder("bend-vibrato");
        builder.note(57, 0.0, 1.2, 110);
        // The wheel rises from centre (8192) in 21 steps, 10 ms apart, up to 8192 + 8191 = 16383,
        // the 14-bit maximum. It returns to centre at 0.6 s while controller 1 sweeps from 0 to
        // 127.
        for (int i = 0; i <= 20; ++i)
            builder.at(0.2 + 0.01 * i, juce::MidiMessage::pitchWheel(1, 8192 + (8191 * i) / 20));
        builder.at(0.6, juce::MidiMessage::pitchWheel(1, 8192));
        for (int i = 0; i <= 10; ++i)
            builder.at(0.3 + 0.05 * i, controller(1, (127 * i) / 10));
        scenarios.push_back(builder.build());
    }

    for (const double bpm : {90.0, 150.0})
    {
        ScenarioBuilder builder(bpm == 90.0 ? "delay-sync-90" : "delay-sync-150");
        // A delay synced to the host tempo, with high mix and feedback, follows one 80 ms note for
        // 2 seconds, so the echo spacing depends on the bpm of each loop.
        builder.parameter(delaySyncToHost, 1.0f)
            .parameter(delayLength, 0.8f)
            .parameter(delayMix, 1.0f)
            .parameter(delayFeedback, 0.7f)
            .tempo(bpm)
            .length(2.0)
            .note(72, 0.0, 0.08, 120);
        scenarios.push_back(builder.build());
    }

    for (const double rate : {48000.0, 96000.0})
    {
        // Blocks of 480 samples are 10 ms at 48 kHz and 5 ms at 96 kHz.
        ScenarioBuilder builder(rate == 48000.0 ? "host-48k" : "host-96k", rate, 480);
        smallPhrase(builder);
        scenarios.push_back(builder.build());
    }

    {
        // Modulation-heavy patch: narrowed and morphed oscillators, high feedback, fast wobble.
        ScenarioBuilder builder("modulation-patch");
        builder.parameter(osc1Morph, 0.5f)
            .parameter(osc1Width, 0.4f)
            .parameter(osc2Morph, 0.8f)
            .parameter(osc2Width, 0.6f)
            .parameter(modFeedback, 0.6f)
            .parameter(modFreqMult, 0.5f)
            .parameter(wobbleSpeed, 0.9f)
            .parameter(wobbleDepth, 1.0f)
            .parameter(highcutReso, 0.9f)
            .parameter(chorus, 0.7f)
            .tempo(std::nullopt);
        smallPhrase(builder);
        scenarios.push_back(builder.build());
    }

    {
        // Notes of several velocities through the filter's velocity amount, its cutoff and
        // resonance moving every block, at the highest host rate: the filter's coefficients then
        // change every frame, at angles where the filter is most sensitive to their last bits.
        ScenarioBuilder builder("velocity-cutoff-192k", 192000.0, 512);
        builder.parameter(highCutVelMod, 1.0f).parameter(highcutReso, 0.8f).tempo(std::nullopt).length(1.0);
        const int velocities[] = {1, 9, 30, 57, 88, 127};
        for (int i = 0; i < 6; ++i)
            builder.note(45 + 5 * i, 0.02 * i, 0.6 + 0.05 * i, velocities[i]);
        // 192000 / 512 = 375 blocks cover one second. The cutoff controller runs 20 + 50 ± 50,
        // that is 20 to 120, and the resonance runs 90 ± 30, that is 60 to 120, both inside MIDI's
        // 0..127.
        for (int block = 0; block * 512 < 192000; ++block)
        {
            const double seconds = block * 512 / 192000.0;
            builder.at(seconds, controller(18 + highcutFreq,
                                           20 + (int)std::lround(50.0 + 50.0 * std::sin(block * 0.05))));
            builder.at(seconds,
                       controller(18 + highcutReso, 90 + (int)std::lround(30.0 * std::sin(block * 0.11))));
        }
        scenarios.push_back(builder.build());
    }

    scenarios.push_back(worstCaseScenario());
    return scenarios;
}

RenderScenario atHostRate(RenderScenario scenario, double sampleRate, int blockSize, double seconds)
{
    // Positions scale with the rate, so sample 44100 at 44.1 kHz becomes 48000 at 48 kHz. The
    // length can only shorten.
    const double scale = sampleRate / scenario.settings.sampleRate;
    for (auto& event : scenario.events)
        event.samplePosition = (int64_t)std::llround((double)event.samplePosition * scale);
    scenario.settings.sampleRate = sampleRate;
    scenario.settings.blockSize = blockSize;
    scenario.seconds = std::min(scenario.seconds, seconds);
    return scenario;
}

RenderScenario worstCaseScenario()
{
    // 24 held notes with the wheel up (vibrato moves every voice's pitch and so its filter),
    // the bend moving every block and every smoothed parameter re-aimed every block through its
    // controller. The low cutoff keeps the filter below its 15 kHz limit, so it really moves.
    using namespace ParameterIndex;
    ScenarioBuilder builder("worst-case", 44100.0, 256);
    builder.parameter(highcutFreq, 0.5f).tempo(120.0).length(1.0);
    for (int i = 0; i < 24; ++i)
        builder.note(36 + i * 2, 0.0, 0.8, 70 + i);
    // The modulation wheel is full from the start.
    builder.at(0.0, controller(1, 127));
    const int smoothed[] = {mainVolume,  osc1Morph,     osc1Width,    osc2Morph,     osc2Width,
                            modFeedback, wobbleSpeed,   wobbleDepth,  highcutFreq,   highcutReso,
                            chorus,      delayFeedback, delayLowpass, delayHighpass, delayMix};
    // 173 blocks (0 to 172) start within the first second. The wheel stays within 8192 ± 4000.
    for (int block = 0; block * 256 < 44100; ++block)
    {
        const double seconds = block * 256 / 44100.0;
        builder.at(seconds, juce::MidiMessage::pitchWheel(1, 8192 + (int)(4000.0 * std::sin(block * 0.1))));
        for (int k = 0; k < (int)std::size(smoothed); ++k)
        {
            const int index = smoothed[k];
            // Main volume goes through controller 7; every other parameter goes through controller
            // 18 + its index. Values run 40 ± 30 (10 to 70), with each parameter phase-shifted by
            // its position k.
            const int controllerNumber = index == mainVolume ? 7 : 18 + index;
            const int value = 40 + (int)std::lround(30.0 * std::sin(block * 0.07 + k));
            builder.at(seconds, controller(controllerNumber, value));
        }
    }
    return builder.build();
}

juce::AudioProcessorParameter* findInstrumentParameter(juce::AudioProcessor& processor, int index)
{
    // Hosted formats may publish extra parameters (an LV2 bypass comes first), so match by name.
    const juce::String name = instrumentParameters[(size_t)index].name;
    // Names are compared at up to 100 characters. The first match wins, and nullptr means the
    // processor has no parameter of that name.
    for (auto* parameter : processor.getParameters())
        if (parameter->getName(100) == name)
            return parameter;
    return nullptr;
}

namespace
{
bool isLv2Port(const juce::AudioProcessorParameter& parameter)
{
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(&parameter);
    // A hosted parameter whose ID starts with "sym:" is treated as an LV2 port, whose values are
    // in the port's own range rather than 0..1.
    return hosted != nullptr && hosted->getParameterID().startsWith("sym:");
}
} // namespace

void setInstrumentParameter(juce::AudioProcessor& processor, int index, float v)
{
    auto* parameter = findInstrumentParameter(processor, index);
    if (parameter == nullptr)
        return;
    if (!isLv2Port(*parameter))
    {
        parameter->setValueNotifyingHost(v);
        return;
    }
    const auto port = ParameterText::portOf(index);
    // The port value is normalised as (port value − minimum) / (maximum − minimum). For example,
    // 2.5 on a 0..10 port gives 0.25.
    parameter->setValueNotifyingHost((ParameterText::toPort(index, v) - port.minimum) /
                                     (port.maximum - port.minimum));
}

float instrumentParameterValue(juce::AudioProcessor& processor, int index)
{
    auto* parameter = findInstrumentParameter(processor, index);
    if (parameter == nullptr)
        return -1.0f;
    // When the parameter is missing, or the port value has no instrument value, the result is −1.
    if (!isLv2Port(*parameter))
        return parameter->getValue();
    const auto port = ParameterText::portOf(index);
    return ParameterText::fromPort(index,
                                   port.minimum + parameter->getValue() * (port.maximum - port.minimum))
        .value_or(-1.0f);
}

std::vector<float> renderScenario(const RenderScenario& scenario, juce::AudioProcessor& processor)
{
    for (const auto& [index, value] : scenario.parameters)
        setInstrumentParameter(processor, index, value);
    // A host hands its parameter changes over as it processes. An empty block hands them over
    // without rendering anything, before the renderer prepares the plug-in (which JUCE's LV2
    // hosting does by making the instance anew from what was processed).
    if (!scenario.parameters.empty())
    {
        juce::AudioBuffer<float> none(2, 0);
        juce::MidiBuffer noMidi;
        processor.processBlock(none, noMidi);
    }

    const int channels = scenario.settings.mono ? 1 : 2;
    // For example, 2.0 s at 44100 Hz is 88200 frames, and stereo reserves 176400 floats.
    const auto total = (int64_t)std::llround(scenario.seconds * scenario.settings.sampleRate);
    std::vector<float> samples;
    samples.reserve((size_t)(total * channels));
    HostRenderer renderer(scenario.settings);
    renderer.render(processor, scenario.events, total,
                    [&](const juce::AudioBuffer<float>& block, int n)
                    {
                        // Samples are interleaved frame by frame: left then right for each frame,
                        // or one value per frame in mono.
                        for (int k = 0; k < n; ++k)
                            for (int c = 0; c < channels; ++c)
                                samples.push_back(block.getSample(c, k));
                        return true;
                    });
    return samples;
}

RenderScenario withControllersAtBlockStarts(RenderScenario scenario)
{
    const int block = scenario.settings.blockSize;
    for (auto& event : scenario.events)
        if (!event.message.isNoteOnOrOff())
            event.samplePosition -= event.samplePosition % block;
    sortEvents(scenario.events);
    return scenario;
}

std::vector<float> renderScenario(const RenderScenario& scenario)
{
    // A fresh processor each call, so no state carries over from an earlier render.
    OrvelundAudioProcessor processor;
    return renderScenario(scenario, processor);
}

RenderDifference largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    RenderDifference result;
    // Only the shorter vector's length is compared. The strict greater-than keeps the first index
    // of the largest difference.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (const float difference = std::abs(a[i] - b[i]); difference > result.largest)
            result = {difference, i};
    return result;
}
