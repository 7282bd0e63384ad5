#include "InstrumentChannel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr double nominalEngineRate = 88200.0;

// Channel-mode messages that hosts send when the transport stops. They travel through the queue
// like the other controllers so that they take effect at their frame; their types follow the
// engine's own event types.
constexpr int allSoundOffController = 120;
constexpr int allNotesOffController = 123;
constexpr int32_t allSoundOffEvent = 5;
constexpr int32_t allNotesOffEvent = 6;
} // namespace

std::vector<float> InstrumentChannel::makeSineTable()
{
    // One guard entry past the end: a lookup angle just under 2pi can round up to the last index.
    std::vector<float> table((size_t)sineTableSize + 1);
    for (int i = 0; i <= sineTableSize; ++i)
    {
        const float fraction = (float)i / (float)sineTableSize;
        table[(size_t)i] = std::sin((float)(2.0 * std::numbers::pi * fraction));
    }
    return table;
}

InstrumentChannel::InstrumentChannel()
    : SynthBase::Channel(nominalEngineRate)
    , vectorSound(sineTable.data())
{
    setNoteFrequencies(Tuning::standardTable());
    for (int i = 0; i < voiceCount; ++i)
        addVoice(std::make_unique<InstrumentVoice>(-1));
    buildParameterTable();
}

InstrumentChannel::~InstrumentChannel() = default;

void InstrumentChannel::replaceSound(std::unique_ptr<InstrumentSound> replacement)
{
    replacementSound = std::move(replacement);
    sound = replacementSound != nullptr ? replacementSound.get() : &vectorSound;
    sound->setEngineRate(engineRate);
}

SynthBase::ParameterInfo InstrumentChannel::getParameterInfo(int index) const
{
    const auto& descriptor = instrumentParameters[(size_t)index];
    return {descriptor.id, descriptor.curve, descriptor.defaultValue, descriptor.min, descriptor.max};
}

void InstrumentChannel::setNoteFrequencies(const Tuning::FrequencyTable& table)
{
    for (size_t n = 0; n < table.size(); ++n)
    {
        const double hz = table[n];
        noteFrequencies[n].store(std::isfinite(hz) && hz > 0.0 ? hz : 0.0, std::memory_order_relaxed);
    }
}

void InstrumentChannel::pushNoteEvent(int32_t type, int note, int frame, bool fromAudioThread, float velocity)
{
    if (note < 0 || note > 127)
        return;
    const double hz = noteFrequencies[(size_t)note].load(std::memory_order_relaxed);
    // An unmapped key starts nothing. Its note-off still goes through: the key may hold a note
    // started before the tuning changed, and a note-off for a key without a voice does nothing.
    if (type == SynthBase::noteOnEvent && hz == 0.0)
        return;
    SynthBase::SynthEvent event;
    event.type = type;
    event.frame = frame;
    event.note = note;
    event.value1 = hz;
    event.value2 = velocity;
    pushEvent(fromAudioThread, event);
}

void InstrumentChannel::noteOn(int, int note, int frame, bool fromAudioThread, float velocity)
{
    pushNoteEvent(SynthBase::noteOnEvent, note, frame, fromAudioThread, velocity);
}

void InstrumentChannel::noteOff(int, int note, int frame, bool fromAudioThread, float velocity)
{
    pushNoteEvent(SynthBase::noteOffEvent, note, frame, fromAudioThread, velocity);
}

void InstrumentChannel::pitchBend(int, int frame, bool, float value)
{
    SynthBase::SynthEvent event;
    event.type = SynthBase::pitchBendEvent;
    event.frame = frame;
    event.value1 = value;
    pushEventLocked(event);
}

void InstrumentChannel::controller(int, int number, int frame, bool, float value)
{
    SynthBase::SynthEvent event;
    if (number == 1)
        event.type = SynthBase::modWheelEvent;
    else if (number == 64)
        event.type = SynthBase::sustainEvent;
    else if (number == allSoundOffController)
        event.type = allSoundOffEvent;
    else if (number == allNotesOffController)
        event.type = allNotesOffEvent;
    else
        return;
    event.frame = frame;
    event.value1 = value;
    pushEventLocked(event);
}

