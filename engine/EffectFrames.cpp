// Compiled once for every vector unit Highway targets; the processor's best is chosen at run time.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes this file again under this name once per enabled target, so
// the code between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled for each target and
// the HWY_ONCE part only once.
#define HWY_TARGET_INCLUDE "EffectFrames.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "VoiceStages-inl.h"

#include "EffectFrames.h"
#include "Silence.h"

#include <numbers>
#include <type_traits>

HWY_BEFORE_NAMESPACE();
namespace orvelund::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using Sides = hn::CappedTag<double, 2>;
using SideFloats = hn::Rebind<float, Sides>;
using One = hn::CappedTag<double, 1>;
using OneFloat = hn::Rebind<float, One>;

// The coefficients of both filters at once, A in the first lane and B in the second: exact ones,
// or near ones.
void BandCoefficients(DelayBand& band, bool exact)
{
    const Sides d;
    HWY_ALIGN const double cutoffs[2] = {band.cutoffA, band.cutoffB};
    HWY_ALIGN const double rates[2] = {band.rateA, band.rateB};
    // Sides holds at most two lanes: with two, one pass computes A and B together; with one, the
    // loop takes A, then B.
    for (size_t first = 0; first < 2; first += hn::Lanes(d))
    {
        hn::Vec<Sides> c[5];
        const auto cutoff = hn::LoadU(d, cutoffs + first);
        const auto rate = hn::LoadU(d, rates + first);
        if (exact)
            LowPass<Sides>::Coefficients(d, cutoff, hn::Set(d, 1.0), rate, c[0], c[1], c[2], c[3], c[4]);
        else
            LowPass<Sides>::NearCoefficients(d, cutoff, hn::Set(d, 1.0), rate,
                                             hn::Div(hn::Set(d, std::numbers::pi), rate), c[0], c[1], c[2],
                                             c[3], c[4]);
        for (int i = 0; i < 5; ++i)
        {
            HWY_ALIGN double lanes[hn::MaxLanes(d)];
            hn::Store(c[i], d, lanes);
            // Lane first + lane is filter A when it is 0 and filter B when it is 1, so each
            // coefficient goes to band.a[i] or band.b[i].
            for (size_t lane = 0; lane < hn::Lanes(d) && first + lane < 2; ++lane)
                (first + lane == 0 ? band.a : band.b)[i] = lanes[lane];
        }
    }
}

// The near coefficients of both filters for each of the plan's first `count` frames, in whole
// vectors of frames (the cutoffs past the count are valid ones).
void NearBandCoefficients(EffectPlan& plan, int count, double rateA, double rateB)
{
    const hn::ScalableTag<double> d;
    // Whole vectors run past count: with count 5 and four lanes, i takes 0 and 4, and frames 5 to
    // 7 are computed too, from the cutoffs followCorners copied up to maxFrames.
    for (int i = 0; i < count; i += (int)hn::Lanes(d))
        for (const bool filterA : {true, false})
        {
            const auto rate = hn::Set(d, filterA ? rateA : rateB);
            hn::Vec<decltype(d)> c[5];
            LowPass<decltype(d)>::NearCoefficients(
                d, hn::Load(d, (filterA ? plan.cutoffA : plan.cutoffB) + i), hn::Set(d, 1.0), rate,
                hn::Div(hn::Set(d, std::numbers::pi), rate), c[0], c[1], c[2], c[3], c[4]);
            for (int k = 0; k < 5; ++k)
                hn::Store(c[k], d, (filterA ? plan.bandA : plan.bandB)[k] + i);
        }
}

// The band on both sides, the left side in lane 0 and the right in lane 1 of one vector, or one
// side after the other where a vector has one lane.
class Band
{
    // 1 when a vector of doubles has two lanes, so the left side rides lane 0 and the right side
    // lane 1 of one filter pair; otherwise 2 single-lane pairs, one per side.
    static constexpr size_t sides = hn::MaxLanes(Sides()) >= 2 ? 1 : 2;

public:
    // Near steps are used when the band's own coefficients are near ones or when the plan's
    // per-frame near coefficients replace them. Each side's coefficients and state are copied in
    // here and go back only through finish().
    Band(DelayBand& of, const EffectPlan& frames)
        : band(of)
        , plan(frames)
        , near(of.near || frames.bandMoves)
        , cutoffA(of.cutoffA)
        , cutoffB(of.cutoffB)
    {
        for (size_t s = 0; s < sides; ++s)
        {
            a[s] = Load(band.a, band.stateA, s);
            b[s] = Load(band.b, band.stateB, s);
        }
    }

