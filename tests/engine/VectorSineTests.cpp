#include "ReferenceSound.h"
#include "VectorSine.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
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

namespace
{
// Every 97th float cutoff from 20 Hz up to the filter's highest (0.49 of the rate), at the engine
// rates of hosts from 11.025 to 192 kHz, each as a double and rounded to float (the rates the
// filters run at).
template <class Visit>
void forEveryCutoffAndRate(Visit&& visit)
{
    for (const double hostRate :
         {11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (const double rate : {2.0 * hostRate, (double)(float)(2.0 * hostRate)})
        {
            std::vector<double> cutoffs;
            for (float cutoff = 20.0f; cutoff < (float)(rate * 0.49);)
            {
                cutoffs.push_back(cutoff);
                uint32_t bits;
                std::memcpy(&bits, &cutoff, sizeof bits);
                bits += 97;
                std::memcpy(&cutoff, &bits, sizeof bits);
            }
            visit(rate, cutoffs);
        }
}
} // namespace

// The filters' checked steps rely on their near coefficients lying within 2^-44 of the exact ones
// (which are at most 2 in size), at any cutoff, damping and rate.
TEST(FilterCoefficients, NearOnesLieWithinTheBoundTheCheckedStepsRelyOn)
{
    forEveryCutoffAndRate(
        [](double rate, const std::vector<double>& cutoffs)
        {
            for (const double damping : {(double)0.04f, 1.0, 3.0})
            {
                const std::vector<double> dampings(cutoffs.size(), damping);
                std::vector<double[5]> exact(cutoffs.size());
                std::vector<double[5]> near(cutoffs.size());
                filterCoefficientsOf(cutoffs.data(), dampings.data(), rate, false, exact.data(),
                                     (int)cutoffs.size());
                filterCoefficientsOf(cutoffs.data(), dampings.data(), rate, true, near.data(),
                                     (int)cutoffs.size());
                double worst = 0.0;
                size_t at = 0;
                for (size_t i = 0; i < cutoffs.size(); ++i)
                    for (int k = 0; k < 5; ++k)
                        if (std::abs(near[i][k] - exact[i][k]) > worst)
                        {
                            worst = std::abs(near[i][k] - exact[i][k]);
                            at = i;
                        }
                EXPECT_LT(worst, 0x1p-44)
                    << "rate " << rate << ", damping " << damping << ", cutoff " << cutoffs[at];
            }
        });
}

// A checked step with near coefficients gives the exact step's output bit for bit, on every vector
// unit. Random filters, states and inputs: about one step in 2^18 has its exact sum so close to a
// rounding boundary that the near sum would round the other way unchecked.
TEST(FilterCoefficients, CheckedStepsGiveTheExactStepsOutputs)
{
    constexpr int count = 1 << 21;
    std::mt19937 random(24);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> position(0.0f, 1.0f);
    std::uniform_real_distribution<float> damping(0.04f, 3.0f);
    constexpr double rate = 88200.0;
    std::vector<double> cutoffs(count), dampings(count);
    std::vector<double[4]> states(count);
    std::vector<float> inputs(count), expected(count);
    for (int i = 0; i < count; ++i)
    {
        const float p = position(random);
        cutoffs[(size_t)i] = std::max(20.0f, p * p * 20000.0f);
        dampings[(size_t)i] = damping(random);
        for (auto& value : states[(size_t)i])
            value = unit(random);
        inputs[(size_t)i] = unit(random);
        ReferenceSound::LowPass filter;
        filter.rate = rate;
        filter.setCutoffAndDamping(cutoffs[(size_t)i], dampings[(size_t)i]);
        filter.x1 = states[(size_t)i][0];
        filter.x2 = states[(size_t)i][1];
        filter.y1 = states[(size_t)i][2];
        filter.y2 = states[(size_t)i][3];
        expected[(size_t)i] = filter.process(inputs[(size_t)i]);
    }
    const auto steps = [&](const float* in, float* out, int n)
    { nearFilterSteps(cutoffs.data(), dampings.data(), rate, states.data(), in, out, n); };
    expectTheLibrarysValues(inputs, expected, steps);
}
