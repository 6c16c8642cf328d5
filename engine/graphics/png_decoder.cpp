#include "engine/graphics/png_decoder.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

// Pictures beyond these sizes are refused before anything is allocated for them: the engine's
// pictures are sprites and screens, and no texture could hold more.
constexpr std::uint32_t max_side = 16384;
constexpr std::uint64_t max_pixels = std::uint64_t(8192) * 8192;
// Deflate never inflates data by more than this factor, so a header claiming more pixel data than
// the image data chunks could hold is a broken or hostile PNG.
constexpr std::uint64_t max_inflate_ratio = 1032;
// Row memory kept between pictures; a larger picture's is given back after it.
constexpr std::size_t kept_scratch = std::size_t(4) << 20;

constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t max_chunk_length = 0x7fffffff;

constexpr std::uint32_t chunk_type(const char (&name)[5])
{
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}
constexpr std::uint32_t IHDR = chunk_type("IHDR"), PLTE = chunk_type("PLTE"), IDAT = chunk_type("IDAT"),
                        IEND = chunk_type("IEND"), tRNS = chunk_type("tRNS");

std::uint32_t big_endian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Chunk types are four ASCII letters; bit 5 of the first one is clear on critical chunks.
bool is_chunk_type(const std::uint8_t* type)
{
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t letter = type[i] & ~0x20;
        if (letter < 'A' || letter > 'Z')
            return false;
    }
    return true;
}
bool is_critical(std::uint32_t type)
{
    return (type & 0x20000000) == 0;
}

// The CRC covers the chunk's type and data.
bool crc_matches(const std::uint8_t* type, std::size_t length)
{
    const uLong crc = crc32(0, type, uInt(4 + length));
    return crc == big_endian32(type + 4 + length);
}

