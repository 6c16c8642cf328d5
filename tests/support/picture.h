// RGBA pictures in tests: pixels read back from drawing, and the reference PNGs they are
// compared with. References live in the source tree; to rewrite them on purpose, run the tests
// with TARNOK_UPDATE_REFERENCES=1 and review the new pictures before committing them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Rgba = std::array<std::uint8_t, 4>;

struct Picture {
    Picture() = default;
    Picture(int picture_width, int picture_height)
        : width(picture_width), height(picture_height), rgba(std::size_t(picture_width) * picture_height * 4)
    {
    }

    // The pixel at column x, row y (row 0 at the top).
    Rgba at(int x, int y) const;
    // The part of the picture from column x, row y on, width by height pixels, all inside it.
    Picture region(int x, int y, int region_width, int region_height) const;

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, no gaps
};

// Packed RGBA pixels of noise, every bit random: the same seed gives the same pixels.
std::vector<std::uint32_t> noise_pixels(std::size_t count, unsigned seed);

// True when red, green and blue of the two pixels each lie within tolerance (alpha is not compared).
bool rgb_near(const Rgba& a, const Rgba& b, int tolerance);

std::optional<Picture> read_png_picture(const std::string& path);
bool write_png_picture(const Picture& picture, const std::string& path);

// A path in the source tree (the tree this build was configured from).
std::string source_tree_path(const std::string& relative);

// True when the picture has the reference's size and every channel of every pixel lies within
// tolerance of it. A mismatch leaves the actual picture as "<reference name>.actual.png" in the
// working directory. With TARNOK_UPDATE_REFERENCES=1 the reference is rewritten instead.
::testing::AssertionResult matches_reference(const Picture& actual, const std::string& reference_path,
                                             int tolerance = 2);
