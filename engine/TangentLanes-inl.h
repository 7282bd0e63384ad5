// The C library's double-precision tangent on every lane of a vector, for code compiled once per
// vector unit (include it after hwy/highway.h, inside the per-target part of such a file).
//
// The filters' coefficients divide by the tangent of pi * cutoff / rate, an angle in (0, pi / 2).
// The tangent is computed here to about 2^-64 of its value with pairs of doubles (a head and a
// tail), which tells where it lies between two doubles far better than one double could. The C
// library's own tangent is off by up to 0.563 of a step, and so rounds the other way only where
// the true value lies close to the midpoint between two doubles; how close depends on the angle.
// Checked over every float cutoff from 20 Hz to 20 kHz (or just under Nyquist) at the engine
// rates of hosts from 11.025 to 192 kHz: within 0.0015 of a step below an angle of 0.049, 0.063
// up to 0.147, 0.030 up to 1.4 and 0.063 above. Lanes closer to a midpoint than about twice that
// (one in eight on average) are handed to the library itself.

#if defined(ORVELUND_TANGENT_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ORVELUND_TANGENT_LANES_INL_H_
#undef ORVELUND_TANGENT_LANES_INL_H_
#else
#define ORVELUND_TANGENT_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace orvelund::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// tan(j / 32) for j = 0 .. 50 as the double nearest to it and the double nearest to what remains
// (computed once in quadruple precision), padded to a whole number of the widest vectors.
// clang-format off
alignas(64) inline constexpr double tangentHeads[64] = {
    0x0p+0, 0x1.00155777aec08p-5, 0x1.005577854df01p-4, 0x1.8121042019d39p-4, 0x1.01577af1511a5p-3,
    0x1.42a13df7bb968p-3, 0x1.84906f1132568p-3, 0x1.c7490a1d1e12dp-3, 0x1.05785a43c4c56p-2,
    0x1.27d78b40b7704p-2, 0x1.4ad71ed51ce39p-2, 0x1.6e8d85a6493e1p-2, 0x1.9312d859bf8bp-2,
    0x1.b8811e4d009c3p-2, 0x1.def49eaab37a1p-2, 0x1.03461f08a685dp-1, 0x1.17b4f5bf3474ap-1,
    0x1.2cd98fea0ab88p-1, 0x1.42c8ba0e9537ap-1, 0x1.5999a9e0f5129p-1, 0x1.7166689d41efp-1,
    0x1.8a4c52ca75a77p-1, 0x1.a46cb2be6a0b2p-1, 0x1.bfed7cca66b49p-1, 0x1.dcfa36110eeecp-1,
    0x1.fbc511df5917fp-1, 0x1.0e442aa4c1eap+0, 0x1.1fc40b1b79d0ep+0, 0x1.328a395115a5ep+0,
    0x1.46c633d21259cp+0, 0x1.5cb0bfc1558p+0, 0x1.748e52734859bp+0, 0x1.8eb245cbee3a6p+0,
    0x1.ab8329972a633p+0, 0x1.cb80ac81fe612p+0, 0x1.ef4bd7a215238p+0, 0x1.0bd9602648a36p+1,
    0x1.22e0c1f7b8d7ep+1, 0x1.3d6dc956eac7dp+1, 0x1.5c7139207367bp+1, 0x1.8139943e231a8p+1,
    0x1.ada5b58669fcfp+1, 0x1.e47c2171b112fp+1, 0x1.150539f879ed7p+2, 0x1.42aebd53f29e4p+2,
    0x1.816e796abbeeap+2, 0x1.dd494676f5de5p+2, 0x1.387e6aab2b243p+3, 0x1.c33ed50b88777p+3,
    0x1.9460ba378e2p+4, 0x1.e221492e1d037p+6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    0.0,
};
alignas(64) inline constexpr double tangentTails[64] = {
    0x0p+0, 0x1.5f48b25fa0262p-59, -0x1.f35b10671bea1p-58, 0x1.e53de54163d36p-58, -0x1.fba60a478d2bp-59,
    -0x1.981948de81acp-57, 0x1.20efcd2f809c2p-60, 0x1.d2fc0e48d3694p-58, -0x1.9c6bfe7769a3dp-58,
    0x1.f391de0df335dp-56, -0x1.b8c42b22fff4bp-56, -0x1.80e8ea578b238p-56, -0x1.de9ddeb7d418p-57,
    -0x1.2f8192327ea6bp-58, 0x1.1e48c7a265428p-56, -0x1.71d22a449a2eap-55, 0x1.0c5e59201e209p-55,
    0x1.bf004c33955cbp-57, -0x1.1817d3747956ap-56, -0x1.ebf504ca1c5d4p-56, -0x1.f44ffce65ed2bp-55,
    0x1.4d66e6bea4d61p-55, -0x1.29a64ecb1df2ep-56, 0x1.8d237cd4d9245p-55, -0x1.f3cf665127fd2p-57,
    0x1.4e6ef3dde2f07p-55, -0x1.1f90dd92d21f9p-55, 0x1.e08497354760dp-54, -0x1.024b36c9c6f62p-54,
    -0x1.fb96d42208c73p-56, 0x1.f83174257dca8p-54, 0x1.000c12223912fp-54, -0x1.1d4ce0afb373bp-54,
    0x1.aeba5d6e0441ep-56, 0x1.827b7dd1713a1p-60, -0x1.33e68aa580acfp-54, 0x1.2156321e0462p-53,
    0x1.8b2c273b63b73p-53, 0x1.dc6b7590ba088p-54, -0x1.aedd6dc266a68p-53, 0x1.50afcd98527b2p-55,
    0x1.423fd37f05c03p-53, -0x1.2ca4daf06e4c3p-53, -0x1.15bde659e4ef1p-52, -0x1.61372bc40bc2p-52,
    0x1.96715e94487aap-53, -0x1.7c892e706331fp-53, -0x1.e3c722944a35cp-52, 0x1.697584f023122p-51,
    0x1.73926315e975ap-50, 0x1.e1fd7e518583p-49, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    0.0,
};
// clang-format on

