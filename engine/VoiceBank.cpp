// Compiled once for every vector unit Highway targets; the processor's best is chosen at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "VoiceBank.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "SineLanes-inl.h"
#include "VoiceStages-inl.h"

#include "AngleWrap.h"
#include "VoiceBank.h"

#include <algorithm>
#include <numbers>
#include <utility>

HWY_BEFORE_NAMESPACE();
namespace orvelund::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double tableIndexPerRadian = 10185.916357881302; // 64000 / 2pi
constexpr auto period = (double)twoPiFloat;
// Below this, angle - k * period is exact in double for every whole k.
constexpr float exactWrapLimit = 16777216.0f;
constexpr size_t maxLanes = 16;

using Whole = hn::ScalableTag<double>;
using WholeFloats = hn::Rebind<float, Whole>;

// wrapTwoPi on every lane. The quotient from a multiplication can be one off; the remainder,
// computed exactly, is then brought into [0, period) by one correction, so the result is the same.
template <class DF>
HWY_INLINE hn::Vec<DF> WrapAngles(DF df, hn::Vec<DF> angle)
{
    const hn::Rebind<double, DF> d;
    if (!hn::AllTrue(df, hn::And(hn::Ge(angle, hn::Zero(df)), hn::Lt(angle, hn::Set(df, exactWrapLimit)))))
    {
        HWY_ALIGN float values[maxLanes];
        hn::Store(angle, df, values);
        for (size_t i = 0; i < hn::Lanes(df); ++i)
            values[i] = wrapTwoPi(values[i]);
        return hn::Load(df, values);
    }
    const auto p = hn::Set(d, period);
    const auto a = hn::PromoteTo(d, angle);
    const auto k = hn::Floor(hn::Mul(a, hn::Set(d, 1.0 / period)));
    auto r = hn::Sub(a, hn::Mul(k, p));
    r = hn::IfThenElse(hn::Lt(r, hn::Zero(d)), hn::Add(r, p), r);
    r = hn::IfThenElse(hn::Ge(r, p), hn::Sub(r, p), r);
    return hn::DemoteTo(df, r);
}

// The sine table's entry for an angle in [0, 2pi).
template <class DF>
HWY_INLINE hn::Vec<DF> SineAt(DF df, const float* table, hn::Vec<DF> angle)
{
    const hn::Rebind<double, DF> d;
    const auto index = hn::DemoteTo(df, hn::Mul(hn::PromoteTo(d, angle), hn::Set(d, tableIndexPerRadian)));
    const auto entry = hn::ConvertTo(hn::RebindToSigned<DF>(), index);
    // One lane is a plain load: a gather of one lane costs as much as of many.
    if constexpr (hn::MaxLanes(DF()) == 1)
        return hn::Set(df, table[hn::GetLane(entry)]);
    else
        return hn::GatherIndex(df, table, entry);
}

// A phase brought below 1 by subtracting 1 as often as needed, in one step: each subtraction of 1
// from a phase of 1 or more is exact, so taking the whole part off at once gives the same phase.
// Without a branch on the lanes, which would mostly be mispredicted.
template <class D>
HWY_INLINE hn::Vec<D> WrapBelowOne(D d, hn::Vec<D> phase)
{
    return hn::IfThenElse(hn::Ge(phase, hn::Set(d, 1.0)), hn::Sub(phase, hn::Floor(phase)), phase);
}

// A phase brought to 0 or above by adding 1 as often as needed, in one step: each addition of 1
// to a phase below -1 is exact, and the last one, into [0, 1), rounds the same sum that adding
// the whole count at once does.
template <class D>
HWY_INLINE hn::Vec<D> WrapAboveZero(D d, hn::Vec<D> phase)
{
    return hn::IfThenElse(hn::Lt(phase, hn::Zero(d)), hn::Add(phase, hn::Ceil(hn::Neg(phase))), phase);
}

// An oscillator at a phase in [0, 1), in two halves around its sine: the angle of a sine squeezed
// into the first `width` of the period (holding just below a full cycle after it) ...
HWY_INLINE hn::Vec<WholeFloats> OscillatorAngle(hn::Vec<Whole> phase, float width)
{
    const Whole d;
    // Dividing by 1 changes nothing.
    auto q = width == 1.0f ? phase : hn::Div(phase, hn::Set(d, (double)width));
    q = hn::Min(q, hn::Set(d, 0.9999));
    return hn::DemoteTo(WholeFloats(), hn::Mul(hn::Set(d, twoPi), q));
}

// ... and the blend of that sine towards its square by `morph`.
HWY_INLINE hn::Vec<WholeFloats> ShapeSine(hn::Vec<WholeFloats> s, float morph)
{
    const WholeFloats df;
    // (square - s) * 0 + s is s itself.
    if (morph == 0.0f)
        return s;
    const auto square = hn::IfThenElse(hn::Gt(s, hn::Zero(df)), hn::Set(df, 1.0f), hn::Set(df, -1.0f));
    return hn::Add(hn::Mul(hn::Sub(square, s), hn::Set(df, morph)), s);
}

