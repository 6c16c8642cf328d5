/*
 * Decides a match by a fixed order of checks, where the first that applies gives the answer.
 */
#include "engine/data/wildcard.h"

#include <iostream>

bool wildcard_match(std::string_view pattern, std::string_view text)
{
    if (pattern.empty() || text.empty())
        return pattern == text;
    if (pattern == "*")
        return true;
    // Only the leading '*' is special here: "*a*" matches texts that end in "a*".
    if (pattern.front() == '*')
        return text.ends_with(pattern.substr(1));
    if (pattern.back() == '*')
        return text.starts_with(pattern.substr(0, pattern.size() - 1));
    if (pattern.find('*') != std::string_view::npos) {
        std::cout << "Generic wildcard not implemented yet: " << pattern << std::endl;
        return false;
    }
    return pattern == text;
}
