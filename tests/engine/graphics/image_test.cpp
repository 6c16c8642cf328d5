/*
 * Loads small generated PNG files through Image and checks the pixels, sizes and placement that
 * come out. Each picture goes from a PngContent through encode_png into a temporary directory and
 * back through load_from_file, and the result is compared as 32-bit pixels with alpha in the top
 * byte and red in the lowest. The parameterised cases cover the optional transparent colour; the
 * single tests cover placement, unusable files, loading twice, and copies that point at the pixels
 * of the Image they came from.
 */
#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::uint32_t> pixels_of(const Image& image)
{
    return std::vector<std::uint32_t>(image.pixels, image.pixels + std::size_t(image.width) * image.height);
}

PngContent picture(PngKind kind, int width, std::vector<std::uint16_t> samples)
{
    PngContent content;
    content.kind = kind;
    content.width = width;
    content.samples = std::move(samples);
    // The height follows from the sample count, so the samples must fill whole rows: 18 RGB
    // samples at width 3 give 18 / (3 * 3) = 2 rows, and a remainder would be dropped.
    int per_pixel = kind == PngKind::rgba ? 4 : kind == PngKind::rgb ? 3 : kind == PngKind::grey_alpha ? 2 : 1;
    content.height = int(content.samples.size()) / (width * per_pixel);
    return content;
}

constexpr std::uint32_t opaque_magenta = 0xffff00ffu;
constexpr std::uint32_t keyed_magenta = 0x00ff00ffu;
const Color magenta(255, 0, 255, 255);

