// The patterns of INI searches and deletions: byte-wise, case-sensitive, with '*' only as the
// whole pattern, at its start or at its end.
#pragma once

#include <string_view>

// First rule that applies: an empty pattern or text matches only its equal ("*" does not match
// an empty text); "*" matches anything; "*rest" matches texts ending in rest (taken literally);
// "rest*" matches texts starting with rest; a '*' elsewhere prints "Generic wildcard not
// implemented yet: " and the pattern, and matches nothing; otherwise the texts must be equal.
bool wildcard_match(std::string_view pattern, std::string_view text);