    // Frame i's coefficients, where they move from frame to frame.
    void setFrame(int i)
    {
        // A band that does not move keeps, for every frame, the coefficients and cutoffs loaded by
        // the constructor.
        if (!plan.bandMoves)
            return;
        const Sides d;
        for (size_t s = 0; s < sides; ++s)
        {
            a[s].b0 = hn::Set(d, plan.bandA[0][i]);
            a[s].b1 = hn::Set(d, plan.bandA[1][i]);
            a[s].b2 = hn::Set(d, plan.bandA[2][i]);
            a[s].a1 = hn::Set(d, plan.bandA[3][i]);
            a[s].a2 = hn::Set(d, plan.bandA[4][i]);
            b[s].b0 = hn::Set(d, plan.bandB[0][i]);
            b[s].b1 = hn::Set(d, plan.bandB[1][i]);
            b[s].b2 = hn::Set(d, plan.bandB[2][i]);
            b[s].a1 = hn::Set(d, plan.bandB[3][i]);
            b[s].a2 = hn::Set(d, plan.bandB[4][i]);
        }
        cutoffA = plan.cutoffA[i];
        cutoffB = plan.cutoffB[i];
    }

    void process(float x, float y, float& left, float& right)
    {
        const SideFloats df;
        if constexpr (sides == 1)
        {
            // x goes to lane 0 and y to lane 1, so one filter step serves both sides.
            const auto out = Through(0, hn::InsertLane(hn::Set(df, x), 1, y));
            left = hn::GetLane(out);
            right = hn::ExtractLane(out, 1);
        }
        else
        {
            left = hn::GetLane(Through(0, hn::Set(df, x)));
            right = hn::GetLane(Through(1, hn::Set(df, y)));
        }
    }

    void finish()
    {
        for (size_t s = 0; s < sides; ++s)
        {
            Store(a[s], band.stateA, s);
            Store(b[s], band.stateB, s);
        }
    }

private:
    // Filter A, then B on A's output less its input.
    hn::Vec<SideFloats> Through(size_t side, hn::Vec<SideFloats> input)
    {
        const Sides d;
        // Near steps are handed, for each filter, a callback that sets a lane's exact coefficients
        // from the frame's cutoff and that filter's rate.
        if (!near)
            return b[side].Step(d, hn::Sub(a[side].Step(d, input), input));
        // The values, not the band: its filters' address must not escape.
        const auto exactA = [cutoff = cutoffA, rate = band.rateA](size_t, auto& lane)
        { Exact(cutoff, rate, lane); };
        const auto exactB = [cutoff = cutoffB, rate = band.rateB](size_t, auto& lane)
        { Exact(cutoff, rate, lane); };
        return b[side].NearStep(d, hn::Sub(a[side].NearStep(d, input, exactA), input), exactB);
    }

    template <class One>
    static void Exact(double cutoff, double rate, LowPass<One>& lane)
    {
        const One one;
        LowPass<One>::Coefficients(one, hn::Set(one, cutoff), hn::Set(one, 1.0), hn::Set(one, rate), lane.b0,
                                   lane.b1, lane.b2, lane.a1, lane.a2);
    }

    // The state rows hold the left side at index 0 and the right at 1, so a load at + side takes
    // both sides into a two-lane vector, or the one side into a single lane.
    static LowPass<Sides> Load(const double* c, const double (&state)[4][2], size_t side)
    {
        const Sides d;
        const auto lanes = [&](const double* values) { return hn::LoadU(d, values + side); };
        return {hn::Set(d, c[0]), hn::Set(d, c[1]), hn::Set(d, c[2]), hn::Set(d, c[3]), hn::Set(d, c[4]),
                lanes(state[0]),  lanes(state[1]),  lanes(state[2]),  lanes(state[3])};
    }

    static void Store(const LowPass<Sides>& f, double (&state)[4][2], size_t side)
    {
        const Sides d;
        hn::StoreU(f.x1, d, state[0] + side);
        hn::StoreU(f.x2, d, state[1] + side);
        hn::StoreU(f.y1, d, state[2] + side);
        hn::StoreU(f.y2, d, state[3] + side);
    }

    DelayBand& band;
    const EffectPlan& plan;
    const bool near;
    // What the exact coefficients of the frame are made from, should a step need them.
    double cutoffA;
    double cutoffB;
    LowPass<Sides> a[sides];
    LowPass<Sides> b[sides];
};

// A single voice's filter and spread, frame after frame, summed from 0 as the voices' loop does.
class TailStage
{
public:
    // Copies the tail's coefficients and its two past inputs and outputs into a single-lane
    // filter; finish() writes the state back.
    explicit TailStage(VoiceBank::Tail* of)
        : tail(*of)
        , filter{hn::Set(One(), of->b0), hn::Set(One(), of->b1), hn::Set(One(), of->b2),
                 hn::Set(One(), of->a1), hn::Set(One(), of->a2), hn::Set(One(), of->x1),
                 hn::Set(One(), of->x2), hn::Set(One(), of->y1), hn::Set(One(), of->y2)}
    {
    }

