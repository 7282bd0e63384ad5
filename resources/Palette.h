#pragma once

#include <cstdint>

// The named colours of the window, its controls and the preset browser (ARGB), as the skin's art
// uses them. Drawing code names a colour here instead of writing it out.
namespace Palette
{
// The window around the content, and the dark of whatever stands in for missing art (pop-up and
// panel fills, LEDs that are off, the empty list's text).
inline constexpr std::uint32_t window = 0xff202020;
// The light blue-grey content behind the controls.
inline constexpr std::uint32_t content = 0xffd3e6f2;
// Text and lines on the content: captions, readouts, the version, the preset's name, the divider.
inline constexpr std::uint32_t caption = 0xff4a4a4a;
// The preset's name once the sound no longer matches the preset.
inline constexpr std::uint32_t detachedCaption = 0xff804a4a;
// The amplitude envelope's curve.
inline constexpr std::uint32_t envelope = 0xff4c4e51;
// Light surfaces: the menus' panel, the smallest knob's cap.
inline constexpr std::uint32_t lightPanel = 0xfffafafa;
// The browser's dialogue boxes over a dimmed window, with their light text field.
inline constexpr std::uint32_t dialogue = 0xff333333;
inline constexpr std::uint32_t dialogueDim = 0xaa000000;
inline constexpr std::uint32_t dialogueField = 0xffeeeeee;
// Buttons and knobs drawn without their art.
inline constexpr std::uint32_t fallbackFill = 0xa0222222;
} // namespace Palette
