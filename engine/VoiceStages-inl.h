// The filter and the stereo spread on every lane of a vector, for code compiled once per vector
// unit (include it after hwy/highway.h, inside the per-target part of such a file): the voices'
// filters, a single voice's last stage run in the effects' loop, and the delay's input band all
// run this one filter.

#if defined(ORVELUND_VOICE_STAGES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ORVELUND_VOICE_STAGES_INL_H_
#undef ORVELUND_VOICE_STAGES_INL_H_
#else
#define ORVELUND_VOICE_STAGES_INL_H_
#endif

#include <hwy/highway.h>

#include <cmath>
#include <cstddef>
#include <numbers>

HWY_BEFORE_NAMESPACE();
namespace orvelund::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// A resonant two-pole low-pass filter (bilinear form) on every lane. Coefficients and state are
// double; the output is rounded to float, and so is what the state remembers of it.
//
// Coefficients are made in one of two ways. Exactly, through the C library's tangent, lane by lane.
// Or nearly: every coefficient within 2^-44 (none is larger than 2), so that a step's sum, whose
// terms add up to at most S = 2|x1| + |x| + |x2| + 2|y1| + |y2| in size, lies within 2^-43 S of
// the exact step's sum, counting both sums' roundings. Wherever no float rounding boundary lies
// within 2^-38 S of the sum, the output is the exact step's, bit for bit; the rare lanes where one
// does (at most a few steps in a thousand) are stepped again with their exact coefficients. So a
// filter whose cutoff moves every frame needs no tangent from the library, and a steady one is made
// exact once.
template <class D>
struct LowPass
{
    using V = hn::Vec<D>;
    using DF = hn::Rebind<float, D>;
    using VF = hn::Vec<DF>;

    V b0, b1, b2, a1, a2;
    V x1, x2, y1, y2;

    // pi * cutoff / rate, the cutoff held just under Nyquist (past it the tangent turns negative
    // and the filter explodes).
    static HWY_INLINE V Angles(D d, V cutoff, V rate)
    {
        const auto highest = hn::Mul(rate, hn::Set(d, 0.49));
        const auto held = hn::IfThenElse(hn::Lt(highest, cutoff), highest, cutoff);
        return hn::Div(hn::Mul(hn::Set(d, std::numbers::pi), held), rate);
    }

    // The coefficients for k = 1 / tan(angle) and a damping.
    static HWY_INLINE void FromCotangents(D d, V k, V damping, V& b0, V& b1, V& b2, V& a1, V& a2)
    {
        const auto one = hn::Set(d, 1.0);
        const auto two = hn::Set(d, 2.0);
        const auto a = hn::Mul(damping, k);
        const auto b = hn::Mul(k, k);
        const auto n = hn::Div(one, hn::Add(hn::Add(a, one), b));
        b0 = n;
        b1 = hn::Mul(two, n);
        b2 = n;
        a1 = hn::Mul(hn::Mul(two, hn::Sub(one, b)), n);
        a2 = hn::Mul(hn::Add(hn::Sub(one, a), b), n);
    }

    // The exact coefficients for a cutoff and a damping at a rate, all in Hz or plain numbers.
    static HWY_INLINE void Coefficients(D d, V cutoff, V damping, V rate, V& b0, V& b1, V& b2, V& a1, V& a2)
    {
        constexpr size_t maxLanes = HWY_MAX_BYTES / sizeof(double);
        HWY_ALIGN double tangents[maxLanes];
        hn::Store(Angles(d, cutoff, rate), d, tangents);
        for (size_t i = 0; i < hn::Lanes(d); ++i)
            tangents[i] = std::tan(tangents[i]);
        FromCotangents(d, hn::Div(hn::Set(d, 1.0), hn::Load(d, tangents)), damping, b0, b1, b2, a1, a2);
    }

    // The same within the bounds above, without the library, for angleScale = pi / rate. From the
    // sine s and cosine c of half the angle (at most 0.77, where their series to the 15th and 16th
    // powers are good to the last bit): with C = (c - s)(c + s) = cos, S = 2sc = sin of the angle and
    // k = C / S, the coefficients are S^2, 2 S^2, S^2, 2 (S^2 - C^2) and S^2 - damping C S + C^2,
    // each over S^2 + damping C S + C^2, whose terms are all positive.
    static HWY_INLINE void NearCoefficients(D d, V cutoff, V damping, V rate, V angleScale, V& b0, V& b1,
                                            V& b2, V& a1, V& a2)
    {
        const auto highest = hn::Mul(rate, hn::Set(d, 0.49));
        const auto held = hn::IfThenElse(hn::Lt(highest, cutoff), highest, cutoff);
        const auto t = hn::Mul(hn::Mul(held, angleScale), hn::Set(d, 0.5));
        const auto y = hn::Mul(t, t);
        auto s = hn::Set(d, -1.0 / 1307674368000.0); // -1/15!
        auto c = hn::MulAdd(hn::Set(d, 1.0 / 20922789888000.0), y, hn::Set(d, -1.0 / 87178291200.0));
        constexpr double sineTerms[] = {1.0 / 6227020800.0,
                                        -1.0 / 39916800.0,
                                        1.0 / 362880.0,
                                        -1.0 / 5040.0,
                                        1.0 / 120.0,
                                        -1.0 / 6.0,
                                        1.0};
        constexpr double cosineTerms[] = {
            1.0 / 479001600.0, -1.0 / 3628800.0, 1.0 / 40320.0, -1.0 / 720.0, 1.0 / 24.0, -1.0 / 2.0, 1.0};
        for (size_t i = 0; i < 7; ++i)
        {
            s = hn::MulAdd(s, y, hn::Set(d, sineTerms[i]));
            c = hn::MulAdd(c, y, hn::Set(d, cosineTerms[i]));
        }
        s = hn::Mul(s, t);
        const auto cosine = hn::Mul(hn::Sub(c, s), hn::Add(c, s));
        const auto sine = hn::Mul(hn::Add(s, s), c);
        const auto sine2 = hn::Mul(sine, sine);
        const auto cosine2 = hn::Mul(cosine, cosine);
        const auto cross = hn::Mul(hn::Mul(damping, cosine), sine);
        const auto scale = hn::Div(hn::Set(d, 1.0), hn::Add(hn::Add(sine2, cross), cosine2));
        b0 = hn::Mul(sine2, scale);
        b1 = hn::Add(b0, b0);
        b2 = b0;
        a1 = hn::Mul(hn::Mul(hn::Set(d, 2.0), hn::Sub(sine2, cosine2)), scale);
        a2 = hn::Mul(hn::Add(hn::Sub(sine2, cross), cosine2), scale);
    }

