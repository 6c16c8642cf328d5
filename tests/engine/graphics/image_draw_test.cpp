// Drawing pictures into an off-screen target and reading the pixels back (under Xvfb).
#include "engine/graphics/image.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/gl_test_context.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The same grey that SetUp() clears the target to; the two must change together, or untouched
// pixels no longer count as background.
const Rgba background = {64, 64, 64, 255};
const Rgba red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, yellow = {255, 255, 0, 255};

// Each test starts from a grey target and draws pictures that went through a PNG file, so loading,
// upload and drawing are all exercised.
class ImageDraw : public OffscreenTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp() returns from that function alone, so it has to be
        // asked for here before the target is used.
        OffscreenTest::SetUp();
        if (!HasFatalFailure())
            target->clear(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f);
    }

    // Writes the pixels to a PNG file and loads that. The height follows from the data: 24 bytes
    // at a width of 3 give 24 / (3 * 4) = 2 rows. The assertion leaves just this helper, not the
    // test that called it.
    void load(Image& image, const std::vector<std::uint8_t>& rgba, int width, int hot_x, int hot_y)
    {
        // The counter gives each picture of a test a file of its own.
        std::string name = "picture" + std::to_string(files++) + ".png";
        folder.write(name, encode_png(rgba_png(width, int(rgba.size()) / (width * 4), rgba)));
        image.load_from_file(folder / name, hot_x, hot_y, 0, 0);
        ASSERT_TRUE(image.is_loaded());
    }

    // An 8 x 8 picture: red, green, blue and yellow quarters, top left to bottom right.
    void load_quarters(Image& image, int hot_x, int hot_y)
    {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const Rgba& colour = y < 4 ? (x < 4 ? red : green) : (x < 4 ? blue : yellow);
                rgba.insert(rgba.end(), colour.begin(), colour.end());
            }
        load(image, rgba, 8, hot_x, hot_y);
    }

    TempDir folder;
    int files = 0;
};

// Allows each channel to be off by one, which leaves room for rounding when colours are filtered
// or blended.
bool near(const Rgba& a, const Rgba& b)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 1)
            return false;
    return true;
}

std::string text(const Rgba& colour)
{
    return "(" + std::to_string(colour[0]) + ", " + std::to_string(colour[1]) + ", " + std::to_string(colour[2]) +
           ", " + std::to_string(colour[3]) + ")";
}

