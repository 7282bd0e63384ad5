#pragma once

#include <cmath>

// How the amplitude envelope's normalised attack, decay and release values become times. The
// voices hand AdsrEnvelope a time value, and one of its segments lasts the square root of the
// time value in seconds; attack and decay grow with the cube of the value, the release with its
// square. Readouts and host texts take their seconds from here, so they show what the voices do.
namespace EnvelopeTimes
{
inline float attackOrDecayTimeValue(float v)
{
    return v * v * v * 6.0f;
}

inline float releaseTimeValue(float v)
{
    return v * v * 6.0f;
}

// √6: the seconds of the longest attack, decay or release (the value 1).
inline constexpr float longestSeconds = 2.4494898f;

// The seconds a segment of normalised value v lasts: √(6·v³) and √6·v. Written out rather than
// as the square root of the time value, so that host texts, ports and the LV2 bundle's defaults
// keep these very floats.
inline float attackOrDecaySeconds(float v)
{
    return std::sqrt(6.0f * v * v * v);
}

inline float releaseSeconds(float v)
{
    return longestSeconds * v;
}

// The normalised value whose segment lasts s seconds, unclamped.
inline double attackOrDecayValueFor(double s)
{
    return std::cbrt(s * s / 6.0);
}

inline double releaseValueFor(double s)
{
    return s / longestSeconds;
}
} // namespace EnvelopeTimes