// One envelope of a vector of lanes, one frame on: the level it gives. In a segment the level
// moves by the segment's step; at the segment's end the next segment takes the same frame.
template <class D>
HWY_INLINE hn::Vec<D> StepEnvelopes(D d, VoiceBank::EnvelopeLanes& e, size_t o)
{
    const hn::Rebind<float, D> df;
    const auto one = hn::Set(d, 1.0);
    const auto state = hn::Load(d, e.state + o);
    const auto n = hn::Add(hn::Load(d, e.counter + o), one);
    const auto inState = [&](AdsrEnvelope::State s) { return hn::Eq(state, hn::Set(d, (double)s)); };

    const auto inAttack = inState(AdsrEnvelope::State::attack);
    const auto attacking = hn::And(inAttack, hn::Lt(n, hn::Load(d, e.attackFrames + o)));
    const auto attackEnds = hn::AndNot(attacking, inAttack);
    const auto inDecay = hn::Or(inState(AdsrEnvelope::State::decay), attackEnds);
    const auto decayCount = hn::IfThenElse(attackEnds, one, n);
    const auto decaying = hn::And(inDecay, hn::Lt(decayCount, hn::Load(d, e.decayFrames + o)));
    const auto decayEnds = hn::AndNot(decaying, inDecay);
    const auto inSustain = hn::Or(inState(AdsrEnvelope::State::sustain), decayEnds);
    const auto sustainEnds =
        hn::And(inSustain, hn::Le(hn::PromoteTo(d, hn::Load(df, e.sustainLevel + o)), hn::Zero(d)));
    const auto inRelease = inState(AdsrEnvelope::State::release);
    const auto releaseEnds = hn::And(inRelease, hn::Le(hn::Load(d, e.releaseFrames + o), n));
    const auto releasing = hn::AndNot(releaseEnds, inRelease);

    auto step = hn::IfThenElseZero(attacking, hn::Load(d, e.attackStep + o));
    step = hn::IfThenElse(decaying, hn::Load(d, e.decayStep + o), step);
    step = hn::IfThenElse(releasing, hn::Load(d, e.releaseStep + o), step);
    const auto moving = hn::Or(hn::Or(attacking, decaying), releasing);
    // The levels are floats: widened, their sum with the step rounded back.
    const auto before = hn::PromoteTo(d, hn::Load(df, e.level + o));
    auto level = hn::IfThenElse(moving, hn::PromoteTo(d, hn::DemoteTo(df, hn::Add(before, step))), before);
    level = hn::IfThenElseZero(hn::Not(releaseEnds), level);
    hn::Store(hn::DemoteTo(df, level), df, e.level + o);

    const auto ends = hn::Or(sustainEnds, releaseEnds);
    const auto sustaining = hn::AndNot(decaying, inSustain);
    auto counter = hn::IfThenElse(decaying, decayCount, n);
    counter = hn::IfThenElse(sustaining, hn::IfThenElse(decayEnds, one, n), counter);
    hn::Store(hn::IfThenElseZero(hn::Not(ends), counter), d, e.counter + o);
    auto next = hn::IfThenElse(decaying, hn::Set(d, (double)AdsrEnvelope::State::decay), state);
    next = hn::IfThenElse(sustaining, hn::Set(d, (double)AdsrEnvelope::State::sustain), next);
    hn::Store(hn::IfThenElseZero(hn::Not(ends), next), d, e.state + o);
    return hn::IfThenElseZero(hn::Not(ends), level);
}

// How a run's envelopes move: every lane through its own segments, or (no segment of any lane
// ending within the run) each by its segment's step, or not at all (every step 0).
enum class Envelopes
{
    masked,
    stepping,
    steady,
};

// One envelope of a vector of lanes, one frame on, within its segment.
template <class D>
HWY_INLINE hn::Vec<D> StepWithinSegments(D d, VoiceBank::EnvelopeLanes& e, size_t o)
{
    const hn::Rebind<float, D> df;
    const auto level =
        hn::DemoteTo(df, hn::Add(hn::PromoteTo(d, hn::Load(df, e.level + o)), hn::Load(d, e.runStep + o)));
    hn::Store(level, df, e.level + o);
    return hn::PromoteTo(d, level);
}

template <class D>
HWY_INLINE hn::Vec<D> LevelOf(D d, Envelopes mode, VoiceBank::EnvelopeLanes& e, size_t o)
{
    if (mode == Envelopes::masked)
        return StepEnvelopes(d, e, o);
    if (mode == Envelopes::stepping)
        return StepWithinSegments(d, e, o);
    return hn::PromoteTo(d, hn::Load(hn::Rebind<float, D>(), e.level + o));
}

// The sine table's entry for a wobble angle: the angle wrapped by the whole periods taken off last
// time, which holds for many frames as the angle grows slowly, or else wrapped in full (and the
// periods noted).
template <class D>
HWY_INLINE hn::Vec<hn::Rebind<float, D>> WobbleAt(D d, const float* table, hn::Vec<D> phase,
                                                  hn::Vec<D>& periods)
{
    const hn::Rebind<float, D> df;
    const auto p = hn::Set(d, period);
    const auto angle = hn::DemoteTo(df, phase);
    const auto a = hn::PromoteTo(d, angle);
    const auto remainder = hn::Sub(a, hn::Mul(periods, p));
    if (HWY_LIKELY(hn::AllTrue(d, hn::And(hn::Ge(remainder, hn::Zero(d)), hn::Lt(remainder, p)))))
        return SineAt(df, table, hn::DemoteTo(df, remainder));
    const auto wrapped = WrapAngles(df, angle);
    periods = hn::Round(hn::Div(hn::Sub(a, hn::PromoteTo(d, wrapped)), p));
    return SineAt(df, table, wrapped);
}

// The voices' steps that wait for the frame before, for vectors of D's width: the full width for
// many voices, a narrower one for a few, where full vectors would mostly compute padding.
template <class D>
struct Kernel
{
    using DF = hn::Rebind<float, D>;
    using VD = hn::Vec<D>;

