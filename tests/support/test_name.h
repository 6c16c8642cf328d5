// The name of a parameterised case, for GoogleTest, from the words that describe it: letters and
// digits stay, every other character ends a word, and each word starts with a capital, so
// "plain 16-bit PCM" is named "Plain16BitPCM".
#pragma once

#include <cctype>
#include <string>
#include <string_view>

inline std::string test_name(std::string_view words)
{
    std::string name;
    bool word_start = true;
    for (char c : words) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte)) {
            word_start = true;
            continue;
        }
        name += word_start ? static_cast<char>(std::toupper(byte)) : c;
        word_start = false;
    }
    return name;
}
