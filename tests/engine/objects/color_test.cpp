/*
 * Checks that colour components are clamped to 0 to 255 while packing only masks them, with red in
 * the lowest byte.
 */
#include "engine/objects/color.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Color, ComponentsAreClamped)
{
    Color color(300, -5, 128, 255);
    EXPECT_EQ(color, Color(255, 0, 128, 255));
    EXPECT_EQ(color.to_int(), 0xFF8000FFu);  // red in the lowest byte
}

TEST(Color, InvertedAlpha)
{
    Color color;
    color.set_inverted_alpha(64);
    EXPECT_EQ(color.a, 191);
    EXPECT_EQ(color.inverted_alpha(), 64);
    color.set_inverted_alpha(-10);
    EXPECT_EQ(color.a, 255);
    color.set_inverted_alpha(300);
    EXPECT_EQ(color.a, 0);
    color.set_inverted_alpha(INT_MIN);  // no overflow on the way to the clamp
    EXPECT_EQ(color.a, 255);
    color.set_alpha(999);
    EXPECT_EQ(color.a, 255);
}

TEST(Color, PackTakesTheLowByteOfEach)
{
    // Masking keeps 0x01 of 0x101 and 0xFF of 0x1FF, where clamping would give 255 for both.
    EXPECT_EQ(pack_color(0x101, 2, 3, 0x1FF), 0xFF030201u);
    EXPECT_EQ(clamp_byte(-1), 0);
    EXPECT_EQ(clamp_byte(256), 255);
    // The low byte 0x4B is red, 75.
    EXPECT_EQ(Color::from_bgr(0x2E2E4B), Color(75, 46, 46, 255));
}

}  // namespace
