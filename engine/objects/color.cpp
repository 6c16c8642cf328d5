/*
 * Builds colours from integer channels, clamping each to a byte.
 */
#include "engine/objects/color.h"

#include <algorithm>

std::uint8_t clamp_byte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Keeps the low 8 bits of each part instead of clamping: 256 becomes 0, where clamp_byte gives
// 255.
std::uint32_t pack_color(int first, int second, int third, int fourth)
{
    return (static_cast<std::uint32_t>(first) & 0xFF) | (static_cast<std::uint32_t>(second) & 0xFF) << 8 |
           (static_cast<std::uint32_t>(third) & 0xFF) << 16 | (static_cast<std::uint32_t>(fourth) & 0xFF) << 24;
}

Color::Color(int red, int green, int blue, int alpha)
    : r(clamp_byte(red)), g(clamp_byte(green)), b(clamp_byte(blue)), a(clamp_byte(alpha))
{
}

Color Color::from_bgr(int bgr)
{
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    return Color(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 255);
}
