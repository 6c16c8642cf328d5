// Decoration objects follow the rhythm of the room's sync source, the music track that string 0
// of the music definitions names: a pattern of that track (one character per equal slice of the
// track, "X" on a beat), the play position of the channel that plays it and the track's length.
// The reading is kept in global string 6 and global values 6 and 7, so that a pass in which no
// emitter plays the sync source decides by the last reading.
#pragma once

#include <string>

#include "engine/core/frame.h"

// Reads the pattern of that key, the position and the length when a music emitter plays the sync
// source; true when one does (otherwise the kept reading stays).
bool read_music_sync(Frame& frame, const std::string& pattern_key);
// The kept reading falls on a beat of its pattern.
bool music_sync_on_beat(Frame& frame);
