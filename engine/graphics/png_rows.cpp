/*
 * Turns the stored rows of a PNG into 32-bit pixels whose bytes lie in memory as red, green, blue,
 * alpha. unfilter_row first undoes a row's filter in place, which needs the row above already
 * restored, and PngRowConverter then reads the restored bytes. The converter's constructor reduces
 * the transparency data to a colour key or to a table with one finished pixel per sample value, so
 * convert does no palette or grey arithmetic per pixel. The table and the unpacking of small
 * samples divide by values derived from the bit depth, so the format has to be one that is_valid
 * accepts.
 */
#include "engine/graphics/png_rows.h"

#include <cstdlib>
#include <cstring>

namespace {

// One pixel from its bytes, in memory order red, green, blue, alpha.
std::uint32_t pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    // Going through bytes rather than shifts gives the same memory order on any machine, matching
    // the plain copy that convert makes of 8-bit RGBA rows.
    const std::uint8_t bytes[4] = {red, green, blue, alpha};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

std::uint16_t sample16(const std::uint8_t* bytes)
{
    return std::uint16_t(bytes[0] << 8 | bytes[1]);
}

// Picks the neighbour closest to left + above - corner; ties go to left, then above. With left 10,
// above 20 and corner 12 the distances are 8, 2 and 6, so above is chosen.
std::uint8_t paeth(int left, int above, int corner)
{
    const int to_left = std::abs(above - corner), to_above = std::abs(left - corner),
              to_corner = std::abs(left + above - 2 * corner);
    if (to_left <= to_above && to_left <= to_corner)
        return std::uint8_t(left);
    return std::uint8_t(to_above <= to_corner ? above : corner);
}

}  // namespace

bool PngFormat::is_valid() const
{
    switch (color_type) {
    case grey:
        return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8 || bit_depth == 16;
    case palette:
        return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8;
    case rgb:
    case grey_alpha:
    case rgba:
        return bit_depth == 8 || bit_depth == 16;
    default:
        return false;
    }
}

int PngFormat::channels() const
{
    switch (color_type) {
    case rgb:
        return 3;
    case grey_alpha:
        return 2;
    case rgba:
        return 4;
    default:
        return 1;
    }
}

bool unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t size,
                  int distance)
{
    // The left neighbour of byte i is byte i - d. The loops run forwards because that byte must
    // already be restored when it is read. Sums wrap modulo 256: 200 + 100 gives 44.
    const std::size_t d = std::size_t(distance);
    switch (filter) {
    case 0:  // none
        return true;
    case 1:  // sub
        for (std::size_t i = d; i < size; ++i)
            row[i] = std::uint8_t(row[i] + row[i - d]);
        return true;
    case 2:  // up
        // Without a row above, the missing bytes count as zero, so the row is already right.
        if (previous)
            for (std::size_t i = 0; i < size; ++i)
                row[i] = std::uint8_t(row[i] + previous[i]);
        return true;
    case 3:  // average
        for (std::size_t i = 0; i < size; ++i) {
            const int left = i >= d ? row[i - d] : 0, above = previous ? previous[i] : 0;
            // The sum is taken as int, so it keeps its ninth bit: 255 and 255 average to 255.
            row[i] = std::uint8_t(row[i] + ((left + above) >> 1));
        }
        return true;
    case 4:  // Paeth
        // With above and corner zero, the predictor always yields left, which is the sub filter.
        if (!previous)
            return unfilter_row(1, row, nullptr, size, distance);
        // The first d bytes have no left or corner; with both zero the predictor yields above.
        for (std::size_t i = 0; i < d && i < size; ++i)
            row[i] = std::uint8_t(row[i] + previous[i]);
        for (std::size_t i = d; i < size; ++i)
            row[i] = std::uint8_t(row[i] + paeth(row[i - d], previous[i], previous[i - d]));
        return true;
    default:
        return false;
    }
}

PngRowConverter::PngRowConverter(PngFormat format, PngColours colours) : format_(format)
{
    const auto& trns = colours.transparency;
    // The key is stored as two bytes per sample at every depth, and only the low bit_depth bits
    // count: at depth 8, 0x01ff becomes 0xff.
    const std::uint16_t mask = format.bit_depth == 16 ? 0xffff : std::uint16_t((1 << format.bit_depth) - 1);
    if (format.color_type == PngFormat::grey && trns.size() == 2) {
        keyed_ = true;
        key_[0] = std::uint16_t(sample16(trns.data()) & mask);
    }
    else if (format.color_type == PngFormat::rgb && trns.size() == 6) {
        keyed_ = true;
        for (int c = 0; c < 3; ++c)
            key_[c] = std::uint16_t(sample16(trns.data() + 2 * c) & mask);
    }
    // Must come after the key is set, since the grey table reads it.
    if (format.color_type == PngFormat::palette || (format.color_type == PngFormat::grey && format.bit_depth <= 8))
        fill_index_table(colours);
}

