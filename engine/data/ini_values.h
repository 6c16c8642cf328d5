// Text helpers of INI values: numbers read from and written into values, and list values split
// at a delimiter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The number at the start of the text, read as a stream reads a double: leading white space
// skipped, an optional sign, digits with an optional fraction and exponent; the longest such
// prefix counts and the rest is ignored ("12abc" gives 12, "1e" gives 1, "0x1A" gives 0). The
// fallback when no number starts the text (empty, "abc", "inf", "nan") or it overflows a double.
double parse_number_or_default(std::string_view text, double fallback);

// Six significant digits, trailing zeros dropped, scientific form for exponents below -4 or from
// 6 on: 2.0 gives "2", one third "0.333333", ten million "1e+07".
std::string number_to_string(double value);
std::string int_to_string(int value);

// Appends the pieces between delimiters, untrimmed: "a,,b," gives a, "", b; a delimiter at the
// very end adds no piece and an empty text adds none.
void split_by_char(std::string_view text, char delimiter, std::vector<std::string>& pieces);
