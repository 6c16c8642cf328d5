// Music patterns: a text with one character per equal slice of a music track ("X" marks the
// beats that blocks, sensors and the player's transformation follow).
#pragma once

#include <string>

// The character of the pattern under the track's play position: the slice floor(position /
// length x the pattern's length). A length of 0 gives no finite quotient, which reads as the
// first slice; a slice outside the pattern reads as the empty text.
std::string pattern_character(const std::string& pattern, double position_ms, double length_ms);

class Frame3;

// The pattern events' scratch, from the room's sync source track (string sync_source of the
// music definitions) while a music emitter plays it: global string 6 the pattern under the key,
// global values 6 and 7 the track's playing position and its length, in ms. Without such an
// emitter the scratch keeps what it held, and the result is false.
bool read_sync_source(Frame3& frame, const std::string& pattern_key);

// A music emitter plays the room's sync source track.
bool sync_source_playing(Frame3& frame);

// The scratch's pattern has a beat ("X") under its position.
bool on_sync_beat(const Frame3& frame);
