// Colours as the engine passes them around: four bytes, and a packed 32-bit form with red lowest.
#pragma once

#include <cstdint>

std::uint8_t clamp_byte(int value);

// Packs the low byte of each argument: first in bits 0-7, second in 8-15, third in 16-23, fourth in 24-31.
std::uint32_t pack_color(int first, int second, int third, int fourth);

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    Color() = default;
    Color(int red, int green, int blue, int alpha);  // each component clamped to 0-255

    // 0xBBGGRR, as event code writes colours without alpha; alpha becomes 255.
    static Color from_bgr(int bgr);

    void set_alpha(int alpha) { a = clamp_byte(alpha); }
    // Event code speaks of opacity as "inverted alpha": 0 is opaque, 255 transparent.
    void set_inverted_alpha(int value) { a = clamp_byte(value > 255 ? 0 : value < 0 ? 255 : 255 - value); }
    int inverted_alpha() const { return 255 - a; }

    std::uint32_t to_int() const { return pack_color(r, g, b, a); }

    friend bool operator==(const Color&, const Color&) = default;
};
