/*
 * Draws a random picture procedurally and packs RGBA pixels into a PNG held in memory. All
 * randomness comes from the caller's generator, so the picture depends only on its state and the
 * size. Both functions use rows with no padding, four bytes to a pixel.
 */
#include "benchmarks/sprite_pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

std::vector<std::uint8_t> sprite_pixels(int width, int height, std::mt19937& random)
{
    std::uniform_int_distribution<int> channel(40, 230), noise(-12, 12);
    const int base[3] = {channel(random), channel(random), channel(random)};
    const bool tile = random() % 8 == 0;
    const int stripes = int(random() % 4);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5) / width * 2 - 1, dy = (y + 0.5) / height * 2 - 1;
            const double distance = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* pixel = &rgba[(std::size_t(y) * width + x) * 4];
            // A pixel skipped here keeps the buffer's zeros, so it stays fully transparent.
            if (!tile && distance > 0.95)
                continue;
            const bool outline = !tile && distance > 0.85;
            // The body has four bands from top to bottom: int((dy + 1) * 2) runs from 0 to 3,
            // giving 1.1, 0.95, 0.8 and 0.65.
            const double shade = outline ? 0.25 : 1.1 - 0.15 * int((dy + 1) * 2);
            const bool stripe = stripes && (x / 4 + y / 6) % (stripes + 2) == 0;
            const bool speck = (x * 7 + y * 3) % 11 == 0;
            for (int c = 0; c < 3; ++c) {
                int value = int(base[c] * shade) + (stripe ? 40 : 0) + (speck ? noise(random) : 0);
                // The sum can leave the byte range: 230 in the top band with stripe and speck
                // reaches 253 + 40 + 12 = 305.
                pixel[c] = std::uint8_t(std::clamp(value, 0, 255));
            }
            pixel[3] = tile ? 255 : outline && distance > 0.92 ? 128 : 255;
        }
    return rgba;
}

std::string encode_sprite_png(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the bytes.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string png(size, '\0');
    png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr);
    png.resize(size);
    return png;
}
