/*
 * Checks the PNG decoder against generated and hand-assembled files, through three entry points: a
 * path, an open FILE and a span of bytes. The parameterised suites build their cases from small
 * content builders or single chunks, decode them, and compare the RGBA bytes or expect a null
 * picture. They cover every colour kind, truncated and corrupt files, headers that claim huge
 * sizes, and unusual chunk orders. The remaining tests check where decoding stops in the input and
 * that a decoder used again gives the same results as a new one.
 */
#include "engine/graphics/png_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <span>

#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What one load gave, with the pixels as plain bytes in red, green, blue, alpha order; rgba stays
// empty when the load failed.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    bool had_alpha = false;
    Bytes rgba;
};

Decoded decode_file(const std::string& path)
{
    Decoded result;
    std::shared_ptr<std::uint32_t[]> pixels = load_png_file(path, result.width, result.height, result.had_alpha);
    result.ok = pixels != nullptr;
    if (pixels) {
        result.rgba.resize(std::size_t(result.width) * result.height * 4);
        // Copying the 32-bit pixels bytewise gives red first because red sits in the lowest byte,
        // which relies on a little-endian machine.
        std::memcpy(result.rgba.data(), pixels.get(), result.rgba.size());
    }
    return result;
}

Decoded decode_bytes(const std::string& bytes)
{
    TempDir dir;
    dir.write("picture.png", bytes);
    return decode_file(dir / "picture.png");
}

// Samples are listed one per channel whatever the bit depth, so four 1-bit grey pixels take four
// entries here, not one packed byte.
PngContent png(PngKind kind, int bit_depth, int width, int height, std::vector<std::uint16_t> samples)
{
    PngContent content;
    content.kind = kind;
    content.bit_depth = bit_depth;
    content.width = width;
    content.height = height;
    content.samples = std::move(samples);
    return content;
}

PngContent with_palette(PngContent content, std::vector<std::array<std::uint8_t, 3>> palette,
                        std::vector<std::uint8_t> alpha = {})
{
    content.palette = std::move(palette);
    content.palette_alpha = std::move(alpha);
    return content;
}

// Marks one colour as fully transparent, in samples of the picture's own depth. The grey case puts
// its value first and leaves the other two at zero.
PngContent with_transparent(PngContent content, std::array<std::uint16_t, 3> transparent)
{
    content.transparent = transparent;
    return content;
}

PngContent interlaced(PngContent content)
{
    content.interlaced = true;
    return content;
}

// A 10 x 10 picture whose samples follow their position, so that misplaced Adam7 passes show.
std::vector<std::uint16_t> pattern(int samples_per_pixel, int modulo)
{
    std::vector<std::uint16_t> samples;
    // The i / 10 term makes rows differ. With one sample per pixel and modulo 2, i * 7 alone would
    // start each row with 0, since 70 is even; with the term, row 1 starts with (70 + 1) % 2 = 1,
    // and the result is a checkerboard.
    for (int i = 0; i < 100 * samples_per_pixel; ++i)
        samples.push_back(std::uint16_t((i * 7 + i / 10) % modulo));
    return samples;
}

Bytes grey_pattern_rgba(int modulo, int scale)
{
    Bytes rgba;
    for (std::uint16_t value : pattern(1, modulo)) {
        const std::uint8_t grey = std::uint8_t(value * scale);
        rgba.insert(rgba.end(), {grey, grey, grey, 255});
    }
    return rgba;
}

Bytes rgba_pattern()
{
    // Modulo 256 keeps every sample within a byte, so narrowing them below loses nothing.
    std::vector<std::uint16_t> samples = pattern(4, 256);
    return Bytes(samples.begin(), samples.end());
}

struct KindCase {
    std::string name;
    PngContent content;
    Bytes expected;
    // True only for kinds with an alpha channel of their own; a transparent colour or palette
    // transparency changes the pixels but leaves this false.
    bool had_alpha;
};

// GoogleTest finds this overload when it prints a parameter, and would otherwise dump the struct's
// bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<std::array<std::uint8_t, 3>> four_colours = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {255, 0, 255}};

