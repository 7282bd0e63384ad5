#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Where something sits around a rectangle: a caption around its control, a tooltip around the
// control it belongs to, a picture in a corner of the window.
enum class Placement : int
{
    above = 0,
    right = 1,
    below = 2,
    left = 3,
    aboveLeft = 4,
    aboveRight = 5,
    belowLeft = 6,
    belowRight = 7,
    centred = 8,
};

// How the sides a placement names are taken.
enum class PlacementStyle
{
    // Outside the rectangle; in a corner, outside it above or below and flush with the side named
    // (captions).
    flushCorners,
    // Outside the rectangle, in a corner diagonally off it (tooltips).
    outside,
    // Inside the rectangle, against the sides named.
    inside,
};

namespace PlacementGeometry
{
// Which way a placement points from the rectangle's middle along each axis: -1 (left, up), 0 or
// 1 (right, down). Nothing for a value that names no placement.
inline std::optional<juce::Point<int>> directionOf(Placement placement)
{
    switch (placement)
    {
    case Placement::above:
        return juce::Point<int>(0, -1);
    case Placement::right:
        return juce::Point<int>(1, 0);
    case Placement::below:
        return juce::Point<int>(0, 1);
    case Placement::left:
        return juce::Point<int>(-1, 0);
    case Placement::aboveLeft:
        return juce::Point<int>(-1, -1);
    case Placement::aboveRight:
        return juce::Point<int>(1, -1);
    case Placement::belowLeft:
        return juce::Point<int>(-1, 1);
    case Placement::belowRight:
        return juce::Point<int>(1, 1);
    case Placement::centred:
        return juce::Point<int>(0, 0);
    }
    return std::nullopt;
}

// One axis of the rectangle, as its users compute it: a tooltip from its control's centre, a
// caption from its control's edges.
struct Span
{
    float start, centre, end;

    static Span fromEdge(float start, float length) { return {start, start + length / 2, start + length}; }
    static Span aroundCentre(float centre, float half) { return {centre - half, centre, centre + half}; }
};

// Where an item of a length starts along one axis: centred on the span (direction 0), or at the
// side the direction names, outside the span a gap away or inside it flush with that side.
inline float along(int direction, bool outside, Span span, float length, float gap)
{
    if (direction == 0)
        return span.centre - length / 2;
    if (outside)
        return direction < 0 ? span.start - gap - length : span.end + gap;
    return direction < 0 ? span.start : span.end - length;
}

// A placement's direction along each axis, and whether it sits outside the rectangle along each.
struct Sides
{
    juce::Point<int> direction;
    bool outsideAcross, outsideUpDown;
};

inline std::optional<Sides> sidesOf(Placement placement, PlacementStyle style)
{
    const auto direction = directionOf(placement);
    if (!direction)
        return std::nullopt;
    const bool corner = direction->x != 0 && direction->y != 0;
    return Sides{*direction,
                 style == PlacementStyle::outside || (style == PlacementStyle::flushCorners && !corner),
                 style != PlacementStyle::inside};
}

// The top-left corner of an item of a size placed around a rectangle, a gap away where it sits
// outside. Nothing for a value that names no placement.
inline std::optional<juce::Point<float>> place(Placement placement, PlacementStyle style, Span across,
                                               Span upDown, juce::Point<float> size, float gap = 0.0f)
{
    const auto sides = sidesOf(placement, style);
    if (!sides)
        return std::nullopt;
    return juce::Point<float>(along(sides->direction.x, sides->outsideAcross, across, size.x, gap),
                              along(sides->direction.y, sides->outsideUpDown, upDown, size.y, gap));
}

// How a text in an item so placed is justified: against the rectangle where it sits outside it,
// against the side named where it sits flush with it. Centred for a value that names no
// placement.
inline juce::Justification justificationOf(Placement placement, PlacementStyle style)
{
    const auto sides = sidesOf(placement, style).value_or(Sides{{}, true, true});
    const auto side = [](int towards, bool outside, int before, int after, int centred)
    {
        if (towards == 0)
            return centred;
        return (towards < 0) == outside ? after : before;
    };
    return side(sides.direction.x, sides.outsideAcross, juce::Justification::left, juce::Justification::right,
                juce::Justification::horizontallyCentred) |
           side(sides.direction.y, sides.outsideUpDown, juce::Justification::top, juce::Justification::bottom,
                juce::Justification::verticallyCentred);
}

// The same for a rectangle given by its bounds.
inline std::optional<juce::Point<float>> place(Placement placement, PlacementStyle style,
                                               juce::Rectangle<float> area, juce::Point<float> size,
                                               float gap = 0.0f)
{
    return place(placement, style, Span::fromEdge(area.getX(), area.getWidth()),
                 Span::fromEdge(area.getY(), area.getHeight()), size, gap);
}
} // namespace PlacementGeometry
