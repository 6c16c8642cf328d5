/*
 * Converts INI value text to numbers and back, and cuts list values into pieces. Parsing first
 * measures how much of the text is a number and converts only that slice, so whatever follows it
 * cannot affect the result. The functions share no state; split_by_char adds to the vector its
 * caller owns.
 */
#include "engine/data/ini_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/data/ini_format.h"

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns i unchanged when no digit stands there, which is how decimal_prefix_length detects a
// missing fraction or exponent.
std::size_t skip_digits(std::string_view s, std::size_t i)
{
    while (i < s.size() && is_digit(s[i]))
        ++i;
    return i;
}

// Length of the longest prefix of s that reads as a decimal number without its sign, 0 when none.
std::size_t decimal_prefix_length(std::string_view s)
{
    std::size_t i = skip_digits(s, 0);
    bool has_digits = i > 0;
    if (i < s.size() && s[i] == '.') {
        std::size_t after_fraction = skip_digits(s, i + 1);
        // Digits on either side of the point are enough: "5." and ".5" are numbers, a lone "." is
        // not.
        has_digits = has_digits || after_fraction > i + 1;
        i = after_fraction;
    }
    if (!has_digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-'))
            ++exponent;
        std::size_t after_exponent = skip_digits(s, exponent);
        if (after_exponent > exponent)
            i = after_exponent;  // an exponent without digits is not part of the number
    }
    return i;
}

}  // namespace

double parse_number_or_default(std::string_view text, double fallback)
{
    std::size_t start = 0;
    while (start < text.size() && is_ini_space(text[start]))
        ++start;
    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-'))
        negative = text[start++] == '-';
    std::string_view rest = text.substr(start);
    // Measuring first also keeps out "inf" and "nan", which std::from_chars would accept. The sign
    // is already consumed, so a second one, as in "+-5", gives length 0 and the fallback.
    std::size_t length = decimal_prefix_length(rest);
    if (length == 0)
        return fallback;

    double value = 0.0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + length, value);
    // std::from_chars reports overflow and underflow with the same error and leaves value
    // untouched, so strtod tells them apart: "1e999" becomes infinite and gives the fallback,
    // "1e-999" gives 0.
    if (error == std::errc::result_out_of_range) {
        // Too large gives the fallback; too small reads as the nearest tiny value or zero.
        value = std::strtod(std::string(rest.substr(0, length)).c_str(), nullptr);
        if (std::isinf(value))
            return fallback;
    } else if (error != std::errc() || end != rest.data() + length) {
        return fallback;
    }
    return negative ? -value : value;
}

std::string number_to_string(double value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // std::to_chars writes no terminating null, so the string is built from both ends of the
    // written range.
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string int_to_string(int value)
{
    return std::to_string(value);
}

void split_by_char(std::string_view text, char delimiter, std::vector<std::string>& pieces)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos)
            end = text.size();
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}