void InstrumentChannel::handleEvent(const SynthBase::SynthEvent& event)
{
    switch (event.type)
    {
    case SynthBase::noteOnEvent:
        if (auto* voice = getVoiceForNote(event.note); voice != nullptr && !voice->isKeyDown())
        {
            voice->setVoiceParameter(0, (float)event.value1);
            voice->setVoiceParameter(1, (float)event.value2);
            voice->startNote();
        }
        break;
    case SynthBase::noteOffEvent:
        if (auto* voice = takeVoiceForRelease(event.note))
            voice->stopNote();
        break;
    case SynthBase::sustainEvent:
        setSustainPedal((float)event.value1);
        break;
    case SynthBase::pitchBendEvent:
        pitchBendValue = event.value1;
        break;
    case SynthBase::modWheelEvent:
        modWheelValue = event.value1;
        break;
    case allSoundOffEvent:
        silenceAllVoices();
        for (int lane = 0; lane < lanesInUse; ++lane)
        {
            laneVoices[(size_t)lane]->setLane(-1);
            sound->freeVoice(lane);
        }
        lanesInUse = 0;
        break;
    case allNotesOffEvent:
        releaseAllKeys();
        break;
    default:
        break;
    }
}

int InstrumentChannel::takeLane(InstrumentVoice& voice)
{
    const int lane = lanesInUse++;
    laneVoices[(size_t)lane] = &voice;
    return lane;
}

void InstrumentChannel::freeLane(InstrumentVoice& voice)
{
    const int lane = voice.getLane();
    const int last = --lanesInUse;
    voice.setLane(-1);
    if (lane != last)
    {
        auto& moved = *laneVoices[(size_t)last];
        sound->moveVoice(last, lane);
        moved.setLane(lane);
        laneVoices[(size_t)lane] = &moved;
    }
    sound->freeVoice(last);
}

int32_t InstrumentChannel::computeDelayLength() const
{
    using namespace ParameterIndex;
    const bool sync = hostTempo != 0.0 && getParameterTarget(delaySyncToHost) >= 0.5f;
    const double bpm = sync ? hostTempo : (double)getParameterTarget(delayTempo);
    const int noteIndex =
        std::clamp((int)std::round(getParameterTarget(delayLength)), 0, (int)delayNoteValues.size() - 1);
    return (int32_t)(delayNoteValues[(size_t)noteIndex] * (60.0 / bpm) * engineRate * 0.5);
}

int32_t InstrumentChannel::currentDelayLength()
{
    using namespace ParameterIndex;
    const auto* table = getParameterTable();
    const DelayLengthKey key{table[delayLength].targetPlain, table[delayTempo].targetPlain,
                             table[delaySyncToHost].targetPlain, hostTempo, engineRate};
    if (!(key == delayLengthKey))
    {
        delayLengthKey = key;
        delayLengthValue = computeDelayLength();
    }
    return delayLengthValue;
}

void InstrumentChannel::prepareVoiceFrameInputs(VoiceFrameInputs& inputs)
{
    using namespace ParameterIndex;
    const auto* table = getParameterTable();
    const auto current = [table](int index) { return table[index].currentPlain; };

    const double bend = getPitchBend();
    if (!(bend == bendForFactor))
    {
        bendForFactor = bend;
        bendFactor = std::exp2((float)(2.0 * bend / 12.0));
    }
    inputs.bendFactor = bendFactor;
    inputs.wheel = getModWheel();
    inputs.wobbleSpeed = current(wobbleSpeed);
    inputs.carrierMorph = current(osc1Morph);
    inputs.carrierWidth = std::max(0.001f, 1.0f - current(osc1Width));
    inputs.modulatorMorph = current(osc2Morph);
    inputs.modulatorWidth = std::max(0.001f, 1.0f - current(osc2Width));
    inputs.modulatorRatio = InstrumentVoice::modulatorRatio(current(modFreqMult));
    inputs.wobbleDepth = current(wobbleDepth);
    inputs.modFeedback = current(modFeedback);
    inputs.cutoffPosition = current(highcutFreq);
    inputs.resonance = current(highcutReso);
}