std::vector<KindCase> kind_cases()
{
    // Grey samples below 8 bits are stretched to the full range: at 2 bits, 1 becomes 1 * 255 / 3
    // = 85, and at 4 bits, 5 becomes 5 * 255 / 15 = 85. Palette samples are indices and are looked
    // up unscaled.
    return {
        {"Grey1", png(PngKind::grey, 1, 4, 1, {0, 1, 1, 0}),
         {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}, false},
        {"Grey2", png(PngKind::grey, 2, 4, 1, {0, 1, 2, 3}),
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}, false},
        {"Grey4", png(PngKind::grey, 4, 3, 1, {0, 5, 15}), {0, 0, 0, 255, 85, 85, 85, 255, 255, 255, 255, 255}, false},
        {"Grey8", png(PngKind::grey, 8, 1, 2, {100, 255}), {100, 100, 100, 255, 255, 255, 255, 255}, false},
        // 16-bit samples keep their high byte.
        {"Grey16", png(PngKind::grey, 16, 3, 1, {0x1234, 0xffff, 0x00ff}),
         {0x12, 0x12, 0x12, 255, 255, 255, 255, 255, 0, 0, 0, 255}, false},
        {"GreyWithTransparentValue", with_transparent(png(PngKind::grey, 8, 2, 1, {100, 101}), {100, 0, 0}),
         {100, 100, 100, 0, 101, 101, 101, 255}, false},
        {"GreyAlpha8", png(PngKind::grey_alpha, 8, 2, 1, {50, 128, 7, 255}), {50, 50, 50, 128, 7, 7, 7, 255}, true},
        {"GreyAlpha16", png(PngKind::grey_alpha, 16, 1, 1, {0xabcd, 0x8001}), {0xab, 0xab, 0xab, 0x80}, true},
        {"Rgb8", png(PngKind::rgb, 8, 2, 1, {1, 2, 3, 250, 251, 252}), {1, 2, 3, 255, 250, 251, 252, 255}, false},
        {"Rgb16", png(PngKind::rgb, 16, 1, 1, {0x1234, 0xabcd, 0x00ff}), {0x12, 0xab, 0x00, 255}, false},
        {"RgbWithTransparentColour", with_transparent(png(PngKind::rgb, 8, 2, 1, {1, 2, 3, 1, 2, 4}), {1, 2, 3}),
         {1, 2, 3, 0, 1, 2, 4, 255}, false},
        {"Palette1", with_palette(png(PngKind::palette, 1, 3, 1, {1, 0, 1}), {{10, 20, 30}, {40, 50, 60}}),
         {40, 50, 60, 255, 10, 20, 30, 255, 40, 50, 60, 255}, false},
        {"Palette2", with_palette(png(PngKind::palette, 2, 4, 1, {3, 2, 1, 0}), four_colours),
         {255, 0, 255, 255, 0, 200, 0, 255, 200, 0, 0, 255, 10, 20, 30, 255}, false},
        {"Palette4", with_palette(png(PngKind::palette, 4, 2, 1, {2, 3}), four_colours),
         {0, 200, 0, 255, 255, 0, 255, 255}, false},
        {"Palette8", with_palette(png(PngKind::palette, 8, 1, 2, {1, 0}), four_colours),
         {200, 0, 0, 255, 10, 20, 30, 255}, false},
        // Entries beyond the transparency chunk stay opaque.
        {"PaletteWithTransparency", with_palette(png(PngKind::palette, 8, 3, 1, {0, 1, 2}), four_colours, {0, 128}),
         {10, 20, 30, 0, 200, 0, 0, 128, 0, 200, 0, 255}, false},
        {"Rgba8", png(PngKind::rgba, 8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}), {1, 2, 3, 4, 5, 6, 7, 8}, true},
        {"Rgba16", png(PngKind::rgba, 16, 1, 1, {0x0102, 0x0304, 0x0506, 0x0708}), {1, 3, 5, 7}, true},
        {"InterlacedRgba", interlaced(png(PngKind::rgba, 8, 10, 10, pattern(4, 256))), rgba_pattern(), true},
        {"InterlacedGrey1", interlaced(png(PngKind::grey, 1, 10, 10, pattern(1, 2))), grey_pattern_rgba(2, 255), false},
        {"InterlacedPalette2WithTransparency",
         interlaced(with_palette(png(PngKind::palette, 2, 10, 10, pattern(1, 4)), four_colours, {255, 255, 255, 0})),
         [] {
             Bytes rgba;
             for (std::uint16_t index : pattern(1, 4)) {
                 auto colour = four_colours[index];
                 // Only entry 3 has alpha 0 in the palette passed above, so its pixels alone turn
                 // transparent and keep their colour.
                 rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], std::uint8_t(index == 3 ? 0 : 255)});
             }
             return rgba;
         }(),
         false},
    };
}

class PngKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PngKinds, DecodeToEightBitRgba)
{
    const KindCase& c = GetParam();
    std::string bytes = encode_png(c.content);
    // An encoder failure stops here, so that it is not mistaken for a decoder failure.
    ASSERT_FALSE(bytes.empty());
    Decoded decoded = decode_bytes(bytes);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, c.content.width);
    EXPECT_EQ(decoded.height, c.content.height);
    EXPECT_EQ(decoded.rgba, c.expected);
    EXPECT_EQ(decoded.had_alpha, c.had_alpha);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PngKinds, ::testing::ValuesIn(kind_cases()),
                         [](const auto& info) { return info.param.name; });

// A 16 x 16 picture of noise, so that its image data is not tiny.
std::string noisy_png()
{
    Bytes rgba(16 * 16 * 4);
    // A fixed seed gives the same file on each run, which the cut and corrupted cases below depend
    // on. The bytes come from bits 16 to 23 because the low bits of such a generator repeat
    // quickly.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : rgba)
        byte = std::uint8_t((state = state * 1103515245 + 12345) >> 16);
    return encode_png(rgba_png(16, 16, rgba));
}

// A well-formed file whose image data stops half-way through the compressed stream.
std::string png_with_short_image_data()
{
    std::string raw;
    for (int row = 0; row < 16; ++row)
        raw += std::string(1, '\0') + std::string(16 * 4, char(row * 10));
    // compressBound gives an upper limit for the buffer; compress then overwrites size with the
    // length it really used.
    uLongf size = compressBound(uLong(raw.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    // Halves the real compressed length. png_chunk gets the shortened data, so the chunk itself is
    // well formed and the loss only shows when the stream is inflated.
    compressed.resize(size / 2);
    return png_signature() + png_chunk("IHDR", png_header_data(16, 16, 8, PngKind::rgba)) +
           png_chunk("IDAT", compressed) + png_chunk("IEND", "");
}

struct BrokenCase {
    std::string name;
    std::string bytes;
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<BrokenCase> broken_cases()
{
    const std::string whole = noisy_png();
    std::string bad_crc = whole;
    // Noise hardly compresses, so the middle of the file lies in the image data; changing a byte
    // there makes the chunk's checksum wrong.
    bad_crc[whole.size() / 2] ^= 0x55;
    // The closing chunk has no data and takes 12 bytes: length, type and checksum at 4 bytes each.
    const std::string without_end = whole.substr(0, whole.size() - 12);
    // The cuts follow the layout: the signature is 8 bytes and the header chunk 4 + 4 + 13 + 4 =
    // 25, so 33 bytes end right after the header and 20 end inside it. With another PNG behind the
    // missing end chunk, a signature stands where a chunk should start, and the second file must
    // not complete the first.
    return {
        {"Empty", ""},
        {"PartOfTheSignature", whole.substr(0, 5)},
        {"SignatureOnly", whole.substr(0, 8)},
        {"CutInTheHeader", whole.substr(0, 20)},
        {"HeaderOnly", whole.substr(0, 33)},
        {"CutInTheImageData", whole.substr(0, whole.size() / 2)},
        {"WithoutEndChunk", without_end},
        {"LastByteMissing", whole.substr(0, whole.size() - 1)},
        {"WithoutEndChunkBeforeAnotherPng", without_end + whole},
        {"CorruptImageData", bad_crc},
        {"ShortImageData", png_with_short_image_data()},
        {"NotAPng", "GIF89a and then some other bytes"},
    };
}

class BrokenPngs : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPngs, AreRejected)
{
    EXPECT_FALSE(decode_bytes(GetParam().bytes).ok);
}

INSTANTIATE_TEST_SUITE_P(Truncated, BrokenPngs, ::testing::ValuesIn(broken_cases()),
                         [](const auto& info) { return info.param.name; });

// The control for the cases above: most are cut or altered from this same picture, so their
// rejection means something only if the whole file decodes.
TEST(BrokenPngs, IntactFileStillDecodes)
{
    EXPECT_TRUE(decode_bytes(noisy_png()).ok);
}

struct OversizedCase {
    std::string name;
    std::uint32_t width, height;
    int bit_depth;
    PngKind kind;
    std::string message;  // part of what the rejection prints
};

void PrintTo(const OversizedCase& c, std::ostream* os)
{
    *os << c.name;
}

class OversizedPngs : public ::testing::TestWithParam<OversizedCase> {};

// Each header claims a size that the few bytes behind it cannot hold; nothing of that size may be
// allocated.
TEST_P(OversizedPngs, AreRejectedBeforeAllocation)
{
    const OversizedCase& c = GetParam();
    // The explicit length of 8 keeps the zero bytes, at which a plain literal would end.
    std::string bytes = png_signature() + png_chunk("IHDR", png_header_data(c.width, c.height, c.bit_depth, c.kind)) +
                        png_chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + png_chunk("IEND", "");
    ::testing::internal::CaptureStderr();
    Decoded decoded = decode_bytes(bytes);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(decoded.ok);
    // The message shows which check refused the header; a failure later on, from the scanty image
    // data, would not satisfy the test.
    EXPECT_THAT(printed, ::testing::HasSubstr(c.message));
}

// The cases meet different checks. 0x80000000 is one more than the 31 bits PNG allows for a side,
// and a side of 20000 is over the side limit while 16384 is expected to get past it. The last case
// has 16384 * 4096 = 2^26 pixels, only 8 MiB packed at one bit each but 256 MiB at four bytes
// each.
INSTANTIATE_TEST_SUITE_P(
    Headers, OversizedPngs,
    ::testing::Values(OversizedCase{"WidthBeyond31Bits", 0x80000000u, 1, 8, PngKind::rgba, "out of range"},
                      OversizedCase{"ProductOverflows", 0x7fffffffu, 0x7fffffffu, 8, PngKind::rgba, "user limit"},
                      OversizedCase{"OneSideTooLong", 20000, 10, 8, PngKind::rgba, "user limit"},
                      OversizedCase{"FourBytesPerPixelOverflow32Bits", 16384, 16384, 8, PngKind::rgba, "too large"},
                      OversizedCase{"TooManyPixels", 10000, 10000, 8, PngKind::rgb, "too large"},
                      OversizedCase{"FarMoreDataThanTheFile", 8192, 8192, 8, PngKind::rgba, "too large"},
                      OversizedCase{"OneBitGreyFromAFewBytes", 16384, 4096, 1, PngKind::grey, "too large"}),
    [](const auto& info) { return info.param.name; });

// The size check must not refuse real pictures that compress extremely well.
TEST(OversizedPngs, HighlyCompressedLargePictureDecodes)
{
    std::string bytes = encode_png(rgba_png(2048, 2048, Bytes(2048 * 2048 * 4, 0)));
    // Makes sure the picture is a hard case: 16 MiB of pixels in under 40000 bytes is more than
    // 400 to 1. Deflate can reach roughly 1000 to 1, so a size check based on the file's length
    // has to allow for that.
    ASSERT_LT(bytes.size(), 40000u);
    Decoded decoded = decode_bytes(bytes);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 2048);
    EXPECT_EQ(decoded.rgba, Bytes(2048 * 2048 * 4, 0));
}

TEST(LoadPng, StopsRightAfterThePngAndDecodesFromTheCurrentPosition)
{
    TempDir dir;
    std::string first = encode_png(png(PngKind::rgb, 8, 1, 1, {9, 8, 7}));
    std::string second = encode_png(png(PngKind::rgba, 8, 1, 1, {1, 2, 3, 4}));
    dir.write("two.bin", "junk" + first + second);
    std::FILE* file = std::fopen((dir / "two.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Skips the four bytes of junk, so decoding has to start at the current position and not at
    // the beginning of the file.
    std::fseek(file, 4, SEEK_SET);
    int width = 0, height = 0;
    bool had_alpha = true;
    auto pixels = load_png(file, width, height, had_alpha);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xff070809u);
    // The position must be exact, with no bytes read ahead, because the next load starts where
    // this one stopped.
    EXPECT_EQ(std::ftell(file), long(4 + first.size()));
    pixels = load_png(file, width, height, had_alpha);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0x04030201u);
    EXPECT_TRUE(had_alpha);
    std::fclose(file);
}

// The span only borrows the string's bytes, so the string must outlive every use of it.
std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(PngDecoder, ReadsNoMoreThanItsBytesAndTellsWhereThePngEnds)
{
    std::string picture = encode_png(png(PngKind::rgb, 8, 1, 1, {9, 8, 7}));
    std::string two = picture + picture;
    PngDecoder decoder;
    // The missing last byte does lie in memory right behind the span, so a decoder that read past
    // its end would succeed here. The same decoder must then still decode the full span.
    EXPECT_EQ(decoder.decode(bytes_of(two).first(picture.size() - 1)).pixels, nullptr);
    PngPicture decoded = decoder.decode(bytes_of(two));
    ASSERT_NE(decoded.pixels, nullptr);
    EXPECT_EQ(decoded.size, picture.size());
}

// One decoder keeps its state from picture to picture: what it gives never depends on what it
// decoded before, broken pictures included.
TEST(PngDecoder, OneDecoderGivesWhatFreshDecodersGive)
{
    // Whole and broken pictures alternate in kind, depth and interlacing, and the first one
    // returns at the end, so anything left over from a failed or different picture would show.
    const std::vector<std::string> pictures = {
        noisy_png(), png_with_short_image_data(), encode_png(interlaced(png(PngKind::rgba, 8, 10, 10, pattern(4, 256)))),
        noisy_png().substr(0, 100), encode_png(png(PngKind::grey, 16, 3, 1, {0x1234, 0xffff, 0x00ff})), noisy_png()};
    PngDecoder reused;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        PngPicture again = reused.decode(bytes_of(pictures[i]));
        // This decoder is destroyed at the end of the statement, while its picture is read below:
        // the pixels must not depend on the decoder's lifetime.
        PngPicture fresh = PngDecoder().decode(bytes_of(pictures[i]));
        ASSERT_EQ(again.pixels != nullptr, fresh.pixels != nullptr);
        if (!fresh.pixels)
            continue;
        ASSERT_EQ(again.width, fresh.width);
        ASSERT_EQ(again.height, fresh.height);
        EXPECT_EQ(std::memcmp(again.pixels.get(), fresh.pixels.get(), std::size_t(fresh.width) * fresh.height * 4), 0);
    }
}

