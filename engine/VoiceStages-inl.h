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

#include "TangentLanes-inl.h"

#include <numbers>

HWY_BEFORE_NAMESPACE();
namespace orvelund::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// A resonant two-pole low-pass filter (bilinear form) on every lane. Coefficients and state are
// double; the output is rounded to float, and so is what the state remembers of it.
template <class D>
struct LowPass
{
    using V = hn::Vec<D>;
    using VF = hn::Vec<hn::Rebind<float, D>>;

    V b0, b1, b2, a1, a2;
    V x1, x2, y1, y2;

    // The coefficients for a cutoff (held just under Nyquist: past it the tangent turns negative
    // and the filter explodes) and a damping at a rate, all in Hz or plain numbers.
    static HWY_INLINE void Coefficients(D d, V cutoff, V damping, V rate, V& b0, V& b1, V& b2, V& a1, V& a2)
    {
        const auto one = hn::Set(d, 1.0);
        const auto two = hn::Set(d, 2.0);
        const auto highest = hn::Mul(rate, hn::Set(d, 0.49));
        const auto held = hn::IfThenElse(hn::Lt(highest, cutoff), highest, cutoff);
        const auto k =
            hn::Div(one, LibraryTangents(d, hn::Div(hn::Mul(hn::Set(d, std::numbers::pi), held), rate)));
        const auto a = hn::Mul(damping, k);
        const auto b = hn::Mul(k, k);
        const auto n = hn::Div(one, hn::Add(hn::Add(a, one), b));
        b0 = n;
        b1 = hn::Mul(two, n);
        b2 = n;
        a1 = hn::Mul(hn::Mul(two, hn::Sub(one, b)), n);
        a2 = hn::Mul(hn::Add(hn::Sub(one, a), b), n);
    }

    HWY_INLINE VF Step(D d, VF x)
    {
        const auto input = hn::PromoteTo(d, x);
        auto sum = hn::Add(hn::Mul(b1, x1), hn::Mul(b0, input));
        sum = hn::Add(sum, hn::Mul(b2, x2));
        sum = hn::Sub(sum, hn::Mul(a1, y1));
        sum = hn::Sub(sum, hn::Mul(a2, y2));
        const auto y = hn::DemoteTo(hn::Rebind<float, D>(), sum);
        x2 = x1;
        x1 = input;
        y2 = y1;
        y1 = hn::PromoteTo(d, y);
        return y;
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
