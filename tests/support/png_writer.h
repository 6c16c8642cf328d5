// Writes PNG files of every kind for tests, so that each test makes the pictures it reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class PngKind { grey = 0, rgb = 2, palette = 3, grey_alpha = 4, rgba = 6 };  // PNG colour types

// A picture as a PNG stores it: one value per sample, row by row (palette indices for palette
// pictures), each value below 2 to the bit depth.
struct PngContent {
    int width = 0, height = 0;
    PngKind kind = PngKind::rgba;
    int bit_depth = 8;
    bool interlaced = false;
    std::vector<std::uint16_t> samples;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> palette_alpha;                   // transparency chunk of a palette picture
    std::optional<std::array<std::uint16_t, 3>> transparent;  // transparency chunk: grey uses the first value
};

// An 8-bit RGBA PNG of these pixels (bytes red, green, blue, alpha, rows top to bottom).
PngContent rgba_png(int width, int height, const std::vector<std::uint8_t>& rgba);

// The encoded file; empty when libpng refused the content.
std::string encode_png(const PngContent& content);

// Pieces for hand-made broken files: the signature and one chunk with its length and CRC.
std::string png_signature();
std::string png_chunk(const std::string& type, const std::string& data);
// The 13 bytes of an IHDR chunk's data.
std::string png_header_data(std::uint32_t width, std::uint32_t height, int bit_depth, PngKind kind);