    void frame(int i, float& left, float& right)
    {
        // Past the tail's last frame the output is silence and the filter is not stepped, so its
        // state stays as it was at that frame.
        if (i > tail.lastFrame)
        {
            left = right = 0.0f;
            return;
        }
        const OneFloat df;
        const auto y = filter.Step(One(), hn::Set(df, tail.input[i]));
        hn::Vec<OneFloat> l, r;
        Spread(df, hn::Set(df, tail.wobble[i]), hn::Set(df, tail.rightWobble[i]), hn::Set(df, tail.depth), y,
               l, r);
        // Adding +0 turns a -0 result into +0, as a sum that starts from 0 would.
        left = 0.0f + hn::GetLane(l);
        right = 0.0f + hn::GetLane(r);
    }

    void finish()
    {
        tail.x1 = hn::GetLane(filter.x1);
        tail.x2 = hn::GetLane(filter.x2);
        tail.y1 = hn::GetLane(filter.y1);
        tail.y2 = hn::GetLane(filter.y2);
    }

private:
    VoiceBank::Tail& tail;
    LowPass<One> filter;
};

// Where there is no tail: the frames' input is already in left[] and right[].
struct NoTail
{
    explicit NoTail(VoiceBank::Tail*) {}
    void frame(int, float&, float&) {}
    void finish() {}
};

template <bool fromTail, class Line>
HWY_INLINE void Frames(EffectChain& chain, Line& delayLeft, Line& delayRight, float* HWY_RESTRICT left,
                       float* HWY_RESTRICT right, int first, int count, const EffectPlan& plan)
{
    // The band, both chorus sides and the voice stage work on copies of their state; the chain's
    // own state is stale until the finish() calls after the loop.
    Band band(chain.band, plan);
    ChorusLine::Planned chorusLeft(chain.chorusLeft, plan.leftReads);
    ChorusLine::Planned chorusRight(chain.chorusRight, plan.rightReads);
    std::conditional_t<fromTail, TailStage, NoTail> voice(plan.tail);
    for (int i = first; i < first + count; ++i)
    {
        float x;
        float y;
        if constexpr (fromTail)
            voice.frame(plan.tailFrame + i, x, y);
        else
        {
            x = left[i];
            y = right[i];
        }
        float bandLeft;
        float bandRight;
        band.setFrame(i);
        band.process(x, y, bandLeft, bandRight);
        // Feedback can change from frame to frame, and both lines share it.
        delayLeft.feedback = plan.feedback[i];
        delayRight.feedback = plan.feedback[i];
        const float delayedLeft = delayLeft.process(bandLeft);
        const float delayedRight = delayRight.process(bandRight);
        const float mix = plan.mix[i];
        const float mixedLeft = x + delayedLeft * mix;
        const float mixedRight = y + delayedRight * mix;
        // A negative heardParity means every frame is heard; otherwise only frames whose tail
        // index, tailFrame + i, has that parity. With heardParity 1 and tailFrame 0, frame 3 is
        // heard and uses plan entry 3 >> 1 = 1.
        if (plan.heardParity < 0 || ((plan.tailFrame + i) & 1) == plan.heardParity)
        {
            // The reads are planned for the heard frames only: every second one is frame i / 2.
            const int reads = plan.heardParity < 0 ? i : i >> 1;
            const float gain = plan.gain[i];
            left[i] = gain * chorusLeft.process(mixedLeft, reads);
            right[i] = chorusRight.process(mixedRight, reads) * gain;
        }
        else
        {
            // Unheard frames still write, so the chorus line holds every frame's input for later
            // reads.
            chorusLeft.write(mixedLeft);
            chorusRight.write(mixedRight);
        }
    }
    band.finish();
    voice.finish();
    // Hands the write position back, moves the read position on by count and counts this block's
    // +0 inputs.
    chorusLeft.finish(count);
    chorusRight.finish(count);
}

template <bool fromTail>
HWY_INLINE void FramesOnLines(EffectChain& chain, float* left, float* right, int first, int count,
                              const EffectPlan& plan)
{
    // The register-held Steady copies are used only when both lines are steady; otherwise the
    // lines' own process handles refill and fade-in.
    if (chain.delayLeft.isSteady() && chain.delayRight.isSteady())
    {
        DelayLine::Steady delayLeft(chain.delayLeft);
        DelayLine::Steady delayRight(chain.delayRight);
        Frames<fromTail>(chain, delayLeft, delayRight, left, right, first, count, plan);
        delayLeft.finish(count);
        delayRight.finish(count);
        chain.delayLeft.feedback = delayLeft.feedback;
        chain.delayRight.feedback = delayRight.feedback;
    }
    else
        Frames<fromTail>(chain, chain.delayLeft, chain.delayRight, left, right, first, count, plan);
}

