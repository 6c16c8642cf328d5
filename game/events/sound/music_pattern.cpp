/*
 * Maps a position in a track to one pattern character.
 */
#include "game/events/sound/music_pattern.h"

#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"

std::string pattern_character(const std::string& pattern, double position_ms, double length_ms)
{
    // At 500 of 2000 ms, 8 characters give index 2; a zero length gives index 0.
    const double slice = std::floor(position_ms / length_ms * static_cast<double>(pattern.size()));
    return safe_substring(pattern, std::isfinite(slice) ? saturate_to_int(slice) : 0, 1);
}
