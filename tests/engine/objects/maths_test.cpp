/*
 * Checks the numeric helpers with tables of inputs and worked results: comparison by code,
 * rounding, range functions, waves and degrees. The float functions come first, and their integer
 * twins are then held to the same formulas with the result rounded half away from zero. Zero
 * divisors and values beyond the range of int are part of the contract: the floats give infinity
 * or not-a-number, and the integers saturate or give 0.
 */
#include "engine/objects/maths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(Maths, CompareByOperator)
{
    // Code 0 holds for equal and 1 for different numbers, 3 for a smaller first one, and 4 and 5
    // both accept equality. A code outside the table, such as 6 or -1, gives false.
    struct Case {
        float a, b;
        int code;
        bool result;
    } cases[] = {{1, 2, 3, true}, {1, 2, 2, false}, {1, 1, 4, true}, {1, 1, 5, true}, {1, 1, 0, true},
                 {1, 2, 1, true}, {1, 1, 6, false}, {1, 1, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(compare_by_operator(c.a, c.b, c.code), c.result) << c.a << " " << c.code << " " << c.b;
    EXPECT_EQ(select_by_comparison(1, 2, 3, 10, 20), 10);
    EXPECT_EQ(select_string_by_comparison(1, 2, 2, "yes", "no"), "no");
    // The comparison holds, so 2.5 is chosen and then rounded to 3.
    EXPECT_EQ(select_by_comparison_int(1, 2, 3, 2.5f, 0), 3);
}

TEST(Maths, Rounding)
{
    struct Case {
        float x;
        int result;
    } cases[] = {{2.5f, 3}, {-2.5f, -3}, {0.0f, 0}, {0.49f, 0}, {-0.5f, -1}, {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    // Converting a float that does not fit into an int is undefined in C++, so 1e20 has to be
    // caught before the cast and saturate.
    for (const Case& c : cases)
        EXPECT_EQ(round_half_away(c.x), c.result) << c.x;
    EXPECT_EQ(round_half_away(NAN), 0);
    EXPECT_EQ(round_half_away(INFINITY), INT_MAX);
    // The two roundings part at negative ties: round_int takes -2.5 up to -2, where
    // round_half_away gives -3.
    EXPECT_EQ(round_int(-2.5), -2);
    EXPECT_EQ(round_int(2.5), 3);
    EXPECT_EQ(round_int(NAN), 0);
}

TEST(Maths, FloatFunctionsFromTheTable)
{
    // Bounds may come in either order. Mirroring folds the excess back, so 12 in 0 to 10 becomes
    // 10 - 2 = 8. A wave repeats with its period: the rising saw at 1.25 stands at a quarter, 25
    // of 100.
    struct Case {
        const char* name;
        float result, expected;
    } cases[] = {
        {"nearest tie", nearest_of_two(5, 3, 7), 3},
        {"nearest", nearest_of_two(6, 3, 7), 7},
        {"clamp reversed bounds", clamp_value(12, 10, 0), 10},
        {"clamp below", clamp_value(-1, 10, 0), 0},
        {"wrap above", wrap_into_range(370, 0, 360), 10},
        {"wrap below", wrap_into_range(-10, 0, 360), 350},
        {"mirror above", mirror_into_range(12, 0, 10), 8},
        {"mirror below", mirror_into_range(-3, 0, 10), 3},
        {"mirror reversed", mirror_into_range(12, 10, 0), 8},
        {"approach up", approach_value(9, 5, 10), 10},
        {"approach down", approach_value(3, 5, 0), 0},
        {"square first half", wave_value(5, 0.25f, 0, 1, -1, 1), -1},
        {"square second half", wave_value(5, 0.75f, 0, 1, -1, 1), 1},
        {"sine quarter", wave_value(0, 0.25f, 0, 1, -1, 1), 1},
        {"cosine start", wave_value(1, 0, 0, 1, 0, 10), 10},
        {"rising saw", wave_value(2, 1.25f, 0, 1, 0, 100), 25},
        {"falling saw", wave_value(3, 0.25f, 0, 1, 0, 100), 75},
        {"triangle peak", wave_value(4, 0.5f, 0, 1, 0, 10), 10},
        {"triangle back", wave_value(4, 0.75f, 0, 1, 0, 10), 5},
        {"unknown wave", wave_value(9, 0.5f, 0, 1, 0, 10), 0},
        {"normalize", normalize_in_range(5, 0, 20, false), 0.25f},
        {"normalize clamped", normalize_in_range(30, 0, 20, true), 1},
        {"map", map_range(5, 0, 10, 100, 200, false), 150},
        {"map clamped", map_range(20, 0, 10, 200, 100, true), 100},
        {"positive fmod", positive_fmod(-1, 360), 359},
        {"positive fmod negative divisor", positive_fmod(1, -360), -359},
        {"interpolate", interpolate(0.5f, 10, 20, false), 15},
        {"interpolate clamped", interpolate(2, 20, 10, true), 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.result, c.expected, 1e-3) << c.name;
}

TEST(Maths, IntTwinsRoundHalfAway)
{
    EXPECT_EQ(interpolate_int(0.5f, 0, 5, false), 3);
    EXPECT_EQ(interpolate_int(0.5f, 0, -5, false), -3);
    // A quarter of the way from 0 to 10 is 2.5, a tie, which goes to 3.
    EXPECT_EQ(map_range_int(1, 0, 4, 0, 10, false), 3);
    EXPECT_EQ(clamp_int(7.5f, 0, 10), 8);
    EXPECT_EQ(wrap_into_range_int(370, 0, 360), 10);
    EXPECT_EQ(approach_value_int(0, 2.5f, 10), 3);
    EXPECT_EQ(normalize_in_range_int(5, 0, 10, false), 1);
}

TEST(Maths, DivisionByZeroGivesInfinityOrNan)
{
    EXPECT_TRUE(std::isnan(normalize_in_range(3, 3, 3, false)));
    EXPECT_TRUE(std::isinf(map_range(5, 3, 3, 0, 1, false)));
    // Integer twins of such results saturate, and not-a-number gives 0.
    EXPECT_EQ(map_range_int(5, 3, 3, 0, 1, false), INT_MAX);
    // (0 - 3) / 0 is minus infinity, hence the lower limit, while 0 / 0 in the next line is not a
    // number.
    EXPECT_EQ(normalize_in_range_int(0, 3, 3, false), INT_MIN);
    EXPECT_EQ(normalize_in_range_int(3, 3, 3, false), 0);
}

TEST(Maths, AnglesAndStashedOperands)
{
    EXPECT_NEAR(sin_degrees(90), 1.0, 1e-12);
    EXPECT_NEAR(cos_degrees(180), -1.0, 1e-12);
    EXPECT_NEAR(atan2_degrees(1, -1), 135.0, 1e-12);
    double place;
    EXPECT_EQ(pow_stashed(stash_pow_operand(2.0, place), 10.0), 1024.0);
    // The remainder keeps the sign of the dividend, -7 = -2 x 3 - 1, unlike positive_fmod, which
    // turns -1 modulo 360 into 359.
    EXPECT_EQ(fmod_stashed(stash_mod_operand(-7.0, place), 3.0), -1.0);
    EXPECT_EQ(absolute_value(-2.5), 2.5);
}

}  // namespace
