// Pictures like a game's sprites, for benchmarks that decode a realistic bank.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// RGBA pixels of a sprite: a body shaded in a few bands with a dark outline, a little dithered
// texture and some stripes on a transparent field; one in eight is opaque (a tile).
std::vector<std::uint8_t> sprite_pixels(int width, int height, std::mt19937& random);

// The pixels as a PNG, compressed with libpng's defaults.
std::string encode_sprite_png(int width, int height, const std::vector<std::uint8_t>& rgba);