// Hand-made files around one 2 x 2 RGB picture, to place chunks where encoders do not.
std::string two_by_two_rows(char filter = 0)
{
    // Each row is a filter byte followed by two RGB pixels. The parameter sets the first row's
    // filter only; PNG defines types 0 to 4, so a case below passes 5 to be refused.
    return std::string(1, filter) + std::string("\x01\x02\x03\x04\x05\x06", 6) + std::string(1, '\0') +
           std::string("\x07\x08\x09\xfa\xfb\xfc", 6);
}
const Bytes two_by_two_rgba = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 250, 251, 252, 255};

std::string deflated(const std::string& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    compressed.resize(size);
    return compressed;
}

std::string with_broken_crc(std::string chunk)
{
    // A chunk ends with its checksum, so this spoils the checksum and leaves the length, type and
    // data intact.
    chunk.back() ^= 0x01;
    return chunk;
}

struct LayoutCase {
    std::string name;
    std::string chunks;  // after the signature
    std::optional<Bytes> expected;  // none when the file must be refused
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<LayoutCase> layout_cases()
{
    const std::string header = png_chunk("IHDR", png_header_data(2, 2, 8, PngKind::rgb));
    const std::string data = deflated(two_by_two_rows());
    const std::string image = png_chunk("IDAT", data), end = png_chunk("IEND", "");
    const std::string text = png_chunk("tEXt", std::string("Comment\0hello", 13));
    std::string split;
    // Chunk borders may fall anywhere in the compressed stream, so the decoder has to carry its
    // inflate state across them.
    for (char byte : data)
        split += png_chunk("IDAT", std::string(1, byte));
    Bytes keyed = two_by_two_rgba;
    // Byte 7 is the alpha of the second pixel (1 * 4 + 3), whose colour 4, 5, 6 is the one the
    // tRNS chunks below name in 16-bit samples.
    keyed[7] = 0;
    const std::string palette_header = png_chunk("IHDR", png_header_data(2, 1, 8, PngKind::palette));
    // One row with filter 0 and the indices 1 and 5. The case that uses it has two palette
    // entries, so index 1 gives 20, 21, 22 and index 5 lies outside.
    const std::string palette_data = png_chunk("IDAT", deflated(std::string("\0\x01\x05", 3)));
    // Whether a flaw is fatal depends on the chunk. A capital first letter marks a critical chunk,
    // and a broken checksum or an unknown type there refuses the file; an ancillary chunk with a
    // broken checksum is dropped and the picture still decodes.
    return {
        {"Plain", header + image + end, two_by_two_rgba},
        {"ImageDataSplitIntoOneByteChunks", header + split + end, two_by_two_rgba},
        // The generated bank pads pictures this way.
        {"PaddedWithAPrivateChunk", header + image + png_chunk("tkPd", std::string(300, '\0')) + end, two_by_two_rgba},
        {"PaddingWithABrokenCrc", header + image + with_broken_crc(png_chunk("tkPd", std::string(300, '\0'))) + end,
         two_by_two_rgba},
        // Gamma, significant bits and background only matter to conversions the engine never asks for.
        {"ChunksForOtherConversionsChangeNothing",
         header + png_chunk("gAMA", std::string("\0\0\xc3\x50", 4)) + png_chunk("sBIT", "\x04\x04\x04") +
             png_chunk("bKGD", std::string("\0\x80\0\x80\0\x80", 6)) + image + end,
         two_by_two_rgba},
        {"AncillaryChunkWithABrokenCrc", header + with_broken_crc(text) + image + end, two_by_two_rgba},
        {"TransparencyChunk", header + png_chunk("tRNS", std::string("\0\x04\0\x05\0\x06", 6)) + image + end, keyed},
        {"TransparencyChunkWithABrokenCrcIsDropped",
         header + with_broken_crc(png_chunk("tRNS", std::string("\0\x04\0\x05\0\x06", 6))) + image + end,
         two_by_two_rgba},
        {"TransparencyChunkAfterTheImageDataIsIgnored",
         header + image + png_chunk("tRNS", std::string("\0\x04\0\x05\0\x06", 6)) + end, two_by_two_rgba},
        {"ImageDataAfterAnotherChunkIsIgnored", header + image + text + png_chunk("IDAT", "garbage") + end,
         two_by_two_rgba},
        {"PaletteIndexBeyondThePaletteIsBlack",
         palette_header + png_chunk("PLTE", std::string("\x0a\x0b\x0c\x14\x15\x16", 6)) + palette_data + end,
         Bytes{20, 21, 22, 255, 0, 0, 0, 255}},
        {"HeaderNotFirst", text + header + image + end, std::nullopt},
        {"UnknownCriticalChunk", header + png_chunk("ABCD", "") + image + end, std::nullopt},
        {"ChunkTypeNotLetters", header + png_chunk("tE1t", "") + image + end, std::nullopt},
        {"PaletteMissing", palette_header + palette_data + end, std::nullopt},
        {"NoImageData", header + end, std::nullopt},
        {"UnknownFilterType", header + png_chunk("IDAT", deflated(two_by_two_rows(5))) + end, std::nullopt},
        {"BrokenEndChunkCrc", header + image + with_broken_crc(end), std::nullopt},
        {"BrokenHeaderCrc", with_broken_crc(header) + image + end, std::nullopt},
        {"BrokenImageDataCrc", header + with_broken_crc(image) + end, std::nullopt},
    };
}

class ChunkLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChunkLayouts, DecodeAsThePngRulesSay)
{
    const LayoutCase& c = GetParam();
    const std::string file = png_signature() + c.chunks;
    PngPicture decoded = PngDecoder().decode(bytes_of(file));
    // Also fails when a file that must be refused decodes, so the return below is reached only
    // after a correct refusal.
    ASSERT_EQ(decoded.pixels != nullptr, c.expected.has_value());
    if (!c.expected)
        return;
    // The size runs to the end of the closing chunk, so it includes padding and ignored chunks
    // after the image data.
    EXPECT_EQ(decoded.size, file.size());
    Bytes rgba(c.expected->size());
    std::memcpy(rgba.data(), decoded.pixels.get(), rgba.size());
    EXPECT_EQ(rgba, *c.expected);
}

INSTANTIATE_TEST_SUITE_P(Chunks, ChunkLayouts, ::testing::ValuesIn(layout_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(LoadPng, MissingFileGivesNothing)
{
    TempDir dir;
    // The file was never written, so the load fails on opening it and must give null pixels.
    EXPECT_FALSE(decode_file(dir / "absent.png").ok);
}

}  // namespace
