// The sync tracks that room objects follow: one character per equal slice of the song that plays
// the room's sync source, "X" on a beat. A track is read into the global scratch cells (scratch_text
// the track, scratch_a and scratch_b the play position and the song's length in milliseconds) and
// tested there.
#pragma once

#include <string>

#include "engine/core/frame.h"

// While a music emitter plays the room's sync source, reads the track that the key names in the
// source's music group into the scratch cells; otherwise they keep what they held, so that a pass
// in which no emitter plays the source decides by the last reading.
void read_sync_track(Frame& frame, const std::string& key);

// The scratch cells' track has a beat under the play position.
bool on_sync_beat(const Frame& frame);
