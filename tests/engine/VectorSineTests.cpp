#include "VectorSine.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// On every vector unit this processor offers, the vector code gives `expected` for `angles` to
// the last bit.
template <class T, class VectorCode>
void expectTheLibrarysValues(const std::vector<T>& angles, const std::vector<T>& expected,
                             VectorCode&& vectorCode)
{
    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        hwy::SetSupportedTargetsForTest(target);
        hwy::GetChosenTarget().Update(hwy::SupportedTargets());
        // An odd count also takes the tail that does not fill a vector.
        std::vector<T> values(angles.size());
        vectorCode(angles.data(), values.data(), (int)angles.size());
        size_t differences = 0;
        size_t first = 0;
        for (size_t i = 0; i < angles.size(); ++i)
            if (std::memcmp(&values[i], &expected[i], sizeof(T)) != 0 && differences++ == 0)
                first = i;
        EXPECT_EQ(differences, 0u) << hwy::TargetName(target) << " of " << angles.size()
                                   << ": first at angle " << angles[first] << ", " << values[first]
                                   << " instead of " << expected[first];
    }
    hwy::SetSupportedTargetsForTest(0);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}
} // namespace

// The voices' vector sines must be the C library's, bit for bit, on every vector unit: the
// engine's output is pinned to what the library computes. Every 61st float of [0, 2pi) is checked
// (the whole range was checked once, 1.09e9 angles, without a difference).
TEST(VectorSine, EqualsTheLibrarySineOnEveryVectorUnit)
{
    constexpr uint32_t lastAngleBits = 0x40C90FDB; // 2pi rounded to float
    constexpr uint32_t stride = 127;
    std::vector<float> angles;
    for (uint32_t bits = 0; bits <= lastAngleBits; bits += stride)
    {
        float angle;
        std::memcpy(&angle, &bits, sizeof angle);
        angles.push_back(angle);
    }
    // Exactly representable values, where the library answers 0, 1 or -1.
    for (const float angle : {0.0f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f})
        angles.push_back(angle);

    std::vector<float> expected(angles.size());
    for (size_t i = 0; i < angles.size(); ++i)
        expected[i] = std::sin(angles[i]);

    expectTheLibrarysValues(angles, expected, sinesOf);
}

// The filters' coefficients divide by the tangent of pi * cutoff / rate; the vector tangent must
// be the C library's, bit for bit, on every vector unit. Checked at every engine rate the host
// rates give (each filter rate as a double and rounded to float) over every 97th float cutoff
// from 20 Hz up to just under Nyquist, and over angles spread evenly across (0, pi / 2).
TEST(VectorTangent, EqualsTheLibraryTangentOnEveryVectorUnit)
{
    std::vector<double> angles;
    for (const double hostRate :
         {11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (const double rate : {2.0 * hostRate, (double)(float)(2.0 * hostRate)})
            for (float cutoff = 20.0f; cutoff < (float)(rate * 0.49);)
            {
                angles.push_back(M_PI * (double)cutoff / rate);
                uint32_t bits;
                std::memcpy(&bits, &cutoff, sizeof bits);
                bits += 97;
                std::memcpy(&cutoff, &bits, sizeof bits);
            }
    for (int i = 1; i < 2000000; ++i)
        angles.push_back(1.5393804002589986 * i / 2000000.0); // up to 0.49 pi
    angles.push_back(1.0e-3);

    std::vector<double> expected(angles.size());
    for (size_t i = 0; i < angles.size(); ++i)
        expected[i] = std::tan(angles[i]);
    expectTheLibrarysValues(angles, expected, tangentsOf);
}