    // The frames from `first` to `end`, whose inputs are alike: clocks, envelopes, pitch and both
    // phases, one vector of lanes after the other with its state held from frame to frame; what
    // the later passes need of each frame goes to its place in the run. Voices that finish on a
    // frame get it noted.
    static HWY_INLINE void Advance(VoiceBank::Lanes& s, VoiceBank::Run& r, const VoiceFrameInputs& in,
                                   size_t lanes, int first, int end, Envelopes envelopes, int* finishedAt)
    {
        const D d;
        const DF df;
        const auto wobbleStep = hn::Set(d, in.wobbleSpeed * s.inverseRate);
        const auto vibratoStep = hn::Set(d, 16.0 * s.inverseRate);
        const auto ratio = hn::Set(d, in.modulatorRatio);
        const auto rate = hn::Set(d, s.rate);
        const bool sameRatio = in.modulatorRatio == s.lastRatio;
        s.lastRatio = in.modulatorRatio;
        for (int i = first; i < end; ++i)
            r.pitchMoved[i] = false;

        for (size_t o = 0; o < lanes; o += hn::Lanes(d))
        {
            auto wobblePhase = hn::Load(d, s.wobblePhase + o);
            auto vibratoPhase = hn::Load(d, s.vibratoPhase + o);
            auto modulatorPhase = hn::Load(d, s.modulatorPhase + o);
            auto carrierPhase = hn::Load(d, s.carrierPhase + o);
            auto lastPitch = hn::Load(d, s.lastPitch + o);
            auto modulatorIncrement = hn::Load(d, s.modulatorIncrement + o);
            auto carrierIncrement = hn::Load(d, s.carrierIncrement + o);
            auto ampLevel = hn::PromoteTo(d, hn::Load(df, s.amp.level + o));
            auto modLevel = hn::PromoteTo(d, hn::Load(df, s.mod.level + o));
            const auto ampStep = hn::Load(d, s.amp.runStep + o);
            const auto modStep = hn::Load(d, s.mod.runStep + o);
            const auto frequency = hn::Load(df, s.frequency + o);
            // Bend of up to two semitones; vibrato of 5 % of the unbent note frequency.
            const auto bent = hn::PromoteTo(d, hn::Mul(hn::Set(df, in.bendFactor), frequency));
            const auto shiftScale =
                hn::Mul(hn::Set(df, in.modFeedback), hn::Load(df, s.feedbackVelocityFactor + o));
            const auto volume = hn::Load(df, s.volumeVelocityFactor + o);
            bool ratioHolds = sameRatio;

            for (int i = first; i < end; ++i)
            {
                const size_t at = (size_t)i * lanes + o;
                // Looked up in a pass of their own, which waits for nothing.
                wobblePhase = hn::Add(wobblePhase, wobbleStep);
                hn::Store(wobblePhase, d, r.wobblePhase + at);
                vibratoPhase = hn::Add(vibratoPhase, vibratoStep);

                if (envelopes == Envelopes::masked)
                {
                    modLevel = StepEnvelopes(d, s.mod, o);
                    ampLevel = StepEnvelopes(d, s.amp, o);
                }
                else if (envelopes == Envelopes::stepping)
                {
                    modLevel = hn::PromoteTo(d, hn::DemoteTo(df, hn::Add(modLevel, modStep)));
                    ampLevel = hn::PromoteTo(d, hn::DemoteTo(df, hn::Add(ampLevel, ampStep)));
                }
                hn::Store(hn::DemoteTo(df, modLevel), df, r.modLevel + at);
                hn::Store(hn::DemoteTo(df, ampLevel), df, r.ampLevel + at);
                // A voice ends on the frame its amplitude reaches 0 or its envelope goes idle.
                auto ends = hn::Eq(ampLevel, hn::Zero(d));
                if (envelopes == Envelopes::masked)
                    ends = hn::Or(ends, hn::Eq(hn::Load(d, s.amp.state + o), hn::Zero(d)));
                if (HWY_UNLIKELY(!hn::AllFalse(d, ends)))
                    NoteEnds(d, ends, o, i, finishedAt);

                auto f = bent;
                if (in.wheel != 0.0)
                {
                    const auto swing =
                        hn::Mul(hn::PromoteTo(d, hn::Mul(frequency, hn::Load(df, r.vibrato + at))),
                                hn::Set(d, in.wheel));
                    f = hn::Add(f, hn::Mul(swing, hn::Set(d, 0.05)));
                }
                hn::Store(f, d, r.pitch + at);

                // The phase increments are those of the last frame as long as the pitch and ratio are.
                if (!(ratioHolds && hn::AllTrue(d, hn::Eq(f, lastPitch))))
                {
                    r.pitchMoved[i] = true;
                    modulatorIncrement = hn::Div(hn::Mul(ratio, f), rate);
                    carrierIncrement = hn::Div(f, rate);
                    lastPitch = f;
                    ratioHolds = true;
                }
                modulatorPhase = WrapBelowOne(d, hn::Add(modulatorPhase, modulatorIncrement));
                hn::Store(modulatorPhase, d, r.modulatorPhase + at);
                carrierPhase = WrapBelowOne(d, hn::Add(carrierPhase, carrierIncrement));
                hn::Store(carrierPhase, d, r.carrierPhase + at);
                hn::Store(shiftScale, df, r.shiftScale + at);
                hn::Store(volume, df, r.volume + at);
            }

            hn::Store(wobblePhase, d, s.wobblePhase + o);
            hn::Store(vibratoPhase, d, s.vibratoPhase + o);
            hn::Store(modulatorPhase, d, s.modulatorPhase + o);
            hn::Store(carrierPhase, d, s.carrierPhase + o);
            hn::Store(lastPitch, d, s.lastPitch + o);
            hn::Store(modulatorIncrement, d, s.modulatorIncrement + o);
            hn::Store(carrierIncrement, d, s.carrierIncrement + o);
            if (envelopes == Envelopes::stepping)
            {
                hn::Store(hn::DemoteTo(df, ampLevel), df, s.amp.level + o);
                hn::Store(hn::DemoteTo(df, modLevel), df, s.mod.level + o);
            }
        }
    }

    static HWY_NOINLINE void NoteEnds(D d, hn::Mask<D> ends, size_t o, int frame, int* finishedAt)
    {
        HWY_ALIGN double ended[maxLanes];
        hn::Store(hn::IfThenElseZero(ends, hn::Set(d, 1.0)), d, ended);
        for (size_t v = 0; v < hn::Lanes(d); ++v)
            if (ended[v] != 0.0 && finishedAt[o + v] < 0)
                finishedAt[o + v] = frame;
    }

    // The filters' cutoff and damping for the pitch f and a frame's controls, and their
    // coefficients for the lanes where either changed.
    static HWY_INLINE void FollowPitch(VoiceBank::Lanes& s, size_t o, VD f, const VoiceFrameInputs& in)
    {
        const D d;
        const DF df;
        const double position = in.cutoffPosition;
        const auto velocityFactor = hn::Load(df, s.filterVelocityFactor + o);
        const auto tracking =
            hn::Add(hn::Mul(hn::Sub(hn::Set(d, 20000.0), f), hn::Set(d, position * position)), f);
        auto cutoff = hn::DemoteTo(df, hn::Mul(hn::PromoteTo(d, velocityFactor), tracking));
        cutoff = hn::Max(hn::Min(cutoff, hn::Set(df, 15000.0f)), hn::Set(df, 60.0f));
        const auto wideCutoff = hn::PromoteTo(d, cutoff);
        auto damping = hn::PromoteTo(d, hn::Mul(hn::Set(df, 3.0f - in.resonance), velocityFactor));
        damping = hn::IfThenElse(hn::Lt(damping, hn::Set(d, 0.04)), hn::Set(d, (double)0.04f), damping);

        // Not "Ne": that comparison is ordered, and a NaN (no coefficients yet) must count as changed.
        const auto changed = hn::Not(hn::And(hn::Eq(wideCutoff, hn::Load(d, s.lastCutoff + o)),
                                             hn::Eq(damping, hn::Load(d, s.lastDamping + o))));
        if (hn::AllFalse(d, changed))
            return;
        hn::Store(wideCutoff, d, s.lastCutoff + o);
        hn::Store(damping, d, s.lastDamping + o);
        VD b0, b1, b2, a1, a2;
        LowPass<D>::NearCoefficients(d, wideCutoff, damping, hn::Set(d, s.filterRate),
                                     hn::Set(d, std::numbers::pi / s.filterRate), b0, b1, b2, a1, a2);
        KeepCoefficients(s, o, changed, b0, b1, b2, a1, a2);
        hn::Store(hn::IfThenElse(changed, hn::Set(d, 1.0), hn::Load(d, s.nearCoefficients + o)), d,
                  s.nearCoefficients + o);
        s.anyNearCoefficients = true;
    }

