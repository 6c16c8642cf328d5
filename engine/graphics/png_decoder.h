// PNG decoding into the engine's pixel layout: 8-bit red, green, blue, alpha per pixel (red in the
// low byte of each 32-bit word), rows top to bottom, whatever the kind of PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/png_rows.h"

struct z_stream_s;

// What decoding one PNG gives.
struct PngPicture {
    // The pixels in memory of their own; null when the PNG was refused or when its pixels went
    // into the caller's memory (in_slot).
    std::shared_ptr<std::uint32_t[]> pixels;
    bool in_slot = false;
    int width = 0, height = 0;
    // True only for PNGs that store an alpha channel (grey with alpha, RGBA); palette, grey and
    // RGB pictures report false even when a transparency chunk gave them alpha.
    bool had_alpha = false;
    std::size_t size = 0;  // bytes from the signature to the end of the IEND chunk
};

// Decodes PNGs held in memory. A decoder keeps its inflate state and its row memory from one
// picture to the next, so a thread that decodes many pictures keeps one decoder.
//
// A PNG that is broken, truncated or too large to be a picture the engine could use is refused
// with one line on standard error. Chunk CRCs are checked on the chunks that are used; other
// ancillary chunks are skipped unread.
class PngDecoder {
public:
    PngDecoder();
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Decodes the PNG that starts at the first byte; reads nothing past its IEND chunk nor past
    // the end of bytes. The pixels go into the slot when it holds exactly the picture's pixels,
    // else into new memory.
    PngPicture decode(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> slot = {});

    // The number of pixels that the header of the PNG at the first byte claims: 0 when the bytes
    // do not start with a header of a picture the decoder would take. Nothing else is checked.
    static std::size_t claimed_pixels(std::span<const std::uint8_t> bytes);

private:
    struct Layout;
    const char* read_chunks(std::span<const std::uint8_t> bytes, Layout& layout);
    const char* inflate_image(std::size_t size);
    const char* convert_rows(const Layout& layout, std::uint32_t* pixels);
    std::uint8_t* scratch(std::size_t size);

    std::unique_ptr<z_stream_s> stream_;
    bool stream_ready_ = false;
    std::vector<std::span<const std::uint8_t>> image_data_;  // the IDAT chunks' data, in order
    std::unique_ptr<std::uint8_t[]> scratch_;                // the inflated, filtered rows
    std::size_t scratch_size_ = 0;
    std::vector<std::uint32_t> pass_row_;  // one converted row of an interlace pass
};

// The calling thread's decoder.
PngDecoder& thread_png_decoder();

// Decodes one PNG starting at the file's current position and stops right after its IEND chunk;
// it never reads past the end of the file.
// Returns null, with the out parameters unspecified, when the PNG is refused.
std::shared_ptr<std::uint32_t[]> load_png(std::FILE* file, int& width, int& height, bool& had_alpha);

// Opens the path for reading and decodes it with load_png; null when it cannot be opened.
std::shared_ptr<std::uint32_t[]> load_png_file(const std::string& path, int& width, int& height,
                                              bool& had_alpha);