    // One step with exact coefficients.
    HWY_INLINE VF Step(D d, VF x)
    {
        const auto input = hn::PromoteTo(d, x);
        return Advance(d, input, hn::DemoteTo(DF(), Sum(input)));
    }

    // One step with near coefficients. exactLane(i, filter) gives lane i's exact coefficients to a
    // one-lane filter, for the rare lanes whose output they might change.
    template <class ExactLane>
    HWY_INLINE VF NearStep(D d, VF x, ExactLane&& exactLane)
    {
        const auto input = hn::PromoteTo(d, x);
        const auto sum = Sum(input);
        const auto y = hn::DemoteTo(DF(), sum);
        auto size = hn::Add(hn::Add(hn::Abs(x1), hn::Abs(x1)), hn::Abs(input));
        size = hn::Add(hn::Add(size, hn::Abs(x2)), hn::Add(hn::Abs(y1), hn::Abs(y1)));
        const auto margin = hn::Mul(hn::Add(size, hn::Abs(y2)), hn::Set(d, 0x1p-38));
        // Rounding is monotonic: where both ends of the interval round alike, so does all of it.
        const hn::RebindToSigned<DF> di;
        const auto low = hn::BitCast(di, hn::DemoteTo(DF(), hn::Sub(sum, margin)));
        const auto high = hn::BitCast(di, hn::DemoteTo(DF(), hn::Add(sum, margin)));
        const auto unsure = hn::Ne(low, high);
        if (HWY_LIKELY(hn::AllFalse(di, unsure)))
            return Advance(d, input, y);
        return Advance(d, input,
                       ExactOutputs(d, x1, x2, y1, y2, input, y, hn::RebindMask(DF(), unsure), exactLane));
    }

private:
    HWY_INLINE V Sum(V input) const
    {
        auto sum = hn::Add(hn::Mul(b1, x1), hn::Mul(b0, input));
        sum = hn::Add(sum, hn::Mul(b2, x2));
        sum = hn::Sub(sum, hn::Mul(a1, y1));
        return hn::Sub(sum, hn::Mul(a2, y2));
    }

    HWY_INLINE VF Advance(D d, V input, VF y)
    {
        x2 = x1;
        x1 = input;
        y2 = y1;
        y1 = hn::PromoteTo(d, y);
        return y;
    }

    // Takes the state by value: a filter whose address escaped would be kept in memory, and each
    // step would wait for its state to come back from there.
    template <class ExactLane>
    static HWY_NOINLINE VF ExactOutputs(D d, V x1, V x2, V y1, V y2, V input, VF y, hn::Mask<DF> unsure,
                                        ExactLane& exactLane)
    {
        using One = hn::CappedTag<double, 1>;
        const One one;
        constexpr size_t maxLanes = HWY_MAX_BYTES / sizeof(double);
        HWY_ALIGN double state[5][maxLanes];
        HWY_ALIGN float outputs[maxLanes];
        HWY_ALIGN float marks[maxLanes];
        hn::Store(x1, d, state[0]);
        hn::Store(x2, d, state[1]);
        hn::Store(y1, d, state[2]);
        hn::Store(y2, d, state[3]);
        hn::Store(input, d, state[4]);
        hn::Store(y, DF(), outputs);
        hn::Store(hn::IfThenElseZero(unsure, hn::Set(DF(), 1.0f)), DF(), marks);
        for (size_t i = 0; i < hn::Lanes(d); ++i)
        {
            if (marks[i] == 0.0f)
                continue;
            LowPass<One> lane;
            exactLane(i, lane);
            lane.x1 = hn::Set(one, state[0][i]);
            lane.x2 = hn::Set(one, state[1][i]);
            lane.y1 = hn::Set(one, state[2][i]);
            lane.y2 = hn::Set(one, state[3][i]);
            outputs[i] = hn::GetLane(lane.Step(one, hn::Set(hn::Rebind<float, One>(), (float)state[4][i])));
        }
        return hn::Load(DF(), outputs);
    }
};

// A voice's stereo spread by the wobble: the right side is half a wobble cycle behind.
template <class DF>
HWY_INLINE void Spread(DF df, hn::Vec<DF> wobble, hn::Vec<DF> rightWobble, hn::Vec<DF> depth, hn::Vec<DF> y,
                       hn::Vec<DF>& left, hn::Vec<DF>& right)
{
    const auto one = hn::Set(df, 1.0f);
    const auto four = hn::Set(df, 4.0f);
    left = hn::Mul(hn::Add(hn::Mul(hn::Mul(wobble, depth), four), one), y);
    right = hn::Mul(hn::Add(hn::Mul(hn::Mul(depth, rightWobble), four), one), y);
}

} // namespace orvelund::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
