/*
 * Pins how number text is parsed, how numbers are written and how text is split at a separator,
 * mostly through tables of input and exact expected result. A failing row prints its input.
 * Parsing and writing are also joined in a round trip.
 */
#include "engine/data/ini_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(IniValues, ParseNumberReadsTheLongestNumericPrefix)
{
    // No numeric row expects this value, so a row that does passes only if the text was refused.
    // Underflow counts as a number (1e-400 gives 0), overflow does not (1e400 gives the fallback).
    const double fallback = -77.0;
    const std::vector<std::pair<std::string, double>> cases = {
        {"12abc", 12},      {" -3.5", -3.5},     {"0x1A", 0},       {"1e", 1},         {"1e+", 1},
        {"2.5e3x", 2500},   {".5", 0.5},         {"-.5", -0.5},     {"+7", 7},         {"1.", 1},
        {"\t42\r", 42},     {"1e+007", 1e7},     {"1E-2", 0.01},    {"007", 7},        {"1e-400", 0},
        {"abc", fallback},  {"", fallback},      {"inf", fallback}, {"nan", fallback}, {"- 3", fallback},
        {".", fallback},    {"-", fallback},     {"e5", fallback},  {"1e400", fallback},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parse_number_or_default(text, fallback), expected) << '"' << text << '"';
}

TEST(IniValues, NumberToStringUsesSixSignificantDigits)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {2.0, "2"},           {0.1, "0.1"},         {1.0 / 3, "0.333333"}, {1e7, "1e+07"},   {1234.567, "1234.57"},
        {-2, "-2"},           {2.5, "2.5"},         {0.0001, "0.0001"},    {0.00001, "1e-05"}, {123456, "123456"},
        {1234567, "1.23457e+06"}, {0.0, "0"},      {-0.5, "-0.5"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(number_to_string(value), expected) << value;
}

TEST(IniValues, NumbersReadBackAsWritten)
{
    // Each value has at most six significant digits; 1.0 / 3 would come back as 0.333333.
    for (double value : {3.0, -2.0, 2.5, 1234.57, 1e+07, 0.333333})
        EXPECT_EQ(parse_number_or_default(number_to_string(value), 0.0), value);
}

TEST(IniValues, IntToString)
{
    EXPECT_EQ(int_to_string(0), "0");
    EXPECT_EQ(int_to_string(-42), "-42");
    EXPECT_EQ(int_to_string(INT_MIN), "-2147483648");
}

TEST(IniValues, SplitByChar)
{
    // An empty piece after the last separator is dropped, others stay: "a,,b," gives three pieces,
    // "," gives one.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a,,b,", {"a", "", "b"}}, {",", {""}}, {"", {}}, {"a", {"a"}}, {",a", {"", "a"}}, {" a , b ", {" a ", " b "}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> pieces;
        split_by_char(text, ',', pieces);
        EXPECT_EQ(pieces, expected) << '"' << text << '"';
    }
}

TEST(IniValues, SplitAppends)
{
    // Earlier contents stay in front of the new pieces.
    std::vector<std::string> pieces{"old"};
    split_by_char("x;y", ';', pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"old", "x", "y"}));
}

}  // namespace
