// The PNG loader over any bytes. The checksum of every whole chunk is put right first, so that
// mutated inputs reach the decoding instead of stopping at the checksum test. The loader never
// crashes, never reads past what it may read, a picture it gives has all its pixels, and memory,
// a slot of the caller's and a file give the same picture.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/png_decoder.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A slot of the caller's is tried only up to this many pixels (16 MB), to keep one run small.
constexpr std::size_t slot_pixels_at_most = std::size_t(1) << 22;

std::uint32_t read_be32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

// After the 8-byte signature: length, type, data, CRC of type and data, chunk after chunk.
void repair_chunk_checksums(std::vector<std::uint8_t>& bytes)
{
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = read_be32(bytes, at);
        if (at + 12 + length > bytes.size())
            break;
        const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, static_cast<uInt>(length + 4)));
        const std::size_t crc_at = at + 8 + length;
        for (int i = 0; i < 4; ++i)
            bytes[crc_at + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at = crc_at + 4;
    }
}

std::size_t pixel_count(const PngPicture& picture)
{
    return static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

// A picture given in memory of its own: sized within what was read, with every pixel there (the
// copy reads them all, so AddressSanitizer sees any that is missing).
std::vector<std::uint32_t> checked_pixels(const PngPicture& picture, std::size_t readable)
{
    FUZZ_CHECK(picture.width > 0 && picture.height > 0);
    FUZZ_CHECK(picture.size > 0 && picture.size <= readable);
    return {picture.pixels.get(), picture.pixels.get() + pixel_count(picture)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    silence_standard_streams();
    // A copy of exactly the input's size on the heap: a read past its end is caught.
    std::vector<std::uint8_t> bytes(data, data + size);
    repair_chunk_checksums(bytes);
    PngDecoder& decoder = thread_png_decoder();

    const PngPicture from_memory = decoder.decode(bytes);
    FUZZ_CHECK(!from_memory.in_slot);
    std::vector<std::uint32_t> pixels;
    if (from_memory.pixels)
        pixels = checked_pixels(from_memory, bytes.size());

    // Into a slot sized by the header's claim: used only when it holds exactly the picture.
    const std::size_t claimed = PngDecoder::claimed_pixels(bytes);
    if (claimed > 0 && claimed <= slot_pixels_at_most) {
        std::vector<std::uint32_t> slot(claimed);
        const PngPicture into_slot = decoder.decode(bytes, slot);
        FUZZ_CHECK((into_slot.in_slot || into_slot.pixels) == static_cast<bool>(from_memory.pixels));
        if (into_slot.in_slot) {
            FUZZ_CHECK(pixel_count(into_slot) == claimed && !into_slot.pixels);
            FUZZ_CHECK(slot == pixels);
        }
    }

    // From a file that goes on after the picture, as in the image bank where the next one follows:
    // the decoder stops right after the picture and gives the same one. (The file holds more, so
    // it may take a picture whose header claims more data than the input alone could inflate to.)
    std::string followed(bytes.begin(), bytes.end());
    followed += "IEND and the next picture";
    MemoryFile memory_file(followed);
    std::FILE* file = std::fopen(memory_file.path().c_str(), "rb");
    FUZZ_CHECK(file != nullptr);
    const PngPicture from_file = decoder.decode(file);
    const long position = std::ftell(file);
    std::fclose(file);
    FUZZ_CHECK(from_file.pixels || !from_memory.pixels);
    if (from_file.pixels) {
        FUZZ_CHECK(position >= 0 && static_cast<std::size_t>(position) == from_file.size);
        const std::vector<std::uint32_t> file_pixels = checked_pixels(from_file, bytes.size());
        if (from_memory.pixels) {
            FUZZ_CHECK(from_file.size == from_memory.size);
            FUZZ_CHECK(file_pixels == pixels);
        }
    }
    return 0;
}