    static HWY_INLINE void KeepCoefficients(VoiceBank::Lanes& s, size_t o, hn::Mask<D> where, VD b0, VD b1,
                                            VD b2, VD a1, VD a2)
    {
        const D d;
        const auto keep = [&](double* field, VD value)
        { hn::Store(hn::IfThenElse(where, value, hn::Load(d, field + o)), d, field + o); };
        keep(s.b0, b0);
        keep(s.b1, b1);
        keep(s.b2, b2);
        keep(s.a1, a1);
        keep(s.a2, a2);
    }

    // Lane v's exact coefficients, for a filter of one lane.
    template <class One>
    static HWY_INLINE void ExactCoefficients(const VoiceBank::Lanes& s, size_t v, LowPass<One>& f)
    {
        const One one;
        LowPass<One>::Coefficients(one, hn::Set(one, s.lastCutoff[v]), hn::Set(one, s.lastDamping[v]),
                                   hn::Set(one, s.filterRate), f.b0, f.b1, f.b2, f.a1, f.a2);
    }

    // The exact coefficients where near ones stand: a filter that holds still is stepped unchecked.
    static HWY_NOINLINE void MakeCoefficientsExact(VoiceBank::Lanes& s, size_t lanes)
    {
        const D d;
        for (size_t o = 0; o < lanes; o += hn::Lanes(d))
        {
            const auto near = hn::Eq(hn::Load(d, s.nearCoefficients + o), hn::Set(d, 1.0));
            if (hn::AllFalse(d, near))
                continue;
            VD b0, b1, b2, a1, a2;
            LowPass<D>::Coefficients(d, hn::Load(d, s.lastCutoff + o), hn::Load(d, s.lastDamping + o),
                                     hn::Set(d, s.filterRate), b0, b1, b2, a1, a2);
            KeepCoefficients(s, o, near, b0, b1, b2, a1, a2);
            hn::Store(hn::Zero(d), d, s.nearCoefficients + o);
        }
        s.anyNearCoefficients = false;
    }

    static HWY_INLINE void LoadCoefficients(const VoiceBank::Lanes& s, size_t o, LowPass<D>& f)
    {
        const D d;
        f.b0 = hn::Load(d, s.b0 + o);
        f.b1 = hn::Load(d, s.b1 + o);
        f.b2 = hn::Load(d, s.b2 + o);
        f.a1 = hn::Load(d, s.a1 + o);
        f.a2 = hn::Load(d, s.a2 + o);
    }

    static HWY_INLINE LowPass<D> LoadFilters(const VoiceBank::Lanes& s, size_t o)
    {
        const D d;
        LowPass<D> f;
        LoadCoefficients(s, o, f);
        f.x1 = hn::Load(d, s.x1 + o);
        f.x2 = hn::Load(d, s.x2 + o);
        f.y1 = hn::Load(d, s.y1 + o);
        f.y2 = hn::Load(d, s.y2 + o);
        return f;
    }

    static HWY_INLINE void StoreFilterState(VoiceBank::Lanes& s, size_t o, const LowPass<D>& f)
    {
        const D d;
        hn::Store(f.x1, d, s.x1 + o);
        hn::Store(f.x2, d, s.x2 + o);
        hn::Store(f.y1, d, s.y1 + o);
        hn::Store(f.y2, d, s.y2 + o);
    }

    // Brings the filter coefficients up to date for frame i: near ones where a pitch or a control
    // moved since the frame before, exact ones once they hold still. Answers whether any changed.
    static HWY_INLINE bool UpdateFilters(VoiceBank::Lanes& s, VoiceBank::Run& r, const VoiceFrameInputs& in,
                                         size_t lanes, int i)
    {
        const bool current = s.filtersCurrent && !r.pitchMoved[i] &&
                             in.cutoffPosition == s.lastCutoffPosition && in.resonance == s.lastResonance;
        s.filtersCurrent = true;
        s.lastCutoffPosition = in.cutoffPosition;
        s.lastResonance = in.resonance;
        if (!current)
            for (size_t o = 0; o < lanes; o += hn::Lanes(D()))
                FollowPitch(s, o, hn::Load(D(), r.pitch + (size_t)i * lanes + o), in);
        else if (s.anyNearCoefficients)
            MakeCoefficientsExact(s, lanes);
        else
            return false;
        return true;
    }

    // The filters over the run, frame after frame, for a run of `vectors` vectors of lanes: every
    // vector's filter is held from frame to frame in registers (with a count known when compiled),
    // their recurrences side by side.
    template <size_t vectors>
    static HWY_NOINLINE void FiltersOf(VoiceBank::Lanes& s, VoiceBank::Run& r, RunInputs in, int frames)
    {
        const D d;
        const DF df;
        const size_t step = hn::Lanes(d);
        const size_t lanes = vectors * step;
        LowPass<D> f[vectors];
        for (size_t k = 0; k < vectors; ++k)
            f[k] = LoadFilters(s, k * step);
        for (int i = 0; i < frames; ++i)
        {
            const auto& inputs = in.voice(i);
            if (UpdateFilters(s, r, inputs, lanes, i))
                for (size_t k = 0; k < vectors; ++k)
                    LoadCoefficients(s, k * step, f[k]);
            const auto depth = hn::Set(df, inputs.wobbleDepth);
            const bool near = s.anyNearCoefficients;
#pragma GCC unroll 16
            for (size_t k = 0; k < vectors; ++k)
            {
                const size_t at = (size_t)i * lanes + k * step;
                const auto x = hn::Load(df, r.input + at);
                const auto y = near ? f[k].NearStep(d, x,
                                                    [&s, o = k * step](size_t lane, auto& exact)
                                                    { ExactCoefficients(s, o + lane, exact); })
                                    : f[k].Step(d, x);
                hn::Vec<DF> left, right;
                Spread(df, hn::Load(df, r.wobble + at), hn::Load(df, r.rightWobble + at), depth, y, left,
                       right);
                hn::Store(left, df, r.left + at);
                hn::Store(right, df, r.right + at);
            }
        }
        for (size_t k = 0; k < vectors; ++k)
            StoreFilterState(s, k * step, f[k]);
    }

