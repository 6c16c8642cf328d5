#include "engine/graphics/png_decoder.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <new>

namespace {

// Pictures beyond these sizes are refused before anything is allocated for them: the engine's
// pictures are sprites and screens, and no texture could hold more.
constexpr png_uint_32 max_side = 16384;
constexpr std::uint64_t max_pixels = std::uint64_t(8192) * 8192;
// Deflate never inflates data by more than this factor, so a header claiming more pixel data than
// the rest of the file could hold is a broken or hostile PNG.
constexpr std::uint64_t max_inflate_ratio = 1032;

// What the decoding step hands back. It lives in the caller's frame and is only reached through a
// pointer, so what it holds is still valid after libpng's error jump.
struct Decoding {
    PngSource* source = nullptr;
    png_uint_32 width = 0, height = 0;
    bool had_alpha = false;
    std::uint32_t* pixels = nullptr;
    png_bytep* rows = nullptr;
};

// libpng's reads, bounded by what the source may give.
void read_from_source(png_structp png, png_bytep data, png_size_t length)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes_left - source->bytes_read || std::fread(data, 1, length, source->file) != length)
        png_error(png, "truncated PNG");
    source->bytes_read += length;
}

std::uint64_t bytes_left_in(std::FILE* file)
{
    struct stat status;
    long position = std::ftell(file);
    if (position < 0 || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return UINT64_MAX;
    return status.st_size > position ? std::uint64_t(status.st_size - position) : 0;
}

// Every kind of PNG comes out as 8-bit RGBA. Only grey-with-alpha and RGBA pictures count as
// having alpha of their own; alpha made from a transparency chunk does not. Pictures without an
// alpha channel get an opaque alpha byte (palette ones too, unless their transparency chunk gave
// them alpha).
void request_rgba(png_structp png, png_infop info, int color_type, int bit_depth, bool& had_alpha)
{
    had_alpha = (color_type & PNG_COLOR_MASK_ALPHA) != 0;
    if (color_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bit_depth == 16)
        png_set_strip_16(png);
    if (bit_depth < 8)
        png_set_packing(png);
    if (!had_alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
}

// Plain C style on purpose: libpng reports every error by a longjmp back into this function, and
// that jump may cross no C++ object with a destructor. What it allocates is recorded in *out and
// released by the caller on both paths.
bool decode(png_structp png, png_infop info, png_infop end_info, Decoding* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_read_fn(png, out->source, read_from_source);
    png_set_user_limits(png, max_side, max_side);
    png_read_info(png, info);
    int bit_depth = 0, color_type = 0;
    png_get_IHDR(png, info, &out->width, &out->height, &bit_depth, &color_type, nullptr, nullptr, nullptr);

    std::uint64_t pixel_count = std::uint64_t(out->width) * out->height;
    std::uint64_t stored_row_bits = std::uint64_t(out->width) * png_get_channels(png, info) * bit_depth;
    std::uint64_t stored_bytes = out->height * ((stored_row_bits + 7) / 8);
    if (pixel_count > max_pixels || stored_bytes / max_inflate_ratio > out->source->bytes_left)
        png_error(png, "picture too large for its file");

    request_rgba(png, info, color_type, bit_depth, out->had_alpha);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(out->width) * 4)
        png_error(png, "unexpected row layout");

    out->pixels = new (std::nothrow) std::uint32_t[pixel_count];
    out->rows = new (std::nothrow) png_bytep[out->height];
    if (!out->pixels || !out->rows)
        png_error(png, "out of memory");
    for (png_uint_32 row = 0; row < out->height; ++row)
        out->rows[row] = reinterpret_cast<png_bytep>(out->pixels + std::size_t(row) * out->width);

    png_read_image(png, out->rows);
    png_read_end(png, end_info);
    return true;
}

}  // namespace

std::unique_ptr<std::uint32_t[]> load_png(PngSource& source, int& width, int& height, bool& had_alpha)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    png_infop end_info = png_create_info_struct(png);

    source.bytes_read = 0;
    Decoding decoding;
    decoding.source = &source;
    bool decoded = info && end_info && decode(png, info, end_info, &decoding);
    png_destroy_read_struct(&png, &info, &end_info);

    delete[] decoding.rows;
    std::unique_ptr<std::uint32_t[]> pixels(decoding.pixels);
    if (!decoded)
        return nullptr;
    width = int(decoding.width);
    height = int(decoding.height);
    had_alpha = decoding.had_alpha;
    return pixels;
}

std::unique_ptr<std::uint32_t[]> load_png(std::FILE* file, int& width, int& height, bool& had_alpha)
{
    PngSource source;
    source.file = file;
    source.bytes_left = bytes_left_in(file);
    return load_png(source, width, height, had_alpha);
}

std::unique_ptr<std::uint32_t[]> load_png_file(const std::string& path, int& width, int& height,
                                              bool& had_alpha)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    std::unique_ptr<std::uint32_t[]> pixels = load_png(file, width, height, had_alpha);
    std::fclose(file);
    return pixels;
}
