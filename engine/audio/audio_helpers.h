// Small rules that every sound class shares: the OpenAL format of a channel count, the volume
// curve of stereo panning, the 0-100 volume clamp, and a diagnostic for pending OpenAL errors.
#pragma once

#include <string>

// The OpenAL format of 16-bit samples with this many interleaved channels; 0 when there is none
// (0, 3, 5, 9 or more channels).
int al_format_for_channels(int channels);

// Gain of one stereo side for x in 0..1: exactly 0 at 0 and 1 at 1, 2^(x*10000/600)/65535
// between, clamped to 0..1 (so it is 1 from x = 0.96 on and about 0.5 at x = 0.9).
double volume_curve(double x);

// The volume clamped to 0..100; NaN gives 0.
double clamp_volume(double volume);

// Writes one line to standard error naming a pending OpenAL error, if there is one:
// "An internal OpenAL call failed in FILE (LINE) : NAME, TEXT", FILE without its folders.
void check_al_error(const std::string& source_file, unsigned line);
