// Decoded pictures made in memory for tests, without files; drawing one uploads its texture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/objects/color.h"

class TestPicture {
public:
    TestPicture(int picture_width, int picture_height, Color fill)
        : pixels_(std::size_t(picture_width) * picture_height, fill.to_int())
    {
        image.pixels = pixels_.data();
        image.width = picture_width;
        image.height = picture_height;
    }
    TestPicture(const TestPicture&) = delete;
    TestPicture& operator=(const TestPicture&) = delete;

    void set(int x, int y, Color colour) { *image.pixel_at(x, y) = colour.to_int(); }

    Image image;

private:
    std::vector<std::uint32_t> pixels_;
};
