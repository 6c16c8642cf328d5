// Byte-string helpers of event code; positions count bytes from 0. Out-of-range positions give
// a defined, in-bounds result.
#pragma once

#include <string>

// A negative start counts from the end, a negative length means to the end; a start still
// outside the string is clamped to it.
std::string string_slice(const std::string& s, int start, int length);
// Empty when the position is negative or past the end; a negative length means to the end.
std::string safe_substring(const std::string& s, int position, int length);
// Position of needle at or after start, or -1 (also for a negative start).
int string_find(const std::string& s, const std::string& needle, int start);
int string_length(const std::string& s);
// The first n bytes (empty for a negative n).
std::string string_left(const std::string& s, int n);
// Every byte through the C locale's tolower.
std::string to_lower_copy(std::string s);