// a + b exactly as head + tail, for |a| >= |b|.
template <class D>
HWY_INLINE void QuickTwoSum(hn::Vec<D> a, hn::Vec<D> b, hn::Vec<D>& head, hn::Vec<D>& tail)
{
    head = hn::Add(a, b);
    tail = hn::Sub(b, hn::Sub(head, a));
}

// a + b exactly as head + tail, whichever is larger.
template <class D>
HWY_INLINE void TwoSum(hn::Vec<D> a, hn::Vec<D> b, hn::Vec<D>& head, hn::Vec<D>& tail)
{
    head = hn::Add(a, b);
    const auto bPart = hn::Sub(head, a);
    tail = hn::Add(hn::Sub(a, hn::Sub(head, bPart)), hn::Sub(b, bPart));
}

// a * b exactly as head + tail: with a fused multiply-add where the vector unit has one, else by
// splitting both factors into halves of 26 bits whose products are exact.
template <class D>
HWY_INLINE void TwoProduct(D d, hn::Vec<D> a, hn::Vec<D> b, hn::Vec<D>& head, hn::Vec<D>& tail)
{
    head = hn::Mul(a, b);
#if HWY_NATIVE_FMA
    (void)d;
    tail = hn::MulSub(a, b, head);
#else
    const auto split = [d](hn::Vec<D> x, hn::Vec<D>& high, hn::Vec<D>& low)
    {
        const auto scaled = hn::Mul(x, hn::Set(d, 134217729.0)); // 2^27 + 1
        high = hn::Sub(scaled, hn::Sub(scaled, x));
        low = hn::Sub(x, high);
    };
    hn::Vec<D> aHigh, aLow, bHigh, bLow;
    split(a, aHigh, aLow);
    split(b, bHigh, bLow);
    tail = hn::Sub(hn::Mul(aHigh, bHigh), head);
    tail = hn::Add(tail, hn::Mul(aHigh, bLow));
    tail = hn::Add(tail, hn::Mul(aLow, bHigh));
    tail = hn::Add(tail, hn::Mul(aLow, bLow));
#endif
}