    static void Filters(VoiceBank::Lanes& s, VoiceBank::Run& r, RunInputs in, int frames, size_t lanes)
    {
        const size_t vectors = lanes / hn::Lanes(D());
        [&]<size_t... n>(std::index_sequence<n...>)
        {
            (void)((vectors == n + 1 && (FiltersOf<n + 1>(s, r, in, frames), true)) || ...);
        }
        (std::make_index_sequence<maxVectors>{});
    }

    static constexpr size_t maxVectors = (VoiceBank::capacity + hn::MaxLanes(D()) - 1) / hn::MaxLanes(D());
};

// The passes over the whole run that do not wait for the frame before, in the widest vectors,
// for the frames from `first` to `end` whose inputs are alike. Vectors may run past the end into
// the next frames, whose own pass comes later and writes them again.
void ModulatorAngles(VoiceBank::Run& r, const VoiceFrameInputs& in, size_t first, size_t end)
{
    const Whole d;
    const WholeFloats df;
    const auto one = hn::Set(df, 1.0f);
    const auto depth = hn::Set(df, in.wobbleDepth);
    for (size_t i = first; i < end; i += hn::Lanes(d))
    {
        hn::StoreU(
            hn::Mul(hn::Add(hn::Mul(hn::LoadU(df, r.wobble + i), depth), one), hn::LoadU(df, r.modLevel + i)),
            df, r.modScale + i);
        hn::StoreU(OscillatorAngle(hn::LoadU(d, r.modulatorPhase + i), in.modulatorWidth), df, r.angle + i);
    }
}

// One value a frame, handed to every lane of its frame (the stores may run into the next frames,
// which are written after them, and past the last into the run's padding).
void ToEveryLane(const float* values, float* lanesOut, size_t frames, size_t lanes)
{
    if (lanes == 1)
    {
        std::copy(values, values + frames, lanesOut);
        return;
    }
    const hn::ScalableTag<float> df;
    for (size_t i = 0; i < frames; ++i)
        for (size_t o = 0; o < lanes; o += hn::Lanes(df))
            hn::StoreU(hn::Set(df, values[i]), df, lanesOut + i * lanes + o);
}

// The vibrato's sine for every lane and frame of the run, where the wheel is off rest on any of
// its frames: the phases move by the same step on every lane, frame after frame, as the frames'
// clocks move them. Lanes alike in phase (voices struck together) stay alike, and one lookup a
// frame, across the frames, serves them all.
template <class D>
void Vibratos(const VoiceBank::Lanes& s, VoiceBank::Run& r, RunInputs in, size_t frames, size_t lanes)
{
    bool wheel = false;
    for (size_t i = 0; i < frames && !wheel; ++i)
        wheel = in.voice((int)i).wheel != 0.0;
    if (!wheel)
        return;
    const double step = 16.0 * s.inverseRate;
    const auto scale = [&](size_t i) { return 2.0 * (in.voice((int)i).wobbleSpeed * s.inverseRate) + 2.0; };
    bool alike = true;
    for (size_t v = 1; v < lanes; ++v)
        alike = alike && s.vibratoPhase[v] == s.vibratoPhase[0];
    if (alike)
    {
        HWY_ALIGN float angles[VoiceBank::maxSpan + maxLanes] = {};
        HWY_ALIGN float sines[VoiceBank::maxSpan + maxLanes];
        double phase = s.vibratoPhase[0];
        for (size_t i = 0; i < frames; ++i)
        {
            phase += step;
            angles[i] = (float)(scale(i) * phase);
        }
        const WholeFloats df;
        for (size_t i = 0; i < frames; i += hn::Lanes(df))
            hn::Store(SineAt(df, s.sineTable, WrapAngles(df, hn::Load(df, angles + i))), df, sines + i);
        ToEveryLane(sines, r.vibrato, frames, lanes);
        return;
    }
    const D d;
    const hn::Rebind<float, D> df;
    for (size_t o = 0; o < lanes; o += hn::Lanes(d))
    {
        auto phase = hn::Load(d, s.vibratoPhase + o);
        for (size_t i = 0; i < frames; ++i)
        {
            phase = hn::Add(phase, hn::Set(d, step));
            const auto angle = hn::DemoteTo(df, hn::Mul(hn::Set(d, scale(i)), phase));
            hn::Store(SineAt(df, s.sineTable, WrapAngles(df, angle)), df, r.vibrato + i * lanes + o);
        }
    }
}

// The wobble of `count` frames of one phase, both sides, in vectors across the frames: the periods
// taken off hold from one vector of frames to the next.
void WobblesAcrossFrames(const float* table, const double* phases, size_t count, double& periodsTaken,
                         double& rightPeriodsTaken, float* wobble, float* rightWobble)
{
    const Whole d;
    const WholeFloats df;
    auto periods = hn::Set(d, periodsTaken);
    auto rightPeriods = hn::Set(d, rightPeriodsTaken);
    for (size_t i = 0; i < count; i += hn::Lanes(d))
    {
        const auto phase = hn::Load(d, phases + i);
        hn::Store(WobbleAt(d, table, phase, periods), df, wobble + i);
        hn::Store(WobbleAt(d, table, hn::Add(phase, hn::Set(d, std::numbers::pi)), rightPeriods), df,
                  rightWobble + i);
        periods = hn::Set(d, hn::GetLane(periods));
        rightPeriods = hn::Set(d, hn::GetLane(rightPeriods));
    }
    periodsTaken = hn::GetLane(periods);
    rightPeriodsTaken = hn::GetLane(rightPeriods);
}