TEST_F(ImageDraw, EveryPixelLandsAtItsPlaceAroundTheHotSpot)
{
    Image image;  // 3 x 2; the last pixel is fully transparent
    load(image,
         {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255,  //
          100, 110, 120, 255, 130, 140, 150, 255, 255, 255, 255, 0},
         3, 1, 1);
    // With the hot spot at 1, 1 the top left pixel lands at 9, 19, so the read from 8, 18 starts
    // one pixel outside. The last pixel is white but transparent, so background must show there.
    image.draw(10, 20, 0, 1, 1, false, false, 0);
    Picture drawn = target->read(8, 18, 5, 4);  // the picture with a one-pixel ring around it
    const std::vector<Rgba> expected_rows[] = {
        {background, background, background, background, background},
        {background, {10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}, background},
        {background, {100, 110, 120, 255}, {130, 140, 150, 255}, background, background},
        {background, background, background, background, background},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_PRED2(near, drawn.at(x, y), expected_rows[y][x]) << "at " << x << ", " << y;
}

// One way to draw the quarters picture: x and y are where its hot spot goes, and the angle is in
// degrees, counter-clockwise when positive.
struct Placement {
    std::string name;
    double x, y, angle, scale_x, scale_y;
    bool flip;
};

void PrintTo(const Placement& p, std::ostream* os)
{
    *os << p.name;
}

class ImagePlacement : public ImageDraw, public ::testing::WithParamInterface<Placement> {};

// The colour a screen pixel must show: its centre is mapped back into the picture. Pixels whose
// centre lies close to an edge of the picture or of a quarter are not judged (filtering blends there).
std::optional<Rgba> expected_colour(const Placement& p, int hot_x, int hot_y, int screen_x, int screen_y)
{
    const double radians = p.angle * std::numbers::pi / 180.0;
    // Half a pixel is added because a pixel is judged at its centre, not at its corner.
    const double dx = screen_x + 0.5 - p.x, dy = screen_y + 0.5 - p.y;
    // Undoes the drawing: turn back, divide by the scale, then add the hot spot. For "Plain",
    // screen pixel 103, 55 gives dx 3.5 and dy -4.5, so with the hot spot 2, 6 it is u 5.5, v 1.5,
    // which is green. Flipped, u becomes 8 - 5.5 = 2.5, which is red.
    double u = (dx * std::cos(radians) - dy * std::sin(radians)) / p.scale_x + hot_x;
    const double v = (dx * std::sin(radians) + dy * std::cos(radians)) / p.scale_y + hot_y;
    if (p.flip)
        u = 8 - u;
    // The margin is measured in picture pixels: 1.5 at scale 1, and 1 once the smaller scale is
    // 1.5 or more.
    const double margin = std::max(1.0, 1.5 / std::min(p.scale_x, p.scale_y));
    // The edges are tested before the outside, so a pixel just beyond the rim is left unjudged too
    // and not taken for background.
    for (double edge : {0.0, 4.0, 8.0})
        if (std::abs(u - edge) < margin || std::abs(v - edge) < margin)
            return std::nullopt;
    if (u < 0 || u > 8 || v < 0 || v > 8)
        return background;
    return v < 4 ? (u < 4 ? red : green) : (u < 4 ? blue : yellow);
}

TEST_P(ImagePlacement, MapsThePictureAroundItsHotSpot)
{
    const Placement& p = GetParam();
    Image image;
    load_quarters(image, 2, 6);
    image.draw(p.x, p.y, p.angle, p.scale_x, p.scale_y, p.flip, false, 0);

    // An 80 x 80 window around the hot spot, pushed back inside the 930 x 524 area. For
    // "EdgeOfTheScreen" at 3, 520 it starts at 0, 444 instead of -37, 480.
    const int left = std::clamp(int(p.x) - 40, 0, 930 - 80), top = std::clamp(int(p.y) - 40, 0, 524 - 80);
    Picture drawn = target->read(left, top, 80, 80);
    int judged = 0, coloured = 0, wrong = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            std::optional<Rgba> expected = expected_colour(p, 2, 6, left + x, top + y);
            if (!expected)
                continue;
            ++judged;
            coloured += *expected != background;
            // The counter is raised for each wrong pixel, because near() is asked first, but just
            // the first five are described.
            if (!near(drawn.at(x, y), *expected) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << left + x << ", " << top + y << " is " << text(drawn.at(x, y))
                              << ", expected " << text(*expected);
        }
    EXPECT_EQ(wrong, 0);
    // Guards against a test that passes because nearly everything was skipped. "Plain" has the
    // fewest to spare: at scale 1 the margin leaves 2 x 2 pixels in each quarter, 16 in all.
    EXPECT_GT(coloured, 8);
    EXPECT_GT(judged, 1000);
}

// "EdgeOfTheScreen" covers x from -1 to 15 and y from 508 to 524, so its left rim falls outside
// the target. The case with a turn of thirty degrees also starts at a fraction of a pixel.
INSTANTIATE_TEST_SUITE_P(
    Transforms, ImagePlacement,
    ::testing::Values(Placement{"Plain", 100, 60, 0, 1, 1, false}, Placement{"Flipped", 100, 60, 0, 1, 1, true},
                      Placement{"Scaled", 100, 60, 0, 2, 3, false},
                      Placement{"QuarterTurnCounterClockwise", 100, 60, 90, 3, 3, false},
                      Placement{"QuarterTurnClockwise", 100, 60, -90, 3, 3, false},
                      Placement{"HalfTurn", 100, 60, 180, 2, 2, false},
                      Placement{"ThirtyDegreesScaledFlipped", 100.5, 60.25, 30, 3, 2, true},
                      Placement{"EdgeOfTheScreen", 3, 520, 0, 2, 2, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ImageDraw, QuarterTurnCounterClockwiseMovesTheTopRightQuarterToTheTopLeft)
{
    Image image;
    load_quarters(image, 4, 4);
    image.draw(200, 200, 90, 2, 2, false, false, 0);
    // At scale 2 around its centre the picture covers 192 to 208 both ways, so the four reads lie
    // near its corners. Green, the top right quarter, has moved to the top left.
    EXPECT_EQ(target->read(192, 192, 1, 1).at(0, 0), green);
    EXPECT_EQ(target->read(192, 206, 1, 1).at(0, 0), red);
    EXPECT_EQ(target->read(206, 206, 1, 1).at(0, 0), blue);
    EXPECT_EQ(target->read(206, 192, 1, 1).at(0, 0), yellow);
}

TEST_F(ImageDraw, FlipMirrorsInsideTheSameQuad)
{
    Image image;
    load_quarters(image, 0, 0);
    image.draw(300, 100, 0, 1, 1, true, false, 0);
    // The window starts one pixel before the picture, which covers 1 to 8 here. Mirroring around
    // the hot spot instead of the picture's middle would put it left of 300 and leave these places
    // grey.
    Picture drawn = target->read(299, 99, 10, 10);
    EXPECT_EQ(drawn.at(1, 1), green);
    EXPECT_EQ(drawn.at(8, 1), red);
    EXPECT_EQ(drawn.at(1, 8), yellow);
    EXPECT_EQ(drawn.at(0, 1), background);
    EXPECT_EQ(drawn.at(9, 8), background);
}

TEST_F(ImageDraw, NeverLoadedBankRecordDrawsNothingAndMakesNoTexture)
{
    Image record(0, 0, 0, 0, 0);
    Image copy;
    // The copy is taken from a record without pixels, so drawing it must cope with an empty source
    // as well.
    copy.copy_from(record);
    record.draw(10, 10, 0, 1, 1, false, false, 0);
    copy.draw(10, 10, 0, 1, 1, false, false, 0);
    EXPECT_EQ(record.texture, 0u);
    EXPECT_EQ(copy.texture, 0u);
    EXPECT_FALSE(record.is_loaded());
    Picture drawn = target->read(0, 0, 40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(drawn.at(x, y), background);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageDraw, UploadMakesOneLinearClampedTexture)
{
    Image image;
    load_quarters(image, 0, 0);
    image.upload_texture();
    ASSERT_NE(image.texture, 0u);
    unsigned first = image.texture;
    image.upload_texture();
    // A second upload must keep the texture it has; a new name here would mean that the first one
    // was made in vain.
    EXPECT_EQ(image.texture, first);

    glBindTexture(GL_TEXTURE_2D, image.texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 8);
    // OpenGL's defaults would not do: the default minifying filter expects mipmaps, and the
    // default wrapping repeats the picture, which lets linear filtering mix in the opposite edge.
    for (auto [parameter, expected] : {std::pair{GL_TEXTURE_MIN_FILTER, GL_LINEAR}, {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                       {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE}, {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}}) {
        glGetTexParameteriv(GL_TEXTURE_2D, GLenum(parameter), &value);
        EXPECT_EQ(value, expected) << parameter;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(ImageDraw, CopiesDrawWithTheSourceTextureAndTheirOwnHotSpot)
{
    // Held by pointer so that the test can destroy the source while the GL context still exists
    // and look at the texture afterwards.
    auto source = std::make_unique<Image>();
    load_quarters(*source, 0, 0);
    unsigned shared = 0;
    {
        Image copy;
        copy.copy_from(*source);
        // With the hot spot at 4, 4 the copy covers 46 to 53, so 47, 47 is red. The source's own
        // hot spot 0, 0 would have left that pixel grey.
        copy.hot_x = copy.hot_y = 4;
        copy.draw(50, 50, 0, 1, 1, false, false, 0);
        shared = copy.texture;
        ASSERT_NE(shared, 0u);
        // Nothing was uploaded before, so drawing the copy made the texture, and it has to belong
        // to the source.
        EXPECT_EQ(source->texture, shared);
        EXPECT_EQ(target->read(47, 47, 1, 1).at(0, 0), red);
        EXPECT_EQ(target->read(52, 52, 1, 1).at(0, 0), yellow);
    }
    EXPECT_TRUE(glIsTexture(shared)) << "a copy must not delete its source's texture";
    source.reset();
    EXPECT_FALSE(glIsTexture(shared)) << "the owner deletes its texture";
}

TEST_F(ImageDraw, BackgroundTextureIsBoundOnTheSecondUnitAndReleased)
{
    Image white, backdrop;
    // White times the tint is the tint itself, so the colour read back shows directly what the
    // second unit added.
    load(white, std::vector<std::uint8_t>(4 * 4 * 4, 255), 4, 0, 0);
    std::vector<std::uint8_t> tint;
    for (int i = 0; i < 16; ++i)
        tint.insert(tint.end(), {64, 128, 192, 255});
    load(backdrop, tint, 4, 0, 0);
    backdrop.upload_texture();

    // The matrix stack depth is compared around the draw, since a push without its pop would add
    // up over many pictures.
    GLint depth_before = 0, depth_after = 0, active = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_before);
    white.draw(20, 20, 0, 1, 1, false, false, backdrop.texture);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_after);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);

    // Without a shader, the fixed pipeline modulates the picture by the second unit.
    EXPECT_PRED2(near, target->read(21, 21, 1, 1).at(0, 0), (Rgba{64, 128, 192, 255}));
    EXPECT_EQ(depth_after, depth_before);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Whether texturing is enabled is kept for each texture unit, so the second unit has to be
    // made active to ask about it. The first is then selected again for the next draw.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);

    // Drawn beside the first picture and without a background texture: pure white shows that the
    // tint is no longer applied.
    white.draw(30, 20, 0, 1, 1, false, false, 0);
    EXPECT_EQ(target->read(31, 21, 1, 1).at(0, 0), (Rgba{255, 255, 255, 255}));
}

TEST_F(ImageDraw, TransformedPicturesMatchTheReference)
{
    Image image;
    std::vector<std::uint8_t> rgba;
    // The colours differ along x and y and the diagonal is partly transparent, so a wrong flip,
    // turn or blend changes the result. The values stay within a byte: 7 * 32 is 224, and 255 - 7
    // * 16 is 143.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(x * 32), std::uint8_t(y * 32), std::uint8_t(255 - x * 16),
                                     std::uint8_t(x == y ? 96 : 255)});
    load(image, rgba, 8, 3, 5);
    // Three draws share one target and are compared together, covering plain scaling, a flipped
    // turn with unequal scales, and a clockwise turn.
    image.draw(40, 40, 0, 1.5, 1.5, false, false, 0);
    image.draw(110, 50, 30, 4, 3, true, false, 0);
    image.draw(60, 110, -135, 2.5, 2.5, false, false, 0);
    EXPECT_TRUE(matches_reference(target->read(0, 0, 160, 160),
                                  source_tree_path("tests/engine/graphics/references/image_transforms.png")));
}

}  // namespace
