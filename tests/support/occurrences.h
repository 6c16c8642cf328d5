// How often a text holds a part, as tests count the lines that a run prints.
#pragma once

#include <string>

inline int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
