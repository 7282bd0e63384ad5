#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "VectorSine.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "SineLanes-inl.h"
#include "TangentLanes-inl.h"
#include "VectorSine.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace orvelund::HWY_NAMESPACE
{
void SinesOf(const float* angles, float* sines, int count)
{
    LaneSines(angles, sines, (size_t)std::max(0, count));
}

void TangentsOf(const double* angles, double* tangents, int count)
{
    const hn::ScalableTag<double> d;
    const auto step = (int)hn::Lanes(d);
    int i = 0;
    for (; i + step <= count; i += step)
        hn::StoreU(LibraryTangents(d, hn::LoadU(d, angles + i)), d, tangents + i);
    const hn::CappedTag<double, 1> one;
    for (; i < count; ++i)
        hn::StoreU(LibraryTangents(one, hn::LoadU(one, angles + i)), one, tangents + i);
}
} // namespace orvelund::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvelund
{
HWY_EXPORT(SinesOf);
HWY_EXPORT(TangentsOf);
} // namespace orvelund

void sinesOf(const float* angles, float* sines, int count)
{
    HWY_DYNAMIC_DISPATCH(orvelund::SinesOf)(angles, sines, count);
}

void tangentsOf(const double* angles, double* tangents, int count)
{
    HWY_DYNAMIC_DISPATCH(orvelund::TangentsOf)(angles, tangents, count);
}
#endif
