#include "engine/graphics/png_decoder.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace {

// Pictures beyond these sizes are refused before anything is allocated for them: the engine's
// pictures are sprites and screens, and no texture could hold more.
constexpr png_uint_32 max_side = 16384;
constexpr std::uint64_t max_pixels = std::uint64_t(8192) * 8192;
// Deflate never inflates data by more than this factor, so a header claiming more pixel data than
// the rest of the file could hold is a broken or hostile PNG.
constexpr std::uint64_t max_inflate_ratio = 1032;

constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t big_endian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

constexpr std::uint32_t chunk_type(const char (&name)[5])
{
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// The private chunk that pads the pictures of the generated bank to their offsets. It is ancillary
// and unknown to libpng, which skips it.
constexpr std::uint32_t padding_chunk = chunk_type("tkPd");

}  // namespace

// Where libpng reads one PNG from: memory or a file, of which at most size bytes may be read.
struct PngSource {
    const std::uint8_t* bytes = nullptr;  // null when reading the file
    std::FILE* file = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;  // bytes read so far
    bool report = true;          // libpng's errors and warnings go to standard error
};

namespace {

// libpng's reads, bounded by what the source may give.
//
// The padding chunk's CRC is not checked: libpng skips the chunk, so its bytes change nothing,
// damaged or not, and they are nearly all the bytes of the generated bank. libpng tells which chunk it
// reads, and takes the setting for the chunk's CRC right after reading its header. From memory,
// the padding is not even copied: libpng gets zeros that it throws away unread.
void read_from_source(png_structp png, png_bytep out, std::size_t length)
{
    auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source.size - source.position)
        png_error(png, "truncated PNG");
    const png_uint_32 location = png_get_io_state(png) & PNG_IO_MASK_LOC;
    if (!source.bytes) {
        if (std::fread(out, 1, length, source.file) != length)
            png_error(png, "truncated PNG");
    }
    else if (location == PNG_IO_CHUNK_DATA && png_get_io_chunk_type(png) == padding_chunk) {
        std::memset(out, 0, length);
    }
    else {
        std::memcpy(out, source.bytes + source.position, length);
    }
    source.position += length;
    if (location == PNG_IO_CHUNK_HDR && length == 8)
        png_set_crc_action(png, PNG_CRC_NO_CHANGE,
                           big_endian32(out + 4) == padding_chunk ? PNG_CRC_QUIET_USE : PNG_CRC_DEFAULT);
}

// libpng's messages, printed as its default handlers print them, or not at all for a source that
// is not reported. The error handler must not return: it jumps back into the step that runs.
void error_for_libpng(png_structp png, png_const_charp message)
{
    if (static_cast<PngSource*>(png_get_error_ptr(png))->report)
        std::fprintf(stderr, "libpng error: %s\n", message);
    png_longjmp(png, 1);
}

void warning_for_libpng(png_structp png, png_const_charp message)
{
    if (static_cast<PngSource*>(png_get_error_ptr(png))->report)
        std::fprintf(stderr, "libpng warning: %s\n", message);
}

png_voidp allocate_for_libpng(png_structp png, png_alloc_size_t size)
{
    return static_cast<PngMemory*>(png_get_mem_ptr(png))->allocate(size);
}

void free_for_libpng(png_structp png, png_voidp memory)
{
    static_cast<PngMemory*>(png_get_mem_ptr(png))->free(memory);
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

// What the header says, as the first step hands it to the second.
struct Header {
    png_uint_32 width = 0, height = 0;
    bool had_alpha = false;
};

// The two steps are plain C style on purpose: libpng reports every error by a longjmp back into
// the step that runs, and that jump may cross no C++ object with a destructor. The pixel memory
// is set aside between them, once the header is known and checked.

// Reads the chunks up to the image data and sets the conversion to RGBA up.
bool read_header(png_structp png, png_infop info, std::uint64_t size, Header* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_user_limits(png, max_side, max_side);
    png_read_info(png, info);
    int bit_depth = 0, color_type = 0;
    png_get_IHDR(png, info, &out->width, &out->height, &bit_depth, &color_type, nullptr, nullptr, nullptr);

    std::uint64_t pixel_count = std::uint64_t(out->width) * out->height;
    std::uint64_t stored_row_bits = std::uint64_t(out->width) * png_get_channels(png, info) * bit_depth;
    std::uint64_t stored_bytes = out->height * ((stored_row_bits + 7) / 8);
    if (pixel_count > max_pixels || stored_bytes / max_inflate_ratio > size)
        png_error(png, "picture too large for its file");

    request_rgba(png, info, color_type, bit_depth, out->had_alpha);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(out->width) * 4)
        png_error(png, "unexpected row layout");
    return true;
}