struct KeyCase {
    std::string name;
    PngContent content;
    std::optional<Color> transparent;
    std::vector<std::uint32_t> expected;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

PngContent palette_with_transparency()
{
    PngContent content = picture(PngKind::palette, 3, {0, 1, 2});
    content.palette = {{255, 0, 255}, {255, 0, 0}, {0, 255, 0}};
    // Two alphas for three entries: entry 1 gets 100 (0x64) and entry 2 stays opaque. Transparency
    // from a palette does not count as an alpha channel, so entry 0 is still keyed.
    content.palette_alpha = {255, 100};
    return content;
}

std::vector<KeyCase> key_cases()
{
    // The key must match in all four channels: blue 254 misses it, and so does a key with alpha
    // 254 against an opaque pixel. Pictures with an alpha channel keep even an exact match opaque.
    return {
        {"RgbMagentaPixelsOnly", picture(PngKind::rgb, 3, {255, 0, 255, 255, 0, 254, 0, 0, 255}), magenta,
         {keyed_magenta, 0xfffe00ffu, 0xffff0000u}},
        {"RgbaKeepsItsOwnAlpha", picture(PngKind::rgba, 2, {255, 0, 255, 255, 255, 0, 255, 128}), magenta,
         {opaque_magenta, 0x80ff00ffu}},
        {"PaletteWithTransparencyIsKeyed", palette_with_transparency(), magenta,
         {keyed_magenta, 0x640000ffu, 0xff00ff00u}},
        {"GreyIsKeyed", picture(PngKind::grey, 2, {128, 129}), Color(128, 128, 128, 255),
         {0x00808080u, 0xff818181u}},
        {"GreyAlphaKeepsItsOwnAlpha", picture(PngKind::grey_alpha, 1, {128, 255}), Color(128, 128, 128, 255),
         {0xff808080u}},
        {"KeyWithAlphaBelowOpaqueMatchesNothing", picture(PngKind::rgb, 1, {255, 0, 255}), Color(255, 0, 255, 254),
         {opaque_magenta}},
        {"NoKeyLeavesPixels", picture(PngKind::rgb, 1, {255, 0, 255}), std::nullopt, {opaque_magenta}},
    };
}

class TransparentColour : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TransparentColour, KeysOnlyPicturesWithoutAlphaOfTheirOwn)
{
    const KeyCase& c = GetParam();
    TempDir dir;
    dir.write("picture.png", encode_png(c.content));
    Image image;
    image.load_from_file(dir / "picture.png", 1, 2, 3, 4, c.transparent);
    ASSERT_TRUE(image.is_loaded());
    EXPECT_EQ(pixels_of(image), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransparentColour, ::testing::ValuesIn(key_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ImageFromFile, TakesPlacementAndSize)
{
    TempDir dir;
    dir.write("wide.png", encode_png(picture(PngKind::rgb, 3, std::vector<std::uint16_t>(18, 7))));
    // The starting values differ from every value expected below, so a field the load left alone
    // would show.
    Image image(100, 9, 9, 9, 9);
    image.load_from_file(dir / "wide.png", -2, 5, 7, -1);
    EXPECT_EQ(image.offset, -1);
    EXPECT_EQ(image.hot_x, -2);
    EXPECT_EQ(image.hot_y, 5);
    EXPECT_EQ(image.action_x, 7);
    EXPECT_EQ(image.action_y, -1);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // The last pixel of the last row, which also shows that the second row was stored.
    EXPECT_EQ(*image.pixel_at(2, 1), 0xff070707u);
    EXPECT_EQ(image.texture, 0u);
    EXPECT_EQ(image.source, nullptr);
}

TEST(ImageFromFile, UnusableFilesSayWhichAndLeaveNoPixels)
{
    TempDir dir;
    std::string whole = encode_png(picture(PngKind::rgb, 1, {1, 2, 3}));
    // Takes three bytes off the closing chunk: the image data is complete, yet the file must still
    // be refused.
    dir.write("cut.png", whole.substr(0, whole.size() - 3));
    for (std::string name : {"absent.png", "cut.png"}) {
        SCOPED_TRACE(name);
        Image image;
        ::testing::internal::CaptureStdout();
        image.load_from_file(dir / name, 0, 0, 0, 0, magenta);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not load image \"" + (dir / name) + "\"\n");
        EXPECT_FALSE(image.is_loaded());
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
    }
}

TEST(ImageFromFile, LoadingAgainReplacesThePicture)
{
    TempDir dir;
    dir.write("a.png", encode_png(picture(PngKind::rgb, 1, {1, 2, 3})));
    dir.write("b.png", encode_png(picture(PngKind::rgb, 2, {4, 5, 6, 4, 5, 6})));
    Image image;
    image.load_from_file(dir / "a.png", 0, 0, 0, 0);
    image.load_from_file(dir / "b.png", 0, 0, 0, 0);
    EXPECT_EQ(pixels_of(image), (std::vector<std::uint32_t>{0xff060504u, 0xff060504u}));
}

TEST(ImageCopy, SharesPixelsAndTakesPlacement)
{
    TempDir dir;
    dir.write("a.png", encode_png(picture(PngKind::rgb, 2, {1, 2, 3, 4, 5, 6})));
    Image source;
    source.load_from_file(dir / "a.png", 3, 4, 5, 6);
    std::uint32_t* shared = source.pixels;
    {
        // The inner block destroys both copies before the last checks, which would show a copy
        // freeing pixels it does not own.
        Image copy(77, 0, 0, 0, 0);
        copy.copy_from(source);
        EXPECT_EQ(copy.offset, -1);
        EXPECT_EQ(copy.pixels, shared);
        EXPECT_EQ(copy.source, &source);
        EXPECT_EQ(copy.width, 2);
        EXPECT_EQ(copy.height, 1);
        EXPECT_EQ(copy.hot_x, 3);
        EXPECT_EQ(copy.hot_y, 4);
        EXPECT_EQ(copy.action_x, 5);
        EXPECT_EQ(copy.action_y, 6);

        Image copy_of_copy;
        copy_of_copy.copy_from(copy);
        EXPECT_EQ(copy_of_copy.pixels, shared);
    }
    // The copies are gone; the source still owns its pixels.
    EXPECT_EQ(source.pixels, shared);
    // Reads through the pointer as well, because the address alone would compare equal even after
    // the memory was freed.
    EXPECT_EQ(*source.pixel_at(1, 0), 0xff060504u);
}

}  // namespace
