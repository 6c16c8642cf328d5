/*
 * Holds pixel pictures in memory, moves them to and from PNG files through libpng's simplified
 * API, and compares a drawn picture with a stored reference. Both PNG functions work on tightly
 * packed 8-bit RGBA, the layout of Picture, so at() and the comparison can index the bytes
 * directly. The comparison either rewrites the reference, when the environment asks for it, or
 * reads it and reports the first difference.
 */
#include "tests/support/picture.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

Rgba Picture::at(int x, int y) const
{
    // Four bytes per pixel and no bounds check: in a picture 10 wide, pixel (3, 2) starts at byte
    // (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* pixel = rgba.data() + (std::size_t(y) * width + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

Picture Picture::region(int x, int y, int region_width, int region_height) const
{
    Picture part(region_width, region_height);
    for (int row = 0; row < region_height; ++row) {
        const auto from = rgba.begin() + (std::ptrdiff_t(y + row) * width + x) * 4;
        std::copy(from, from + std::ptrdiff_t(region_width) * 4,
                  part.rgba.begin() + std::ptrdiff_t(row) * region_width * 4);
    }
    return part;
}

std::vector<std::uint32_t> noise_pixels(std::size_t count, unsigned seed)
{
    // The C++ standard fixes the sequence of mt19937, so a seed gives the same pixels with every
    // standard library.
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(count);
    for (std::uint32_t& pixel : pixels)
        pixel = random();
    return pixels;
}

bool rgb_near(const Rgba& a, const Rgba& b, int tolerance)
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(a[channel] - b[channel]) > tolerance)
            return false;
    return true;
}

std::optional<Picture> read_png_picture(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Set between reading the header and reading the pixels, this makes libpng convert whatever
    // the file stores to 8-bit RGBA, which is what the picture's buffer is sized for.
    image.format = PNG_FORMAT_RGBA;
    Picture picture(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        return std::nullopt;
    return picture;
}

bool write_png_picture(const Picture& picture, const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) != 0;
}

std::string source_tree_path(const std::string& relative)
{
    return std::string(TARNOK_SOURCE_ROOT) + "/" + relative;
}

::testing::AssertionResult matches_reference(const Picture& actual, const std::string& reference_path, int tolerance)
{
    const char* update = std::getenv("TARNOK_UPDATE_REFERENCES");
    // Only the exact value "1" rewrites references; any other value compares as usual.
    if (update && std::string(update) == "1") {
        if (!write_png_picture(actual, reference_path))
            return ::testing::AssertionFailure() << "cannot write " << reference_path;
        return ::testing::AssertionSuccess();
    }

    std::optional<Picture> reference = read_png_picture(reference_path);
    if (!reference)
        return ::testing::AssertionFailure()
               << "cannot read " << reference_path << " (make it with TARNOK_UPDATE_REFERENCES=1)";
    // Keeps the actual picture and returns a failure to which the caller appends the difference. A
    // reference "menu.png" leaves "menu.actual.png".
    auto failure = [&]() {
        std::string kept = std::filesystem::path(reference_path).stem().string() + ".actual.png";
        write_png_picture(actual, kept);
        return ::testing::AssertionFailure() << "differs from " << reference_path << " (actual picture kept as "
                                             << std::filesystem::absolute(kept).string() << "): ";
    };
    // The sizes must agree before the loops below, which index the reference with the actual
    // picture's bounds.
    if (reference->width != actual.width || reference->height != actual.height)
        return failure() << "size " << actual.width << " x " << actual.height << " instead of " << reference->width
                         << " x " << reference->height;

    int differing = 0, first_x = 0, first_y = 0;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            Rgba a = actual.at(x, y), r = reference->at(x, y);
            // Alpha counts here too. With a tolerance of 2, a channel of 100 against 102 passes
            // and 100 against 103 differs.
            for (int channel = 0; channel < 4; ++channel)
                if (std::abs(a[channel] - r[channel]) > tolerance) {
                    if (differing++ == 0)
                        first_x = x, first_y = y;
                    // Leaving at the first bad channel counts a pixel once, however many of its
                    // channels differ.
                    break;
                }
        }
    if (differing > 0)
        return failure() << differing << " pixels beyond tolerance " << tolerance << ", the first at (" << first_x
                         << ", " << first_y << ")";
    return ::testing::AssertionSuccess();
}