// The wobble of every lane and frame of the run, both sides. Lanes alike in phase and periods on
// the first frame stay alike (every phase moves by the same step), as voices struck together do:
// one lookup a frame then serves them all, across the frames.
template <class D>
void Wobbles(VoiceBank::Lanes& s, VoiceBank::Run& r, size_t frames, size_t lanes)
{
    if (frames == 0)
        return;
    bool alike = true;
    for (size_t v = 1; v < lanes; ++v)
        alike = alike && r.wobblePhase[v] == r.wobblePhase[0] && s.wobblePeriods[v] == s.wobblePeriods[0] &&
                s.rightWobblePeriods[v] == s.rightWobblePeriods[0];
    if (alike)
    {
        HWY_ALIGN float wobble[VoiceBank::maxSpan + maxLanes];
        HWY_ALIGN float rightWobble[VoiceBank::maxSpan + maxLanes];
        // Lane 0's phases moved to the front, frame after frame (each is read before it is
        // overwritten), in whole vectors: the frames past the run repeat its last.
        for (size_t i = 0; i < frames; ++i)
            r.wobblePhase[i] = r.wobblePhase[i * lanes];
        std::fill(r.wobblePhase + frames, r.wobblePhase + frames + maxLanes, r.wobblePhase[frames - 1]);
        WobblesAcrossFrames(s.sineTable, r.wobblePhase, frames, s.wobblePeriods[0], s.rightWobblePeriods[0],
                            wobble, rightWobble);
        for (size_t v = 1; v < lanes; ++v)
        {
            s.wobblePeriods[v] = s.wobblePeriods[0];
            s.rightWobblePeriods[v] = s.rightWobblePeriods[0];
        }
        ToEveryLane(wobble, r.wobble, frames, lanes);
        ToEveryLane(rightWobble, r.rightWobble, frames, lanes);
        return;
    }
    const D d;
    const hn::Rebind<float, D> df;
    for (size_t o = 0; o < lanes; o += hn::Lanes(d))
    {
        auto periods = hn::Load(d, s.wobblePeriods + o);
        auto rightPeriods = hn::Load(d, s.rightWobblePeriods + o);
        for (size_t at = o; at < frames * lanes; at += lanes)
        {
            const auto phase = hn::Load(d, r.wobblePhase + at);
            hn::Store(WobbleAt(d, s.sineTable, phase, periods), df, r.wobble + at);
            hn::Store(WobbleAt(d, s.sineTable, hn::Add(phase, hn::Set(d, std::numbers::pi)), rightPeriods),
                      df, r.rightWobble + at);
        }
        hn::Store(periods, d, s.wobblePeriods + o);
        hn::Store(rightPeriods, d, s.rightWobblePeriods + o);
    }
}

// The modulator's phase shift of the carrier (in carrier cycles, for this frame only) and the
// carrier's angle.
void CarrierAngles(VoiceBank::Run& r, const VoiceFrameInputs& in, size_t first, size_t end)
{
    const Whole d;
    const WholeFloats df;
    for (size_t i = first; i < end; i += hn::Lanes(d))
    {
        const auto modOut = ShapeSine(hn::LoadU(df, r.sine + i), in.modulatorMorph);
        const auto shift =
            hn::Mul(hn::LoadU(df, r.shiftScale + i), hn::Mul(hn::LoadU(df, r.modScale + i), modOut));
        const auto phase = WrapBelowOne(
            d, WrapAboveZero(d, hn::Add(hn::PromoteTo(d, shift), hn::LoadU(d, r.carrierPhase + i))));
        hn::StoreU(OscillatorAngle(phase, in.carrierWidth), df, r.angle + i);
    }
}

// The carrier, shaped by the amplitude envelope and velocity: the filters' input.
void FilterInputs(VoiceBank::Run& r, const VoiceFrameInputs& in, size_t first, size_t end)
{
    const WholeFloats df;
    for (size_t i = first; i < end; i += hn::Lanes(df))
    {
        const auto carrierOut = ShapeSine(hn::LoadU(df, r.sine + i), in.carrierMorph);
        hn::StoreU(hn::Mul(hn::Mul(carrierOut, hn::LoadU(df, r.ampLevel + i)), hn::LoadU(df, r.volume + i)),
                   df, r.input + i);
    }
}

// pass(inputs, first, end) for each stretch of frames [first, end) with alike inputs.
template <class Pass>
HWY_INLINE void OverFrameStretches(RunInputs in, int frames, Pass&& pass)
{
    for (int i = 0; i < frames;)
    {
        int end = i + 1;
        while (end < frames && end < in.repeatsFrom && in.voices[end] == in.voices[i])
            ++end;
        if (end >= in.repeatsFrom)
            end = frames;
        pass(in.voice(i), i, end);
        i = end;
    }
}

// The same with the stretches' first and end elements of the run's arrays.
template <class Pass>
HWY_INLINE void OverStretches(RunInputs in, int frames, size_t lanes, Pass&& pass)
{
    OverFrameStretches(in, frames,
                       [&](const VoiceFrameInputs& inputs, int first, int end)
                       { pass(inputs, (size_t)first * lanes, (size_t)end * lanes); });
}

// Whether any lane's envelope ends a segment within the next `frames` frames; each envelope's
// step within its segment. (An idle amplitude ends its voice at once.)
inline Envelopes PlanEnvelopes(VoiceBank::Lanes& s, int count, int frames)
{
    using State = AdsrEnvelope::State;
    bool steady = true;
    for (auto* e : {&s.amp, &s.mod})
        for (int v = 0; v < count; ++v)
        {
            double left = 0.0;
            double step = 0.0;
            switch ((State)(int32_t)e->state[v])
            {
            case State::attack:
                left = e->attackFrames[v] - 1.0 - e->counter[v];
                step = e->attackStep[v];
                break;
            case State::decay:
                left = e->decayFrames[v] - 1.0 - e->counter[v];
                step = e->decayStep[v];
                break;
            case State::release:
                left = e->releaseFrames[v] - 1.0 - e->counter[v];
                step = e->releaseStep[v];
                break;
            case State::sustain:
                left = e->sustainLevel[v] > 0.0f ? frames : 0.0;
                break;
            case State::idle:
            default:
                left = e == &s.mod ? frames : 0.0;
                break;
            }
            if (left < frames)
                return Envelopes::masked;
            e->runStep[v] = step;
            steady = steady && step == 0.0;
        }
    return steady ? Envelopes::steady : Envelopes::stepping;
}