// std::tan of every lane, bit for bit, for angles x in (0, pi / 2) (any other lane goes to the
// library as it is).
template <class D>
HWY_INLINE hn::Vec<D> LibraryTangents(D d, hn::Vec<D> x)
{
    using V = hn::Vec<D>;
    const hn::RebindToSigned<D> di;
    // x = j / 32 + r with |r| <= 1/64, both exact.
    const auto j = hn::Round(hn::Mul(x, hn::Set(d, 32.0)));
    const auto r = hn::Sub(x, hn::Mul(j, hn::Set(d, 1.0 / 32.0)));
    const auto inside = hn::And(hn::Gt(x, hn::Set(d, 0x1p-20)), hn::Lt(x, hn::Set(d, 1.5625)));
    const auto index = hn::IfThenElseZero(hn::RebindMask(di, inside), hn::ConvertTo(di, j));
    const auto tHead = hn::GatherIndex(d, tangentHeads, index);
    const auto tTail = hn::GatherIndex(d, tangentTails, index);

    // tan r = r + r^3 (1/3 + r^2 (2/15 + r^2 (17/315 + r^2 (62/2835 + r^2 1382/155925)))): the
    // correction is below r / 12000 and good to 2^-52 of itself.
    const auto y = hn::Mul(r, r);
    auto p = hn::Set(d, 1382.0 / 155925.0);
    p = hn::Add(hn::Mul(p, y), hn::Set(d, 62.0 / 2835.0));
    p = hn::Add(hn::Mul(p, y), hn::Set(d, 17.0 / 315.0));
    p = hn::Add(hn::Mul(p, y), hn::Set(d, 2.0 / 15.0));
    p = hn::Add(hn::Mul(p, y), hn::Set(d, 1.0 / 3.0));
    V rHead, rTail;
    QuickTwoSum<D>(r, hn::Mul(hn::Mul(p, y), r), rHead, rTail);

    // tan(j / 32 + r) = (t + tan r) / (1 - t tan r), t = tan(j / 32), in pairs of doubles.
    V sum, sumError;
    TwoSum<D>(tHead, rHead, sum, sumError);
    V numerator, numeratorTail;
    QuickTwoSum<D>(sum, hn::Add(sumError, hn::Add(tTail, rTail)), numerator, numeratorTail);
    V product, productError;
    TwoProduct(d, tHead, rHead, product, productError);
    productError = hn::Add(productError, hn::Add(hn::Mul(tHead, rTail), hn::Mul(tTail, rHead)));
    V denominator, denominatorError;
    TwoSum<D>(hn::Set(d, 1.0), hn::Neg(product), denominator, denominatorError);
    const auto denominatorTail = hn::Sub(denominatorError, productError);

    const auto quotient = hn::Div(numerator, denominator);
    V back, backError;
    TwoProduct(d, quotient, denominator, back, backError);
    const auto remainder = hn::Add(hn::Sub(hn::Sub(numerator, back), backError),
                                   hn::Sub(numeratorTail, hn::Mul(quotient, denominatorTail)));
    V tangent, tail;
    QuickTwoSum<D>(quotient, hn::Div(remainder, denominator), tangent, tail);

    // How far the tail lies from half a step of the rounded tangent, in steps. A power of two has
    // a smaller step below it: those lanes go to the library too.
    constexpr int64_t exponentBits = int64_t{0x7FF} << 52;
    constexpr int64_t significandBits = (int64_t{1} << 52) - 1;
    const auto bits = hn::BitCast(di, tangent);
    const auto step =
        hn::BitCast(d, hn::Sub(hn::And(bits, hn::Set(di, exponentBits)), hn::Set(di, int64_t{52} << 52)));
    const auto fromMidpoint = hn::Abs(hn::Sub(hn::Abs(tail), hn::Mul(step, hn::Set(d, 0.5))));
    const auto powerOfTwo =
        hn::RebindMask(d, hn::Eq(hn::And(bits, hn::Set(di, significandBits)), hn::Zero(di)));
    const auto wide = hn::Or(hn::Lt(x, hn::Set(d, 0.1473)), hn::Ge(x, hn::Set(d, 1.4)));
    const auto margin = hn::IfThenElse(hn::Lt(x, hn::Set(d, 0.049)), hn::Set(d, 1.0 / 256.0),
                                       hn::IfThenElse(wide, hn::Set(d, 1.0 / 8.0), hn::Set(d, 1.0 / 16.0)));
    const auto library =
        hn::Or(hn::Or(hn::Not(inside), powerOfTwo), hn::Lt(fromMidpoint, hn::Mul(step, margin)));
    if (HWY_UNLIKELY(!hn::AllFalse(d, library)))
    {
        constexpr size_t maxLanes = HWY_MAX_BYTES / sizeof(double);
        HWY_ALIGN double angles[maxLanes];
        HWY_ALIGN double tangents[maxLanes];
        HWY_ALIGN double marks[maxLanes];
        hn::Store(x, d, angles);
        hn::Store(tangent, d, tangents);
        hn::Store(hn::IfThenElseZero(library, hn::Set(d, 1.0)), d, marks);
        for (size_t i = 0; i < hn::Lanes(d); ++i)
            if (marks[i] != 0.0)
                tangents[i] = std::tan(angles[i]);
        return hn::Load(d, tangents);
    }
    return tangent;
}

} // namespace orvelund::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