// The seven passes of Adam7 interlacing: first column and row, column and row steps.
struct Pass {
    std::uint32_t x, y, step_x, step_y;
};
constexpr std::array<Pass, 7> adam7 = {{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
constexpr Pass whole_picture = {0, 0, 1, 1};

std::uint32_t pass_extent(std::uint32_t size, std::uint32_t first, std::uint32_t step)
{
    return size > first ? (size - first + step - 1) / step : 0;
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

void report(const char* message)
{
    std::fprintf(stderr, "PNG error: %s\n", message);
}

}  // namespace

// What the chunks of one PNG say, gathered before anything is inflated.
struct PngDecoder::Layout {
    std::uint32_t width = 0, height = 0;
    PngFormat format;
    bool interlaced = false;
    PngColours colours;
    std::uint64_t image_data_bytes = 0;  // compressed, over all IDAT chunks
    std::size_t size = 0;                // of the whole PNG

    std::span<const Pass> passes() const
    {
        return interlaced ? std::span<const Pass>(adam7) : std::span<const Pass>(&whole_picture, 1);
    }
    // The inflated image data: every row of every pass with its filter byte.
    std::uint64_t filtered_bytes() const
    {
        std::uint64_t total = 0;
        for (const Pass& pass : passes()) {
            const std::uint32_t columns = pass_extent(width, pass.x, pass.step_x);
            const std::uint32_t rows = pass_extent(height, pass.y, pass.step_y);
            if (columns && rows)
                total += rows * (1 + format.row_bytes(columns));
        }
        return total;
    }
};

PngDecoder::PngDecoder() : stream_(std::make_unique<z_stream_s>())
{
    std::memset(stream_.get(), 0, sizeof(z_stream_s));
}

PngDecoder::~PngDecoder()
{
    if (stream_ready_)
        inflateEnd(stream_.get());
}

PngDecoder& thread_png_decoder()
{
    thread_local PngDecoder decoder;
    return decoder;
}

// Walks the chunks up to IEND and checks their order; keeps the header, the palette, the
// transparency chunk and the first run of IDAT chunks (IDATs after another chunk are ignored).
const char* PngDecoder::read_chunks(std::span<const std::uint8_t> bytes, Layout& layout)
{
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0)
        return "not a PNG file";
    bool header = false, palette = false, transparency = false, image_data = false, image_data_ended = false;
    for (std::size_t position = 8;;) {
        if (bytes.size() - position < 8)
            return "truncated PNG";
        const std::uint8_t* start = bytes.data() + position;
        const std::uint32_t length = big_endian32(start), type = big_endian32(start + 4);
        if (length > max_chunk_length)
            return "chunk length out of range";
        if (!is_chunk_type(start + 4))
            return "invalid chunk type";
        if (bytes.size() - position - 8 < std::uint64_t(length) + 4)
            return "truncated PNG";
        const std::span<const std::uint8_t> data(start + 8, length);
        position += 12 + std::size_t(length);
        if (!header && type != IHDR)
            return "missing IHDR";
        if (image_data && type != IDAT)
            image_data_ended = true;
        const bool used = is_critical(type) || (type == tRNS && !transparency && !image_data);
        if (used && !crc_matches(start + 4, length)) {
            if (is_critical(type))
                return "CRC error";
            continue;  // a damaged ancillary chunk is dropped
        }

        if (type == IHDR) {
            if (header)
                return "duplicate IHDR";
            if (length != 13)
                return "invalid IHDR";
            header = true;
            layout.width = big_endian32(&data[0]);
            layout.height = big_endian32(&data[4]);
            layout.format = PngFormat{data[9], data[8]};
            layout.interlaced = data[12] == 1;
            if (!layout.width || !layout.height || layout.width > max_chunk_length || layout.height > max_chunk_length)
                return "image width or height out of range";
            if (!layout.format.is_valid())
                return "invalid bit depth or colour type";
            if (data[10] != 0 || data[11] != 0 || data[12] > 1)
                return "unknown compression, filter or interlace method";
            if (layout.width > max_side || layout.height > max_side)
                return "image side exceeds the user limit";
            if (std::uint64_t(layout.width) * layout.height > max_pixels)
                return "picture too large";
        }
        else if (type == PLTE) {
            if (layout.format.color_type != PngFormat::palette)
                continue;  // a suggested palette only
            if (palette)
                return "duplicate PLTE";
            if (length == 0 || length % 3 != 0 || length > 3 * 256)
                return "invalid PLTE";
            palette = true;
            // Entries that no index of the bit depth can reach are dropped.
            layout.colours.palette = data.first(std::min<std::size_t>(length, 3u << layout.format.bit_depth));
        }
        else if (type == tRNS) {
            if (transparency || image_data)
                continue;
            const std::size_t entries = layout.colours.palette.size() / 3;
            const bool fits = layout.format.color_type == PngFormat::palette
                                  ? palette && length > 0 && length <= entries
                                  : (layout.format.color_type == PngFormat::grey && length == 2) ||
                                        (layout.format.color_type == PngFormat::rgb && length == 6);
            if (fits) {
                transparency = true;
                layout.colours.transparency = data;
            }
        }
        else if (type == IDAT) {
            if (layout.format.color_type == PngFormat::palette && !palette)
                return "missing PLTE before IDAT";
            image_data = true;
            if (!image_data_ended) {
                image_data_.push_back(data);
                layout.image_data_bytes += length;
            }
        }
        else if (type == IEND) {
            if (!image_data)
                return "missing IDAT";
            layout.size = position;
            return nullptr;
        }
        else if (is_critical(type)) {
            return "unknown critical chunk";
        }
    }
}

std::uint8_t* PngDecoder::scratch(std::size_t size)
{
    if (scratch_size_ < size) {
        scratch_.reset(new (std::nothrow) std::uint8_t[size]);
        scratch_size_ = scratch_ ? size : 0;
    }
    return scratch_.get();
}

// Inflates the image data into the scratch rows. Data after the last row is ignored.
const char* PngDecoder::inflate_image(std::size_t size)
{
    z_stream& stream = *stream_;
    if (!stream_ready_) {
        if (inflateInit(&stream) != Z_OK)
            return "out of memory";
        stream_ready_ = true;
    }
    else if (inflateReset(&stream) != Z_OK) {
        return "inflate state lost";
    }
    stream.next_out = scratch_.get();
    stream.avail_out = uInt(size);
    for (std::size_t i = 0; i < image_data_.size() && stream.avail_out > 0; ++i) {
        stream.next_in = const_cast<Bytef*>(image_data_[i].data());
        stream.avail_in = uInt(image_data_[i].size());
        const int result = inflate(&stream, i + 1 == image_data_.size() ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK && result != Z_BUF_ERROR)
            return "corrupt image data";
    }
    return stream.avail_out == 0 ? nullptr : "not enough image data";
}

// Undoes the row filters and writes the pixels, placing the pixels of each interlace pass.
const char* PngDecoder::convert_rows(const Layout& layout, std::uint32_t* pixels)
{
    const PngRowConverter converter(layout.format, layout.colours);
    const int distance = layout.format.filter_distance();
    std::uint8_t* line = scratch_.get();
    for (const Pass& pass : layout.passes()) {
        const std::uint32_t columns = pass_extent(layout.width, pass.x, pass.step_x);
        const std::uint32_t rows = pass_extent(layout.height, pass.y, pass.step_y);
        if (!columns || !rows)
            continue;
        const std::size_t row_bytes = std::size_t(layout.format.row_bytes(columns));
        const std::uint8_t* previous = nullptr;
        if (layout.interlaced)
            pass_row_.resize(columns);
        for (std::uint32_t row = 0; row < rows; ++row, line += 1 + row_bytes) {
            if (!unfilter_row(line[0], line + 1, previous, row_bytes, distance))
                return "bad filter type";
            previous = line + 1;
            const std::size_t y = pass.y + std::size_t(row) * pass.step_y;
            if (!layout.interlaced) {
                converter.convert(line + 1, pixels + y * layout.width, columns);
                continue;
            }
            converter.convert(line + 1, pass_row_.data(), columns);
            std::uint32_t* out = pixels + y * layout.width + pass.x;
            for (std::uint32_t column = 0; column < columns; ++column)
                out[std::size_t(column) * pass.step_x] = pass_row_[column];
        }
    }
    return nullptr;
}

std::size_t PngDecoder::claimed_pixels(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 8 + 8 + 13 || std::memcmp(bytes.data(), signature, 8) != 0 ||
        big_endian32(&bytes[8]) != 13 || big_endian32(&bytes[12]) != IHDR)
        return 0;
    const std::uint32_t width = big_endian32(&bytes[16]), height = big_endian32(&bytes[20]);
    if (width > max_side || height > max_side || std::uint64_t(width) * height > max_pixels)
        return 0;
    return std::size_t(width) * height;
}

