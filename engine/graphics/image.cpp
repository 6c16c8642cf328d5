/*
 * Holds a picture's pixels and texture from decoding to drawing. Pixels come from the bank, a
 * loose file, another thread's decoding or another image; the texture is made from them at the
 * first draw that finds none. An image with source set only borrows its pixels and texture, which
 * decides what release() may delete and where upload_texture() does its work.
 */
#include "engine/graphics/image.h"

#include <GL/glew.h>

#include <bit>
#include <iostream>
#include <span>

#include "engine/core/gl_texture.h"
#include "engine/graphics/image_bank.h"
#include "engine/graphics/png_decoder.h"

// A pixel read as one 32-bit word must be red | green << 8 | blue << 16 | alpha << 24, the
// packing of Color, so that transparent colours compare as plain words.
static_assert(std::endian::native == std::endian::little);

Image::~Image()
{
    release();
}

void Image::release()
{
    // A copy's texture belongs to its source, which still draws with it, so only an image without
    // a source deletes one.
    if (!source && texture)
        glDeleteTextures(1, &texture);
    owned_pixels_.reset();
    texture = 0;
    pixels = nullptr;
    width = height = 0;
    source = nullptr;
}

void Image::adopt_pixels(std::shared_ptr<std::uint32_t[]> decoded, int decoded_width, int decoded_height)
{
    // Null pixels, as from a failed decoding, leave the image as it was.
    if (!decoded)
        return;
    release();
    owned_pixels_ = std::move(decoded);
    pixels = owned_pixels_.get();
    width = decoded_width;
    height = decoded_height;
}

void Image::load()
{
    if (pixels)
        return;
    // Decoding writes to locals, so a failure does not change the image's size.
    int decoded_width = 0, decoded_height = 0;
    owned_pixels_ = load_bank_png(offset, decoded_width, decoded_height);
    if (!owned_pixels_)
        return;
    pixels = owned_pixels_.get();
    width = decoded_width;
    height = decoded_height;
}

void Image::load_from_file(const std::string& path, int hot_spot_x, int hot_spot_y, int action_point_x,
                           int action_point_y, std::optional<Color> transparent)
{
    // The old picture is given up before the file is read, so a failed load leaves the image
    // empty.
    release();
    offset = -1;
    hot_x = hot_spot_x;
    hot_y = hot_spot_y;
    action_x = action_point_x;
    action_y = action_point_y;

    bool had_alpha = false;
    int decoded_width = 0, decoded_height = 0;
    owned_pixels_ = load_png_file(path, decoded_width, decoded_height, had_alpha);
    if (!owned_pixels_) {
        std::cout << "Could not load image \"" << path << "\"" << std::endl;
        return;
    }
    pixels = owned_pixels_.get();
    width = decoded_width;
    height = decoded_height;

    if (transparent && !had_alpha) {
        const std::uint32_t key = transparent->to_int();
        for (std::uint32_t& pixel : std::span(pixels, std::size_t(width) * height))
            if (pixel == key)
                pixel &= 0x00ffffffu;
    }
}

void Image::copy_from(Image& source_image)
{
    release();
    offset = -1;
    hot_x = source_image.hot_x;
    hot_y = source_image.hot_y;
    action_x = source_image.action_x;
    action_y = source_image.action_y;
    texture = source_image.texture;
    // The pointer is taken as it is now: a source loaded later does not fill in this copy, which
    // then draws nothing.
    pixels = source_image.pixels;
    width = source_image.width;
    height = source_image.height;
    source = &source_image;
}

void Image::upload_texture()
{
    if (texture || !pixels)
        return;
    if (source) {
        // The source keeps the texture, so that all its copies share one upload.
        source->upload_texture();
        texture = source->texture;
        return;
    }
    texture = create_rgba_texture(width, height, pixels);
}

void Image::draw(double x, double y, double angle, double scale_x, double scale_y, bool flip, bool pass_through,
                 unsigned background_texture)
{
    if (!texture)
        upload_texture();
    if (!texture)
        return;

    glPushMatrix();
    // Vertices go through these calls in reverse: scaled, then turned, then moved. Scaling and
    // turning therefore happen about the hot spot, which is the origin of the quad.
    glTranslated(x, y, 0.0);
    // On the y-down logical screen this turns a positive angle counter-clockwise.
    glRotated(-angle, 0.0, 0.0, 1.0);
    glScaled(scale_x, scale_y, 1.0);

    const bool with_background = background_texture != 0;
    if (with_background)
        glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (with_background) {
        glActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, background_texture);
    }

    // Mirroring swaps only the texture coordinates. The quad keeps its place, so the picture flips
    // about its own middle and not about the hot spot.
    const float left = flip ? 1.0f : 0.0f;
    const float right = 1.0f - left;
    auto corner = [with_background](float s, float t, int corner_x, int corner_y) {
        glTexCoord2f(s, t);
        if (with_background)
            glMultiTexCoord2f(GL_TEXTURE1, s, t);
        glVertex2i(corner_x, corner_y);
    };
    glBegin(GL_QUADS);
    // A 40 x 20 picture with its hot spot at (10, 5) spans (-10, -5) to (30, 15).
    corner(left, 0.0f, -hot_x, -hot_y);
    corner(right, 0.0f, width - hot_x, -hot_y);
    corner(right, 1.0f, width - hot_x, height - hot_y);
    corner(left, 1.0f, -hot_x, height - hot_y);
    glEnd();

    // Texturing is enabled per unit, so unit 1 is switched off while still active; then unit 0
    // becomes active again for later drawing.
    if (with_background) {
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
    }
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}
