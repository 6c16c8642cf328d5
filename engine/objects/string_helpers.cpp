/*
 * Cuts, searches and lowercases byte strings, checking starts before substr, which throws for one
 * past the end. string_slice moves a bad start into range, while safe_substring gives up and
 * returns an empty string.
 */
#include "engine/objects/string_helpers.h"

#include <algorithm>
#include <cctype>

namespace {

std::string::size_type length_or_rest(int length)
{
    return length < 0 ? std::string::npos : static_cast<std::string::size_type>(length);
}

}  // namespace

std::string string_slice(const std::string& s, int start, int length)
{
    long long size = static_cast<long long>(s.size());
    // For "abcdef", start -2 becomes 4, the position of "ef"; start -9 becomes -3, which the clamp
    // raises to 0.
    long long from = start < 0 ? start + size : start;
    from = std::clamp<long long>(from, 0, size);
    return s.substr(static_cast<std::size_t>(from), length_or_rest(length));
}

std::string safe_substring(const std::string& s, int position, int length)
{
    if (position < 0 || static_cast<std::size_t>(position) > s.size())
        return {};
    return s.substr(static_cast<std::size_t>(position), length_or_rest(length));
}

int string_find(const std::string& s, const std::string& needle, int start)
{
    if (start < 0)
        return -1;
    auto found = s.find(needle, static_cast<std::size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int string_length(const std::string& s)
{
    return static_cast<int>(s.size());
}

std::string string_left(const std::string& s, int n)
{
    return s.substr(0, static_cast<std::size_t>(std::max(n, 0)));
}

std::string to_lower_copy(std::string s)
{
    // tolower is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative, hence the unsigned cast.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