// Every pass of a run but the filters' and the spread's; answers the lanes per frame.
template <class D>
size_t RenderToFilters(VoiceBank::Lanes& s, VoiceBank::Run& r, const SoundRun& run)
{
    const size_t lanes = ((size_t)run.voiceCount + hn::Lanes(D()) - 1) / hn::Lanes(D()) * hn::Lanes(D());
    for (int v = 0; v < run.voiceCount; ++v)
        run.finishedAt[v] = -1;
    const auto envelopes = PlanEnvelopes(s, run.voiceCount, run.frames);
    Vibratos<D>(s, r, run.inputs, (size_t)run.frames, lanes);
    OverFrameStretches(run.inputs, run.frames,
                       [&](const VoiceFrameInputs& in, int first, int end)
                       { Kernel<D>::Advance(s, r, in, lanes, first, end, envelopes, run.finishedAt); });
    if (envelopes != Envelopes::masked)
        for (auto* e : {&s.amp, &s.mod})
            for (int v = 0; v < run.voiceCount; ++v)
                e->counter[v] += run.frames;

    // Whole vectors of any width: the run's arrays are padded for it.
    const size_t total = ((size_t)run.frames * lanes + maxLanes - 1) / maxLanes * maxLanes;
    Wobbles<D>(s, r, (size_t)run.frames, lanes);
    OverStretches(run.inputs, run.frames, lanes,
                  [&](const VoiceFrameInputs& in, size_t first, size_t end)
                  { ModulatorAngles(r, in, first, end); });
    LaneSines(r.angle, r.sine, total);
    OverStretches(run.inputs, run.frames, lanes,
                  [&](const VoiceFrameInputs& in, size_t first, size_t end)
                  { CarrierAngles(r, in, first, end); });
    LaneSines(r.angle, r.sine, total);
    OverStretches(run.inputs, run.frames, lanes,
                  [&](const VoiceFrameInputs& in, size_t first, size_t end)
                  { FilterInputs(r, in, first, end); });
    return lanes;
}

template <class D>
void RenderWith(VoiceBank::Lanes& s, VoiceBank::Run& r, const SoundRun& run, float* left, float* right)
{
    const size_t lanes = RenderToFilters<D>(s, r, run);
    Kernel<D>::Filters(s, r, run.inputs, run.frames, lanes);

    // Summed one voice after the other, as the plain voices' loop does. A finished voice is gone
    // after its last frame: it gives +0 there, which leaves the sum as it is (a sum from +0 is
    // never -0). Eight frames at once, whose sums do not wait for each other.
    for (int k = 0; k < run.voiceCount; ++k)
    {
        const int v = run.lanes[k];
        for (int i = run.finishedAt[v] + 1; run.finishedAt[v] >= 0 && i < run.frames; ++i)
            r.left[(size_t)i * lanes + (size_t)v] = r.right[(size_t)i * lanes + (size_t)v] = 0.0f;
    }
    constexpr int together = 8;
    static_assert(VoiceBank::maxSpan % together == 0);
    for (int i = 0; i < run.frames; i += together)
    {
        float l[together] = {};
        float rr[together] = {};
        for (int k = 0; k < run.voiceCount; ++k)
        {
            const float* frameLeft = r.left + (size_t)i * lanes + (size_t)run.lanes[k];
            const float* frameRight = r.right + (size_t)i * lanes + (size_t)run.lanes[k];
            for (int j = 0; j < together; ++j)
            {
                l[j] += frameLeft[(size_t)j * lanes];
                rr[j] += frameRight[(size_t)j * lanes];
            }
        }
        for (int j = 0; j < together && i + j < run.frames; ++j)
        {
            left[i + j] = l[j];
            right[i + j] = rr[j];
        }
    }
}

// Renders the run's voices with vectors of their own width for one or two voices, a narrow one
// for up to four, the full width for more.
void RenderVoices(VoiceBank::Lanes& s, VoiceBank::Run& r, const SoundRun& run, float* left, float* right)
{
    if (run.voiceCount == 1)
        RenderWith<hn::CappedTag<double, 1>>(s, r, run, left, right);
    else if (run.voiceCount == 2)
        RenderWith<hn::CappedTag<double, 2>>(s, r, run, left, right);
    else if (run.voiceCount <= 4)
        RenderWith<hn::CappedTag<double, 4>>(s, r, run, left, right);
    else
        RenderWith<Whole>(s, r, run, left, right);
}

// A single voice up to its filter; the coefficients of its inputs, which hold over the run.
void RenderToTail(VoiceBank::Lanes& s, VoiceBank::Run& r, const SoundRun& run)
{
    using One = hn::CappedTag<double, 1>;
    RenderToFilters<One>(s, r, run);
    Kernel<One>::UpdateFilters(s, r, run.inputs.voice(0), 1, 0);
    if (s.anyNearCoefficients)
        Kernel<One>::MakeCoefficientsExact(s, 1);
}

const char* TargetName()
{
    return hwy::TargetName(HWY_TARGET);
}

} // namespace orvelund::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <algorithm>
#include <limits>

namespace orvelund
{
HWY_EXPORT(RenderVoices);
HWY_EXPORT(RenderToTail);
HWY_EXPORT(TargetName);
} // namespace orvelund

VoiceBank::VoiceBank(const float* sineTable)
{
    lanes.sineTable = sineTable;
    for (int lane = 0; lane < capacity; ++lane)
        free(lane);
}

const char* VoiceBank::getTargetName()
{
    return HWY_DYNAMIC_DISPATCH(orvelund::TargetName)();
}

void VoiceBank::setRate(double engineRate)
{
    lanes.rate = engineRate;
    lanes.inverseRate = 1.0 / engineRate;
    lanes.filterRate = (float)engineRate;
    // Coefficients made for another rate must be made again.
    lanes.filtersCurrent = false;
    std::fill(std::begin(lanes.lastCutoff), std::end(lanes.lastCutoff),
              std::numeric_limits<double>::quiet_NaN());
}