EffectFrameInputs InstrumentChannel::readEffectInputs()
{
    using namespace ParameterIndex;
    const auto* table = getParameterTable();
    EffectFrameInputs inputs;
    inputs.delayLength = currentDelayLength();
    inputs.feedback = table[delayFeedback].currentPlain;
    inputs.mix = table[delayMix].currentPlain;
    inputs.lowCorner = table[delayLowpass].currentPlain;
    inputs.highCorner = table[delayHighpass].currentPlain;
    inputs.gain = (float)(table[mainVolume].target * 0.4);
    inputs.chorusDepth = (float)(table[chorus].target * 0.002);
    return inputs;
}

void InstrumentChannel::prepareSpanFrame(int index, bool unchanged)
{
    // Copied from a frame's inputs held aside rather than from the frame before, which was only
    // just written: each copy would wait for the one before it. Voices start only at a run's
    // first frame: without any then, none sound in the run.
    const bool voices = getActiveHead() != nullptr;
    if (!unchanged)
    {
        spanRepeatsFrom = index + 1;
        if (voices)
            prepareVoiceFrameInputs(latestVoiceInputs);
        latestEffectInputs = readEffectInputs();
    }
    if (voices)
        spanVoiceInputs[(size_t)index] = latestVoiceInputs;
    spanEffectInputs[(size_t)index] = latestEffectInputs;
}

void InstrumentChannel::repeatSpanFrame(int, int)
{
    // These frames' inputs are not written: the sound takes them from the frame before.
}

void InstrumentChannel::renderSpan(int count, float* left, float* right, int firstHeard, int heardStep)
{
    // The voices in the order of the active list, which is the order of their sum.
    std::array<int, voiceCount> lanes;
    std::array<InstrumentVoice*, voiceCount> voices;
    int voiceTotal = 0;
    for (auto* voice = getActiveHead(); voice != nullptr && voiceTotal < voiceCount; voice = voice->getNext())
    {
        auto* instrumentVoice = static_cast<InstrumentVoice*>(voice);
        voices[(size_t)voiceTotal] = instrumentVoice;
        lanes[(size_t)voiceTotal++] = instrumentVoice->getLane();
    }
    // Written by the sound for every voice of the run.
    std::array<int, VoiceBank::capacity> finishedAt;
    const SoundRun run{*this,      {spanVoiceInputs.data(), spanEffectInputs.data(), spanRepeatsFrom},
                       count,      lanes.data(),
                       voiceTotal, finishedAt.data(),
                       firstHeard, heardStep};
    sound->render(run, left, right);

    // Voices that finished leave in the order they did: by frame, then in the order of the sum.
    for (int frame = 0, finishing = 1; finishing > 0 && frame < count; ++frame)
    {
        finishing = 0;
        for (int k = 0; k < voiceTotal; ++k)
        {
            auto* voice = voices[(size_t)k];
            if (voice == nullptr)
                continue;
            const int at = finishedAt[(size_t)lanes[(size_t)k]];
            if (at == frame)
            {
                voice->finish();
                freeLane(*voice);
                retireVoice(voice);
                voices[(size_t)k] = nullptr;
            }
            else if (at > frame)
                ++finishing;
        }
    }
    clearChangedList();
}

void InstrumentChannel::setSampleRate(double rate)
{
    // The nominal rate (ramp clock, amplitude envelope) deliberately stays at its construction value.
    if (rate == engineRate)
        return;
    engineRate = rate;
    sound->setEngineRate(rate);
}