// Decodes the rows and reads the chunks after them, up to the end of IEND.
bool read_rows(png_structp png, png_infop info, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

std::shared_ptr<std::uint32_t[]> new_pixels(std::size_t count)
{
    try {
        return std::make_shared_for_overwrite<std::uint32_t[]>(count);
    }
    catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

PngPicture PngDecoder::decode(PngSource& source, std::span<std::uint32_t> slot)
{
    PngPicture picture;
    bool decoded = false;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, error_for_libpng, warning_for_libpng,
                                               &memory_, allocate_for_libpng, free_for_libpng);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Header header;
    if (info) {
        png_set_read_fn(png, &source, read_from_source);
        decoded = read_header(png, info, source.size, &header);
    }
    if (decoded) {
        const std::size_t count = std::size_t(header.width) * header.height;
        picture.in_slot = slot.size() == count;
        if (!picture.in_slot)
            picture.pixels = new_pixels(count);
        std::uint32_t* pixels = picture.in_slot ? slot.data() : picture.pixels.get();
        auto rows = static_cast<png_bytep*>(memory_.allocate(header.height * sizeof(png_bytep)));
        if (pixels && rows) {
            for (png_uint_32 row = 0; row < header.height; ++row)
                rows[row] = reinterpret_cast<png_bytep>(pixels + std::size_t(row) * header.width);
            decoded = read_rows(png, info, rows);
        }
        else {
            if (source.report)
                std::fputs("libpng error: out of memory\n", stderr);
            decoded = false;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    memory_.reset();
    if (!decoded)
        return {};
    picture.width = int(header.width);
    picture.height = int(header.height);
    picture.had_alpha = header.had_alpha;
    picture.size = std::size_t(source.position);
    return picture;
}

PngPicture PngDecoder::decode(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> slot)
{
    PngSource source;
    source.bytes = bytes.data();
    source.size = bytes.size();
    source.report = false;
    return decode(source, slot);
}

PngPicture PngDecoder::decode(std::FILE* file)
{
    PngSource source;
    source.file = file;
    source.size = bytes_left_in(file);
    return decode(source, {});
}

std::size_t PngDecoder::claimed_pixels(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 8 + 8 + 13 || std::memcmp(bytes.data(), signature, 8) != 0 ||
        big_endian32(&bytes[8]) != 13 || big_endian32(&bytes[12]) != chunk_type("IHDR"))
        return 0;
    const std::uint32_t width = big_endian32(&bytes[16]), height = big_endian32(&bytes[20]);
    if (width > max_side || height > max_side || std::uint64_t(width) * height > max_pixels)
        return 0;
    return std::size_t(width) * height;
}

PngDecoder& thread_png_decoder()
{
    thread_local PngDecoder decoder;
    return decoder;
}

std::shared_ptr<std::uint32_t[]> load_png(std::FILE* file, int& width, int& height, bool& had_alpha)
{
    PngPicture picture = thread_png_decoder().decode(file);
    width = picture.width;
    height = picture.height;
    had_alpha = picture.had_alpha;
    return std::move(picture.pixels);
}

std::shared_ptr<std::uint32_t[]> load_png_file(const std::string& path, int& width, int& height,
                                               bool& had_alpha)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    std::shared_ptr<std::uint32_t[]> pixels = load_png(file, width, height, had_alpha);
    std::fclose(file);
    return pixels;
}
