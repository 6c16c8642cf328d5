// Music patterns: a text with one character per equal slice of a music track ("X" marks the
// beats that blocks, sensors and the player's transformation follow).
#pragma once

#include <string>

// The character of the pattern under the track's play position: the slice floor(position /
// length x the pattern's length). A length of 0 gives no finite quotient, which reads as the
// first slice; a slice outside the pattern reads as the empty text.
std::string pattern_character(const std::string& pattern, double position_ms, double length_ms);