void VoiceBank::free(int lane)
{
    // Silent and steady, never in the way of the checks. The oscillators stand still at a phase
    // whose sine needs no help from the C library.
    auto& s = lanes;
    const auto v = (size_t)lane;
    s.wobblePhase[v] = s.vibratoPhase[v] = 0.0;
    s.wobblePeriods[v] = s.rightWobblePeriods[v] = 0.0;
    s.modulatorPhase[v] = s.carrierPhase[v] = 0.1;
    s.x1[v] = s.x2[v] = s.y1[v] = s.y2[v] = 0.0;
    s.b0[v] = s.b1[v] = s.b2[v] = s.a1[v] = s.a2[v] = 0.0;
    s.lastCutoff[v] = s.lastDamping[v] = s.nearCoefficients[v] = 0.0;
    s.lastPitch[v] = s.modulatorIncrement[v] = s.carrierIncrement[v] = 0.0;
    s.frequency[v] = 0.0f;
    s.feedbackVelocityFactor[v] = s.filterVelocityFactor[v] = s.volumeVelocityFactor[v] = 0.0f;
    for (auto* e : {&s.amp, &s.mod})
    {
        e->state[v] = (double)AdsrEnvelope::State::sustain;
        e->counter[v] = 0.0;
        e->attackFrames[v] = e->decayFrames[v] = e->releaseFrames[v] = 1.0;
        e->attackStep[v] = e->decayStep[v] = e->releaseStep[v] = e->runStep[v] = 0.0;
        e->level[v] = 0.0f;
        e->sustainLevel[v] = 1.0f;
    }
    s.amp.level[v] = 1.0f;
}

void VoiceBank::start(int lane, const NoteStart& note)
{
    auto& s = lanes;
    const auto v = (size_t)lane;
    s.wobblePhase[v] = s.vibratoPhase[v] = 0.0;
    s.wobblePeriods[v] = s.rightWobblePeriods[v] = 0.0;
    s.modulatorPhase[v] = s.carrierPhase[v] = 0.0;
    s.x1[v] = s.x2[v] = s.y1[v] = s.y2[v] = 0.0;
    s.lastCutoff[v] = s.lastDamping[v] = s.lastPitch[v] = std::numeric_limits<double>::quiet_NaN();
    s.filtersCurrent = false;
    s.frequency[v] = note.frequency;
    s.feedbackVelocityFactor[v] = note.feedbackVelocityFactor;
    s.filterVelocityFactor[v] = note.filterVelocityFactor;
    s.volumeVelocityFactor[v] = note.volumeVelocityFactor;

    const auto startEnvelope = [v](EnvelopeLanes& e, AdsrEnvelopeParameters times, float rate)
    {
        AdsrEnvelope envelope;
        envelope.start(times, rate);
        e.state[v] = (double)envelope.getState();
        e.counter[v] = envelope.getCounter();
        e.attackFrames[v] = envelope.getAttackFrames();
        e.decayFrames[v] = envelope.getDecayFrames();
        e.releaseFrames[v] = envelope.getReleaseFrames();
        e.attackStep[v] = envelope.getAttackStep();
        e.decayStep[v] = envelope.getDecayStep();
        e.releaseStep[v] = envelope.getReleaseStep();
        e.level[v] = envelope.getLevel();
        e.sustainLevel[v] = envelope.getSustainLevel();
    };
    startEnvelope(s.amp, note.ampParameters, note.ampRate);
    startEnvelope(s.mod, note.modParameters, note.modRate);
}

void VoiceBank::release(int lane)
{
    const auto v = (size_t)lane;
    for (auto* e : {&lanes.amp, &lanes.mod})
    {
        const auto state = (AdsrEnvelope::State)(int32_t)e->state[v];
        if (state != AdsrEnvelope::State::attack && state != AdsrEnvelope::State::decay &&
            state != AdsrEnvelope::State::sustain)
            continue;
        e->state[v] = (double)AdsrEnvelope::State::release;
        e->releaseStep[v] = AdsrEnvelope::releaseStepFrom(e->level[v], (int32_t)e->releaseFrames[v]);
        e->counter[v] = 0.0;
    }
}

void VoiceBank::move(int from, int to)
{
    auto& s = lanes;
    const auto a = (size_t)from;
    const auto b = (size_t)to;
    for (auto* field : {s.wobblePhase,
                        s.wobblePeriods,
                        s.rightWobblePeriods,
                        s.vibratoPhase,
                        s.modulatorPhase,
                        s.carrierPhase,
                        s.x1,
                        s.x2,
                        s.y1,
                        s.y2,
                        s.b0,
                        s.b1,
                        s.b2,
                        s.a1,
                        s.a2,
                        s.lastCutoff,
                        s.lastDamping,
                        s.nearCoefficients,
                        s.lastPitch,
                        s.modulatorIncrement,
                        s.carrierIncrement})
        field[b] = field[a];
    for (auto* field :
         {s.frequency, s.feedbackVelocityFactor, s.filterVelocityFactor, s.volumeVelocityFactor})
        field[b] = field[a];
    for (auto* e : {&s.amp, &s.mod})
    {
        for (auto* field : {e->state, e->counter, e->attackFrames, e->decayFrames, e->releaseFrames,
                            e->attackStep, e->decayStep, e->releaseStep})
            field[b] = field[a];
        e->level[b] = e->level[a];
        e->sustainLevel[b] = e->sustainLevel[a];
    }
}

void VoiceBank::Session::render(float* left, float* right)
{
    HWY_DYNAMIC_DISPATCH(orvelund::RenderVoices)(bank.lanes, bank.scratch, run, left, right);
}

bool VoiceBank::Session::beginTail(Tail& tail)
{
    const auto& in = run.inputs;
    if (run.voiceCount != 1 || in.repeatsFrom > 1 || in.voice(0).wheel != 0.0)
        return false;
    HWY_DYNAMIC_DISPATCH(orvelund::RenderToTail)(bank.lanes, bank.scratch, run);
    const auto& s = bank.lanes;
    const auto& r = bank.scratch;
    tail.input = r.input;
    tail.wobble = r.wobble;
    tail.rightWobble = r.rightWobble;
    tail.depth = in.voice(0).wobbleDepth;
    tail.lastFrame = run.finishedAt[0] >= 0 ? run.finishedAt[0] : run.frames - 1;
    tail.b0 = s.b0[0];
    tail.b1 = s.b1[0];
    tail.b2 = s.b2[0];
    tail.a1 = s.a1[0];
    tail.a2 = s.a2[0];
    tail.x1 = s.x1[0];
    tail.x2 = s.x2[0];
    tail.y1 = s.y1[0];
    tail.y2 = s.y2[0];
    return true;
}

void VoiceBank::Session::finishTail(const Tail& tail)
{
    auto& s = bank.lanes;
    s.x1[0] = tail.x1;
    s.x2[0] = tail.x2;
    s.y1[0] = tail.y1;
    s.y2[0] = tail.y2;
}

#endif // HWY_ONCE