PngPicture PngDecoder::decode(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> slot)
{
    Layout layout;
    image_data_.clear();
    const char* error = read_chunks(bytes, layout);
    const std::uint64_t filtered = error ? 0 : layout.filtered_bytes();
    if (!error && filtered / max_inflate_ratio > layout.image_data_bytes)
        error = "picture too large for its data";

    PngPicture picture;
    std::uint32_t* out = nullptr;
    if (!error) {
        const std::size_t count = std::size_t(layout.width) * layout.height;
        picture.in_slot = slot.size() == count;
        if (!picture.in_slot)
            picture.pixels = new_pixels(count);
        out = picture.in_slot ? slot.data() : picture.pixels.get();
        if (!out || !scratch(std::size_t(filtered)))
            error = "out of memory";
    }
    if (!error)
        error = inflate_image(std::size_t(filtered));
    if (!error)
        error = convert_rows(layout, out);
    image_data_.clear();
    if (scratch_size_ > kept_scratch) {
        scratch_.reset();
        scratch_size_ = 0;
    }
    if (error) {
        report(error);
        return {};
    }
    picture.width = int(layout.width);
    picture.height = int(layout.height);
    picture.had_alpha = layout.format.has_alpha_channel();
    picture.size = layout.size;
    return picture;
}

namespace {

std::uint64_t bytes_left_in(std::FILE* file)
{
    struct stat status;
    long position = std::ftell(file);
    if (position < 0 || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return UINT64_MAX;
    return status.st_size > position ? std::uint64_t(status.st_size - position) : 0;
}

// Appends up to count bytes from the file, in pieces, so that a length read from a broken file
// allocates no more than the file really holds. False when the file ended first.
bool append_from(std::FILE* file, std::vector<std::uint8_t>& bytes, std::uint64_t count)
{
    constexpr std::uint64_t piece = 1 << 20;
    while (count > 0) {
        const std::size_t now = std::size_t(std::min(count, piece)), old_size = bytes.size();
        bytes.resize(old_size + now);
        const std::size_t got = std::fread(bytes.data() + old_size, 1, now, file);
        bytes.resize(old_size + got);
        if (got != now)
            return false;
        count -= now;
    }
    return true;
}

// Reads one PNG from the file's position: its signature and its chunks up to the end of IEND,
// stopping early (with what it read so far) where the file or the limit ends or the data cannot
// be a PNG. The decoder then refuses what is incomplete.
std::vector<std::uint8_t> read_png_bytes(std::FILE* file, std::uint64_t limit)
{
    std::vector<std::uint8_t> bytes;
    if (!append_from(file, bytes, std::min<std::uint64_t>(8, limit)))
        return bytes;
    for (;;) {
        if (limit - bytes.size() < 8 || !append_from(file, bytes, 8))
            return bytes;
        const std::uint8_t* head = bytes.data() + bytes.size() - 8;
        const std::uint32_t length = big_endian32(head), type = big_endian32(head + 4);
        if (length > max_chunk_length || limit - bytes.size() < std::uint64_t(length) + 4 ||
            !append_from(file, bytes, std::uint64_t(length) + 4) || type == IEND)
            return bytes;
    }
}

}  // namespace

std::shared_ptr<std::uint32_t[]> load_png(std::FILE* file, int& width, int& height, bool& had_alpha)
{
    const std::vector<std::uint8_t> bytes = read_png_bytes(file, bytes_left_in(file));
    PngPicture picture = thread_png_decoder().decode(bytes);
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
