// Decoded pictures made in memory for tests, without files; drawing one uploads its texture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/objects/color.h"

constexpr std::uint32_t opaque_red = 0xFF0000FF;  // packed with red lowest, alpha highest
constexpr std::uint32_t transparent = 0x00000000;

// The Image only points at the pixels, which belong to the test picture.
class TestPicture {
public:
    TestPicture(int picture_width, int picture_height, std::uint32_t fill = opaque_red, int hot_x = 0, int hot_y = 0)
        : pixels_(std::size_t(picture_width) * picture_height, fill)
    {
        image.pixels = pixels_.data();
        image.width = picture_width;
        image.height = picture_height;
        image.hot_x = hot_x;
        image.hot_y = hot_y;
    }
    TestPicture(int picture_width, int picture_height, Color fill) : TestPicture(picture_width, picture_height, fill.to_int()) {}
    TestPicture(const TestPicture&) = delete;
    TestPicture& operator=(const TestPicture&) = delete;

    void set(int x, int y, std::uint32_t rgba) { *image.pixel_at(x, y) = rgba; }
    void set(int x, int y, Color colour) { set(x, y, colour.to_int()); }

    Image image;

private:
    std::vector<std::uint32_t> pixels_;
};
