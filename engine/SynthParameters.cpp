/*
 * Converts a plain value to its normalised position: linear, or the square root for squared
 * curves; zero span gives 0.
 */
#include "SynthParameters.h"

#include <cmath>

namespace SynthBase
{

float normalisedFromPlain(const ParameterRecord& record, float plain)
{
    const float span = record.max - record.min;
    if (span == 0.0f)
        return 0.0f;
    const float linear = (plain - record.min) / span;
    if (record.curve == Curve::squared)
        return std::sqrt(linear);
    return linear;
}

} // namespace SynthBase
