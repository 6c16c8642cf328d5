// PNG decoding into the engine's pixel layout: 8-bit red, green, blue, alpha per pixel (red in the
// low byte of each 32-bit word), rows top to bottom, whatever the kind of PNG.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Decodes one PNG starting at the file's current position and stops right after its IEND chunk;
// it never reads past the end of the file.
// had_alpha is true only for PNGs that store an alpha channel (grey with alpha, RGBA); palette,
// grey and RGB pictures report false even when a transparency chunk gave them alpha.
// Returns null, with the out parameters unspecified, when the PNG is broken, truncated or too
// large to be a picture the engine could use.
std::unique_ptr<std::uint32_t[]> load_png(std::FILE* file, int& width, int& height, bool& had_alpha);

// Where a PNG is read from: a file at the PNG's first byte, of which only bytes_left bytes may be
// read. bytes_read tells how many bytes decoding took (after a success, the whole PNG).
struct PngSource {
    std::FILE* file = nullptr;
    std::uint64_t bytes_left = 0;
    std::uint64_t bytes_read = 0;
};
std::unique_ptr<std::uint32_t[]> load_png(PngSource& source, int& width, int& height, bool& had_alpha);

// Opens the path for reading and decodes it with load_png; null when it cannot be opened.
std::unique_ptr<std::uint32_t[]> load_png_file(const std::string& path, int& width, int& height,
                                              bool& had_alpha);
