// The row stage of PNG decoding: undoing a row's filter, and turning a row of any PNG pixel
// format into the engine's 8-bit RGBA pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The pixel format of a PNG, as its header gives it.
struct PngFormat {
    int color_type = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA
    int bit_depth = 0;   // bits per sample: 1, 2, 4, 8 or 16

    static constexpr int grey = 0, rgb = 2, palette = 3, grey_alpha = 4, rgba = 6;

    // False for a combination of colour type and bit depth that PNG does not allow.
    bool is_valid() const;
    int channels() const;
    int bits_per_pixel() const { return channels() * bit_depth; }
    // The distance in bytes between a byte and the one of the pixel to its left that the row
    // filters use (1 for formats of less than a byte per pixel).
    int filter_distance() const { return bits_per_pixel() < 8 ? 1 : bits_per_pixel() / 8; }
    std::uint64_t row_bytes(std::uint64_t width) const { return (width * std::uint64_t(bits_per_pixel()) + 7) / 8; }
    bool has_alpha_channel() const { return (color_type & 4) != 0; }
};

// Undoes the filter of one row in place. previous is the row above it, already unfiltered, or
// null for the first row of a picture or of an interlace pass. False for an unknown filter type.
bool unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t size,
                  int distance);

// The optional chunks that change pixels: the palette and the transparency chunk, as stored.
struct PngColours {
    std::span<const std::uint8_t> palette;       // 3 bytes per entry
    std::span<const std::uint8_t> transparency;  // tRNS data; empty when there is none
};

// Turns unfiltered rows of one format into RGBA pixels as the engine wants them: palettes
// expanded, grey spread to red, green and blue, 16-bit samples cut to their high byte, a missing
// alpha channel made opaque, and the transparency chunk turned into alpha (alpha 0 on the pixels
// it names).
class PngRowConverter {
public:
    PngRowConverter(PngFormat format, PngColours colours);

    // Writes count pixels from row to out.
    void convert(const std::uint8_t* row, std::uint32_t* out, std::size_t count) const;

private:
    // The samples of palette pictures and of grey pictures of up to 8 bits go through one table
    // of RGBA pixels.
    void fill_index_table(PngColours colours);
    void convert_indexed(const std::uint8_t* row, std::uint32_t* out, std::size_t count) const;

    PngFormat format_;
    bool keyed_ = false;                    // a transparency chunk names one colour (grey or RGB)
    std::array<std::uint16_t, 3> key_{};    // that colour, as stored samples
    std::array<std::uint32_t, 256> table_;  // indexed formats: sample -> pixel
};
