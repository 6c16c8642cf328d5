// PNG decoding into the engine's pixel layout: 8-bit red, green, blue, alpha per pixel (red in the
// low byte of each 32-bit word), rows top to bottom, whatever the kind of PNG. libpng decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "engine/graphics/png_memory.h"

struct PngSource;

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
    std::size_t size = 0;  // bytes read, from the signature to the end of the IEND chunk
};

// Decodes PNGs one after another. A decoder keeps the memory that libpng and zlib need from one
// picture to the next, so a thread that decodes many pictures keeps one decoder.
//
// A PNG that is broken, truncated or too large to be a picture the engine could use is refused.
class PngDecoder {
public:
    // Decodes the PNG that starts at the first byte; reads nothing past its IEND chunk nor past
    // the end of bytes. The pixels go into the slot when it holds exactly the picture's pixels,
    // else into new memory. A refusal prints nothing: the bytes are the image bank's, which
    // counts the pictures it could not read and names itself.
    PngPicture decode(std::span<const std::uint8_t> bytes, std::span<std::uint32_t> slot = {});
    // Decodes the PNG that starts at the file's current position and stops right after its IEND
    // chunk; it never reads past the end of the file. A refusal prints libpng's reason on
    // standard error in one line.
    PngPicture decode(std::FILE* file);

    // The number of pixels that the header of the PNG at the first byte claims, to set memory
    // aside before decoding; 0 when the bytes do not start with a header of a picture the decoder
    // would take. Only a hint: decode() checks the whole header and uses a slot only when it
    // holds exactly the picture's pixels.
    static std::size_t claimed_pixels(std::span<const std::uint8_t> bytes);

private:
    PngPicture decode(PngSource& source, std::span<std::uint32_t> slot);

    PngMemory memory_;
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