void ProcessEffectFrames(EffectChain& chain, float* left, float* right, int first, int count,
                         const EffectPlan& plan)
{
    // With a tail, each frame's input is a single voice's filtered and spread sample; without, it
    // is read from left[] and right[].
    if (plan.tail != nullptr)
        FramesOnLines<true>(chain, left, right, first, count, plan);
    else
        FramesOnLines<false>(chain, left, right, first, count, plan);
}

} // namespace orvelund::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <algorithm>

namespace orvelund
{
HWY_EXPORT(BandCoefficients);
HWY_EXPORT(NearBandCoefficients);
HWY_EXPORT(ProcessEffectFrames);
} // namespace orvelund

void DelayBand::setRate(double rate)
{
    // rateB is the same rate rounded to float.
    rateA = rate;
    rateB = (float)rate;
    cutoffA = cutoffB = unset;
    for (auto& values : stateA)
        values[0] = values[1] = 0.0;
}

namespace
{
// The delay hears the band between the two corners, with inverted polarity.
double cutoffOfFilterA(float lowCorner)
{
    // The corner is squared in float before widening: 0.5 gives 0.25 * 20000 = 5000, kept within
    // 20 to 20000.
    const double cutoff = lowCorner * lowCorner * 20000.0f;
    return std::min(std::max(cutoff, 20.0), 20000.0);
}

double cutoffOfFilterB(float highCorner)
{
    const double cutoff = highCorner * highCorner * 20000.0f;
    // Kept within 60 to 15000: a corner of 0.9 gives 16200, held at 15000.
    return std::max(std::min(cutoff, 15000.0), 60.0);
}
} // namespace

void DelayBand::followCorners(RunInputs in, int count, EffectPlan& plan)
{
    // From repeatsFrom on, every frame's inputs are those of the one before.
    const int varying = std::min(count, std::max(1, in.repeatsFrom));
    bool moves = false;
    for (int i = 0; i < varying; ++i)
    {
        plan.cutoffA[i] = cutoffOfFilterA(in.effects[i].lowCorner);
        plan.cutoffB[i] = cutoffOfFilterB(in.effects[i].highCorner);
        moves = moves || plan.cutoffA[i] != plan.cutoffA[0] || plan.cutoffB[i] != plan.cutoffB[0];
    }
    plan.bandMoves = moves;
    if (!moves)
    {
        setCorners(in.effects[0].lowCorner, in.effects[0].highCorner);
        return;
    }
    // Frames past varying repeat the last computed cutoff up to maxFrames, so whole vectors and
    // entries up to count - 1 read valid values.
    std::fill(plan.cutoffA + varying, plan.cutoffA + EffectPlan::maxFrames, plan.cutoffA[varying - 1]);
    std::fill(plan.cutoffB + varying, plan.cutoffB + EffectPlan::maxFrames, plan.cutoffB[varying - 1]);
    HWY_DYNAMIC_DISPATCH(orvelund::NearBandCoefficients)(plan, count, rateA, rateB);
    // The last frame's, near ones.
    cutoffA = plan.cutoffA[count - 1];
    cutoffB = plan.cutoffB[count - 1];
    for (int k = 0; k < 5; ++k)
    {
        a[k] = plan.bandA[k][count - 1];
        b[k] = plan.bandB[k][count - 1];
    }
    near = true;
}

void DelayBand::setCorners(float lowCorner, float highCorner)
{
    const double newCutoffA = cutoffOfFilterA(lowCorner);
    const double newCutoffB = cutoffOfFilterB(highCorner);
    // The same cutoffs twice in a row: near coefficients from the call before are replaced by
    // exact ones, so a corner held still ends on exact coefficients after one more call.
    if (newCutoffA == cutoffA && newCutoffB == cutoffB)
    {
        if (near)
            HWY_DYNAMIC_DISPATCH(orvelund::BandCoefficients)(*this, true);
        near = false;
        return;
    }
    cutoffA = newCutoffA;
    cutoffB = newCutoffB;
    HWY_DYNAMIC_DISPATCH(orvelund::BandCoefficients)(*this, false);
    near = true;
}

bool DelayBand::atRest() const
{
    // True only when every state value of both filters on both sides is +0; a -0 or any other
    // value counts as not at rest.
    for (const auto* state : {&stateA, &stateB})
        for (const auto& values : *state)
            if (!isPositiveZero(values[0]) || !isPositiveZero(values[1]))
                return false;
    return true;
}

void processEffectFrames(EffectChain& chain, float* left, float* right, int first, int count,
                         const EffectPlan& plan)
{
    HWY_DYNAMIC_DISPATCH(orvelund::ProcessEffectFrames)(chain, left, right, first, count, plan);
}
#endif
