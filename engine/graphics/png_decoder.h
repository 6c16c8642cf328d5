// PNG decoding into the engine's pixel layout: 8-bit red, green, blue, alpha per pixel (red in the
// low byte of each 32-bit word), rows top to bottom, whatever the kind of PNG.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Decodes one PNG starting at the file's current position and stops right after its IEND chunk.
// had_alpha is true only for PNGs that store an alpha channel (grey with alpha, RGBA); palette,
// grey and RGB pictures report false even when a transparency chunk gave them alpha.
// Returns null, with the out parameters unspecified, when the PNG is broken, truncated or too
// large to be a picture the engine could use.
std::unique_ptr<std::uint32_t[]> load_png(std::FILE* file, int& width, int& height, bool& had_alpha);

// Opens the path for reading and decodes it with load_png; null when it cannot be opened.
std::unique_ptr<std::uint32_t[]> load_png_file(const std::string& path, int& width, int& height,
                                              bool& had_alpha);
