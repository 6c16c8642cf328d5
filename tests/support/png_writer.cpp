/*
 * Encodes a described picture into PNG bytes in memory with libpng, and builds single chunks by
 * hand for files that libpng would not write. encode_png first lays the samples out as rows, then
 * hands pointers to them to write(), which sets the header, the palette and the transparency
 * before the pixels, while a callback collects the output in a string. The hand-made pieces do not
 * go through libpng's writer and take their values unchecked.
 */
#include "tests/support/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace {

int samples_per_pixel(PngKind kind)
{
    switch (kind) {
    case PngKind::grey:
    case PngKind::palette:
        return 1;
    case PngKind::grey_alpha:
        return 2;
    case PngKind::rgb:
        return 3;
    case PngKind::rgba:
        return 4;
    }
    return 0;
}

// libpng calls this for each piece of output; the io pointer is the string that write()
// registered.
void append_to_string(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Rows as libpng takes them: depths below 8 one sample per byte (packed by libpng), 16 bits
// big-endian.
std::vector<std::vector<png_byte>> stored_rows(const PngContent& content)
{
    // Rows are sized by samples: an RGB row 3 pixels wide has 9 samples, which take 18 bytes at 16
    // bits.
    const int row_samples = content.width * samples_per_pixel(content.kind);
    const int sample_bytes = content.bit_depth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(content.height, std::vector<png_byte>(row_samples * sample_bytes));
    for (int y = 0; y < content.height; ++y)
        for (int i = 0; i < row_samples; ++i) {
            // at() throws when the content has fewer samples than its size and kind call for,
            // before any libpng structure exists.
            std::uint16_t sample = content.samples.at(std::size_t(y) * row_samples + i);
            if (sample_bytes == 2) {
                // High byte first: 0x1234 is stored as 0x12, 0x34.
                rows[y][2 * i] = png_byte(sample >> 8);
                rows[y][2 * i + 1] = png_byte(sample);
            } else {
                rows[y][i] = png_byte(sample);
            }
        }
    return rows;
}

// Kept free of objects with destructors between setjmp and libpng's calls: libpng's error jump
// lands here.
bool write(png_structp png, png_infop info, const PngContent& content, png_bytepp rows, std::string* out)
{
    // setjmp returns zero when it is set and nonzero when libpng jumps back after an error. The
    // rows and the output belong to the caller, so the jump skips none of their destructors.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, append_to_string, nullptr);
    // The casts of the kind work because the values of PngKind are the colour type numbers of PNG.
    png_set_IHDR(png, info, content.width, content.height, content.bit_depth, int(content.kind),
                 content.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (std::size_t i = 0; i < content.palette.size() && i < 256; ++i)
        palette[i] = {content.palette[i][0], content.palette[i][1], content.palette[i][2]};
    if (!content.palette.empty())
        png_set_PLTE(png, info, palette, int(content.palette.size()));
    png_color_16 transparent{};
    if (content.transparent) {
        transparent.gray = (*content.transparent)[0];
        transparent.red = (*content.transparent)[0];
        transparent.green = (*content.transparent)[1];
        transparent.blue = (*content.transparent)[2];
    }
    // A palette picture passes one alpha byte per entry, and entries beyond the list are opaque;
    // the other kinds pass a single transparent colour.
    if (!content.palette_alpha.empty() || content.transparent)
        png_set_tRNS(png, info, content.palette_alpha.empty() ? nullptr : content.palette_alpha.data(),
                     int(content.palette_alpha.size()), content.transparent ? &transparent : nullptr);
    png_write_info(png, info);
    // The rows hold one sample per byte, so libpng has to pack them: at depth 1, eight bytes
    // become one.
    if (content.bit_depth < 8)
        png_set_packing(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

void append_big_endian(std::string& out, std::uint32_t value)
{
    // The top byte goes first: 258 is appended as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(value >> shift));
}

}  // namespace

PngContent rgba_png(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    PngContent content;
    content.width = width;
    content.height = height;
    content.samples.assign(rgba.begin(), rgba.end());
    return content;
}

std::string encode_png(const PngContent& content)
{
    std::vector<std::vector<png_byte>> rows = stored_rows(content);
    std::vector<png_bytep> row_pointers;
    for (auto& row : rows)
        row_pointers.push_back(row.data());
    std::string out;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = info && write(png, info, content, row_pointers.data(), &out);
    png_destroy_write_struct(&png, &info);
    // Output collected before an error is dropped, so a caller never gets half a file.
    return written ? out : std::string();
}

std::string png_signature()
{
    return std::string("\x89PNG\r\n\x1a\n", 8);
}

std::string png_chunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    // The length counts the data alone, while the CRC below covers type and data. A chunk without
    // data therefore takes 4 + 4 + 4 = 12 bytes.
    append_big_endian(chunk, std::uint32_t(data.size()));
    std::string body = type + data;
    chunk += body;
    append_big_endian(chunk, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return chunk;
}

std::string png_header_data(std::uint32_t width, std::uint32_t height, int bit_depth, PngKind kind)
{
    std::string data;
    append_big_endian(data, width);
    append_big_endian(data, height);
    // The three zeros are the compression method, the filter method and no interlacing; with the
    // two sizes this makes 4 + 4 + 5 = 13 bytes.
    data += {char(bit_depth), char(kind), 0, 0, 0};
    return data;
}
