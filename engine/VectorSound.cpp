#include "VectorSound.h"

#include "Silence.h"

#include <algorithm>
#include <numbers>

VectorSound::VectorSound(const float* sineTable)
    : bank(sineTable)
    , chorusLeft(0.0)
    , chorusRight(std::numbers::pi)
{
    setEngineRate(88200.0);
}

void VectorSound::setEngineRate(double rate)
{
    bank.setRate(rate);
    band.setRate(rate);
    chorusLeft.setRate(rate);
    chorusRight.setRate(rate);
}

void VectorSound::render(const SoundRun& run, float* left, float* right)
{
    auto session = bank.open(run);
    if (run.voiceCount > 0 &&
        session.renderThrough([&](VoiceBank::Tail& tail) { renderEffects(run, left, right, &tail); }))
        return;
    if (run.voiceCount > 0)
        session.render(left, right);
    else
    {
        std::fill(left, left + run.frames, 0.0f);
        std::fill(right, right + run.frames, 0.0f);
    }
    renderEffects(run, left, right, nullptr);
}

void VectorSound::setDelayInputs(const EffectFrameInputs& in)
{
    delayLeft.feedback = in.feedback;
    delayRight.feedback = in.feedback;
    delayLeft.setLength(in.delayLength);
    delayRight.setLength(in.delayLength);
}

void VectorSound::renderEffects(const SoundRun& run, float* left, float* right, VoiceBank::Tail* tail)
{
    // A single voice's tail gives its samples only as the effects run: no silence is looked for.
    const bool fromTail = tail != nullptr;
    const RunInputs& in = run.inputs;
    const int count = run.frames;
    EffectChain chain{band, delayLeft, delayRight, chorusLeft, chorusRight};
    // The end (at most `limit`) of the frames after `from` whose effect inputs pass `alike`.
    const auto alikeUntil = [&in](int from, int limit, auto alike)
    {
        int end = from + 1;
        while (end < limit && end < in.repeatsFrom && alike(in.effect(end)))
            ++end;
        return end >= in.repeatsFrom ? limit : end;
    };
    for (int i = 0; i < count;)
    {
        if (!fromTail)
            if (const int skipped =
                    skipSilence(left + i, right + i, in.from(i), count - i, run.voiceCount == 0))
            {
                i += skipped;
                continue;
            }

        // The frames that follow with the same chorus depth are rendered together, up to a silent
        // input that might let the effects skip (never before the delay lines could have gone
        // silent).
        const float chorusDepth = in.effect(i).chorusDepth;
        int end = alikeUntil(
            i, count, [chorusDepth](const EffectFrameInputs& e) { return e.chorusDepth == chorusDepth; });
        if (!fromTail)
        {
            const int noSilenceBefore =
                std::min(delayLeft.framesBeforeSilence(), delayRight.framesBeforeSilence());
            int sounding = i + 1;
            while (sounding < end && (sounding - i < noSilenceBefore || !isPositiveZero(left[sounding]) ||
                                      !isPositiveZero(right[sounding])))
                ++sounding;
            end = sounding;
        }

        // The chorus depth holds over the frames: where its lines read is known before they run.
        auto& plan = effectPlan;
        float lfoAngles[ChorusLine::maxFrames];
        chorusLeft.setDepth(chorusDepth);
        chorusRight.setDepth(chorusDepth);
        // Frames whose output goes unheard read nothing.
        const int heardStep = run.heardStep;
        const int firstHeard = ((run.firstHeard - i) % heardStep + heardStep) % heardStep;
        chorusLeft.nextLfoAngles(lfoAngles, end - i, firstHeard, heardStep);
        chorusLeft.planReads(lfoAngles, end - i, plan.leftReads, firstHeard, heardStep);
        chorusRight.nextLfoAngles(lfoAngles, end - i, firstHeard, heardStep);
        chorusRight.planReads(lfoAngles, end - i, plan.rightReads, firstHeard, heardStep);

        // What else moves from frame to frame goes with each frame; the band's coefficients too,
        // made for all the frames at once.
        for (int k = i; k < end; ++k)
        {
            const auto& inputs = in.effect(k);
            plan.mix[k - i] = inputs.mix;
            plan.gain[k - i] = inputs.gain;
            plan.feedback[k - i] = inputs.feedback;
        }
        band.followCorners(in.from(i), end - i, plan);
        plan.tail = tail;
        plan.tailFrame = i;
        plan.heardParity = heardStep == 1 ? -1 : (run.firstHeard & 1);

        // A new delay length refills the lines from its frame on.
        for (int k = i; k < end;)
        {
            const int32_t length = in.effect(k).delayLength;
            const int same =
                alikeUntil(k, end, [length](const EffectFrameInputs& e) { return e.delayLength == length; });
            delayLeft.setLength(length);
            delayRight.setLength(length);
            processEffectFrames(chain, left + i, right + i, k - i, same - k, plan);
            k = same;
        }
        i = end;
    }
}

int VectorSound::skipSilence(const float* left, const float* right, RunInputs in, int count, bool silentInput)
{
    // Silence in and nothing but silence inside: every stage would give +0 and only the clocks
    // of the delay and chorus move on. (The band's coefficients follow their corners whenever
    // they are next used.)
    setDelayInputs(in.effect(0));
    if (!isPositiveZero(left[0]) || !isPositiveZero(right[0]) || !delayLeft.holdsSilence() ||
        !delayRight.holdsSilence() || !band.atRest())
        return 0;
    const float chorusDepth = in.effect(0).chorusDepth;
    chorusLeft.setDepth(chorusDepth);
    chorusRight.setDepth(chorusDepth);
    if (!chorusLeft.readsSilence() || !chorusRight.readsSilence())
        return 0;

    // Skipping keeps it so while the input stays +0 and neither the delay's length nor the
    // chorus depth changes.
    const int32_t length = in.effect(0).delayLength;
    const auto keepsSilence = [&](const EffectFrameInputs& e)
    { return e.delayLength == length && e.chorusDepth == chorusDepth; };
    // From repeatsFrom on, every frame's inputs are those of the one before.
    const int varying = std::min(count, std::max(1, in.repeatsFrom));
    int frames = 1;
    while (frames < varying && keepsSilence(in.effects[frames]))
        ++frames;
    if (frames == varying)
        frames = count;
    if (!silentInput)
    {
        int silent = 1;
        while (silent < frames && isPositiveZero(left[silent]) && isPositiveZero(right[silent]))
            ++silent;
        frames = silent;
    }
    delayLeft.feedback = in.effect(frames - 1).feedback;
    delayRight.feedback = in.effect(frames - 1).feedback;
    delayLeft.skipSilentFrames(frames);
    delayRight.skipSilentFrames(frames);
    ChorusLine::skipSilentFrames(chorusLeft, chorusRight, frames);
    return frames;
}
