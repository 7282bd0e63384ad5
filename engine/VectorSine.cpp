/*
 * Compiles three routines once for each vector unit Highway targets and runs the processor's best,
 * picked at run time. Sines go straight to the lane sine code. Filter coefficients are made one
 * filter at a time in one-lane vectors. Near filter steps are made in full-width vectors after
 * each filter's state is moved into the lanes. Each lower-case function outside the target
 * namespace calls its exported routine through HWY_DYNAMIC_DISPATCH.
 */
#undef HWY_TARGET_INCLUDE
// foreach_target re-includes the file named here once per target, so this must come before that
// include.
#define HWY_TARGET_INCLUDE "VectorSine.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "SineLanes-inl.h"
#include "VectorSine.h"
#include "VoiceStages-inl.h"

#include <algorithm>
#include <numbers>

HWY_BEFORE_NAMESPACE();
namespace orvelund::HWY_NAMESPACE
{
void SinesOf(const float* angles, float* sines, int count)
{
    // A negative count becomes 0 before the cast to size_t, so it cannot wrap to a huge count.
    LaneSines(angles, sines, (size_t)std::max(0, count));
}

void FilterCoefficientsOf(const double* cutoffs, const double* dampings, double rate, bool near,
                          double (*coefficients)[5], int count)
{
    // A one-lane vector runs the vector coefficient code on a single filter; GetLane then reads
    // each of the five results out.
    const hn::CappedTag<double, 1> one;
    for (int i = 0; i < count; ++i)
    {
        hn::Vec<decltype(one)> c[5];
        const auto cutoff = hn::Set(one, cutoffs[i]);
        const auto damping = hn::Set(one, dampings[i]);
        if (near)
            LowPass<decltype(one)>::NearCoefficients(one, cutoff, damping, hn::Set(one, rate),
                                                     hn::Set(one, std::numbers::pi / rate), c[0], c[1], c[2],
                                                     c[3], c[4]);
        else
            LowPass<decltype(one)>::Coefficients(one, cutoff, damping, hn::Set(one, rate), c[0], c[1], c[2],
                                                 c[3], c[4]);
        for (int k = 0; k < 5; ++k)
            coefficients[i][k] = hn::GetLane(c[k]);
    }
}

void NearFilterSteps(const double* cutoffs, const double* dampings, double rate, const double (*states)[4],
                     const float* inputs, float* outputs, int count)
{
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    const auto step = (int)hn::Lanes(d);
    // Only whole vectors are stepped: with 8 lanes and a count of 20, filters 16 to 19 get no
    // output.
    for (int i = 0; i + step <= count; i += step)
    {
        LowPass<decltype(d)> f;
        LowPass<decltype(d)>::NearCoefficients(d, hn::LoadU(d, cutoffs + i), hn::LoadU(d, dampings + i),
                                               hn::Set(d, rate), hn::Set(d, std::numbers::pi / rate), f.b0,
                                               f.b1, f.b2, f.a1, f.a2);
        // Transposes the states: lane k of row j holds state j of filter i + k. The rows are
        // aligned because Load needs alignment. They are sized for the widest vector.
        HWY_ALIGN double lanes[4][HWY_MAX_BYTES / sizeof(double)];
        for (int k = 0; k < step; ++k)
            for (int j = 0; j < 4; ++j)
                lanes[j][k] = states[i + k][j];
        f.x1 = hn::Load(d, lanes[0]);
        f.x2 = hn::Load(d, lanes[1]);
        f.y1 = hn::Load(d, lanes[2]);
        f.y2 = hn::Load(d, lanes[3]);
        // NearStep asks for a lane's exact one-lane coefficients through this. The lane counts
        // from the current vector's start, so i is added.
        const auto exact = [&](size_t lane, auto& one)
        {
            const hn::CappedTag<double, 1> o;
            LowPass<decltype(o)>::Coefficients(o, hn::Set(o, cutoffs[i + (int)lane]),
                                               hn::Set(o, dampings[i + (int)lane]), hn::Set(o, rate), one.b0,
                                               one.b1, one.b2, one.a1, one.a2);
        };
        hn::StoreU(f.NearStep(d, hn::LoadU(df, inputs + i), exact), df, outputs + i);
    }
}
} // namespace orvelund::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvelund
{
// HWY_ONCE keeps these tables, one entry per compiled target, to a single copy.
HWY_EXPORT(SinesOf);
HWY_EXPORT(FilterCoefficientsOf);
HWY_EXPORT(NearFilterSteps);
} // namespace orvelund

void sinesOf(const float* angles, float* sines, int count)
{
    HWY_DYNAMIC_DISPATCH(orvelund::SinesOf)(angles, sines, count);
}

void filterCoefficientsOf(const double* cutoffs, const double* dampings, double rate, bool near,
                          double (*coefficients)[5], int count)
{
    HWY_DYNAMIC_DISPATCH(orvelund::FilterCoefficientsOf)(cutoffs, dampings, rate, near, coefficients, count);
}

void nearFilterSteps(const double* cutoffs, const double* dampings, double rate, const double (*states)[4],
                     const float* inputs, float* outputs, int count)
{
    HWY_DYNAMIC_DISPATCH(orvelund::NearFilterSteps)(cutoffs, dampings, rate, states, inputs, outputs, count);
}
#endif