// Palette entries past the palette's end are black; transparency entries past the chunk's end
// are opaque. Grey samples are spread over 0-255 by repeating their bits.
void PngRowConverter::fill_index_table(PngColours colours)
{
    if (format_.color_type == PngFormat::palette) {
        const std::size_t entries = colours.palette.size() / 3;
        for (std::size_t i = 0; i < table_.size(); ++i) {
            const std::uint8_t* rgb = i < entries ? &colours.palette[3 * i] : nullptr;
            const std::uint8_t alpha = i < colours.transparency.size() ? colours.transparency[i] : 255;
            table_[i] = rgb ? pixel(rgb[0], rgb[1], rgb[2], alpha) : pixel(0, 0, 0, alpha);
        }
        return;
    }
    const int levels = 1 << format_.bit_depth;
    for (int sample = 0; sample < int(table_.size()); ++sample) {
        // At depth 2 the samples 0 to 3 become 0, 85, 170 and 255. The remainder keeps entries
        // past the last level within 0-255.
        const std::uint8_t grey = std::uint8_t(sample % levels * 255 / (levels - 1));
        const bool clear = keyed_ && sample == key_[0];
        table_[std::size_t(sample)] = pixel(grey, grey, grey, clear ? 0 : 255);
    }
}

void PngRowConverter::convert_indexed(const std::uint8_t* row, std::uint32_t* out, std::size_t count) const
{
    const int depth = format_.bit_depth;
    if (depth == 8) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = table_[row[i]];
        return;
    }
    const int per_byte = 8 / depth, mask = (1 << depth) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        // The leftmost pixel sits in the highest bits: at depth 2, pixel 1 is shifted down by 4
        // and pixel 3 by 0.
        const int shift = 8 - depth * (1 + int(i % std::size_t(per_byte)));
        out[i] = table_[std::size_t(row[i / std::size_t(per_byte)] >> shift & mask)];
    }
}

void PngRowConverter::convert(const std::uint8_t* row, std::uint32_t* out, std::size_t count) const
{
    const bool wide = format_.bit_depth == 16;
    switch (format_.color_type) {
    case PngFormat::rgba:
        if (!wide) {
            std::memcpy(out, row, count * 4);
            return;
        }
        for (std::size_t i = 0; i < count; ++i, row += 8)
            out[i] = pixel(row[0], row[2], row[4], row[6]);
        return;
    case PngFormat::rgb:
        if (!wide) {
            for (std::size_t i = 0; i < count; ++i, row += 3) {
                const bool clear = keyed_ && row[0] == key_[0] && row[1] == key_[1] && row[2] == key_[2];
                out[i] = pixel(row[0], row[1], row[2], clear ? 0 : 255);
            }
            return;
        }
        for (std::size_t i = 0; i < count; ++i, row += 6) {
            // The key is compared at full 16 bits, before the low bytes go: 0x1234 and 0x1235 give
            // the same output level, but only the one equal to the key turns clear.
            const bool clear = keyed_ && sample16(row) == key_[0] && sample16(row + 2) == key_[1] &&
                               sample16(row + 4) == key_[2];
            out[i] = pixel(row[0], row[2], row[4], clear ? 0 : 255);
        }
        return;
    case PngFormat::grey_alpha:
        for (std::size_t i = 0; i < count; ++i, row += wide ? 4 : 2)
            out[i] = wide ? pixel(row[0], row[0], row[0], row[2]) : pixel(row[0], row[0], row[0], row[1]);
        return;
    case PngFormat::grey:
        if (wide) {
            for (std::size_t i = 0; i < count; ++i, row += 2) {
                const bool clear = keyed_ && sample16(row) == key_[0];
                out[i] = pixel(row[0], row[0], row[0], clear ? 0 : 255);
            }
            return;
        }
        convert_indexed(row, out, count);
        return;
    default:  // palette
        convert_indexed(row, out, count);
        return;
    }
}
