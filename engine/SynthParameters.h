#pragma once

#include <cmath>
#include <cstdint>

namespace SynthBase
{

enum class Curve : int32_t
{
    linear = 0,
    integer = 1,
    squared = 2,
};

// What a channel reports for one of its parameters.
struct ParameterInfo
{
    const char* name = "";
    Curve curve = Curve::linear;
    float defaultValue = 0.0f; // normalised
    float min = 0.0f;
    float max = 1.0f;
};

// One row of the engine parameter table. "target" and the ramp value are normalised; the
// plain values are in the parameter's own range.
struct ParameterRecord
{
    float min = 0.0f;
    float max = 1.0f;
    float target = 0.0f;
    int32_t inRampList = 0;
    float rampValue = 0.0f;
    float rampStep = 0.0f;
    float rampTime = 0.0f;
    int32_t rampActive = 0;
    float currentPlain = 0.0f;
    float targetPlain = 0.0f;
    Curve curve = Curve::linear;
    const char* name = "";
    int32_t changed = 0;
    int32_t moving = 0; // on the channel's list of ramps that move
};

// Inline: every ramping parameter takes it every frame.
inline float plainFromNormalised(const ParameterRecord& record, float normalised)
{
    const float span = record.max - record.min;
    switch (record.curve)
    {
    case Curve::squared:
        return record.min + span * (normalised * normalised);
    case Curve::integer:
        return std::trunc(record.min + span * normalised);
    case Curve::linear:
    default:
        return record.min + span * normalised;
    }
}
float normalisedFromPlain(const ParameterRecord& record, float plain);

} // namespace SynthBase
