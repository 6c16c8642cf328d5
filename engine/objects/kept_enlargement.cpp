/*
 * Keeps an enlarged picture in a texture and reuses it while its drawing key stays the same. A
 * changed key is only remembered and the caller draws as usual; the second identical call renders
 * the picture into the texture, and later ones just lay that texture on the screen. The kept flag
 * is therefore valid only together with the previous key.
 */
#include "engine/objects/kept_enlargement.h"

#include <GL/glew.h>

#include <cmath>

#include "engine/core/gl_texture.h"
#include "engine/core/texel_copy.h"
#include "engine/core/texel_mapping.h"
#include "engine/graphics/image.h"
#include "engine/graphics/shader.h"
#include "engine/objects/frame_object.h"

KeptEnlargement::~KeptEnlargement()
{
    if (framebuffer_)
        glDeleteFramebuffersEXT(1, &framebuffer_);
    if (texture_)
        glDeleteTextures(1, &texture_);
}

bool KeptEnlargement::enlarges(double scale_x, double scale_y)
{
    // The product is the growth in area, and its absolute value admits mirrored scales: 2 by 1
    // qualifies, 1.4 by 1.4 gives 1.96 and does not.
    return std::abs(scale_x * scale_y) >= 2;
}

bool KeptEnlargement::draw(FrameObject& object, Image& image, double x, double y, double scale_x, double scale_y,
                           bool flip)
{
    if (!image.texture || !GLEW_EXT_framebuffer_object)
        return false;
    const double left = x - image.hot_x * scale_x, top = y - image.hot_y * scale_y;
    const std::optional<WindowQuad> quad =
        map_quad_to_window(left, top, left + image.width * scale_x, top + image.height * scale_y);
    // In an 800 by 600 viewport, 400 by 300 pixels is exactly a quarter and is accepted.
    if (!quad || 4 * double(quad->pixels.width) * quad->pixels.height <
                     double(quad->viewport.width) * quad->viewport.height)
        return false;

    // The window corners hold the whole transformation of an axis-aligned quad.
    key_.clear();
    key_.add_pointer(&image);
    for (double number : {double(image.texture), double(flip), quad->x1, quad->y1, quad->x2, quad->y2,
                          double(quad->pixels.x), double(quad->pixels.y), double(quad->pixels.width),
                          double(quad->pixels.height)})
        key_.add_number(number);
    object.describe_colour_and_shader(key_);
    if (key_ != previous_key_) {
        // Swapping keeps the storage of both keys in use; the old words left in key_ are cleared
        // by the next call.
        std::swap(key_, previous_key_);
        kept_ = false;
        return false;
    }
    if (!kept_)
        keep(image, *quad, x, y, scale_x, scale_y, flip);
    lay_on_screen(object, image, *quad);
    return true;
}

// Draws the picture into the texture as it would land on the window, shifted so that the
// texture's first texel is the first pixel it touches.
void KeptEnlargement::keep(Image& image, const WindowQuad& quad, double x, double y, double scale_x,
                           double scale_y, bool flip)
{
    const WindowRect& pixels = quad.pixels;
    const GLuint bound = bound_framebuffer();
    if (!texture_) {
        texture_ = create_screen_texture(pixels.width, pixels.height);
        // These calls act on the bound texture, so they rely on create_screen_texture leaving the
        // new one bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        framebuffer_ = create_texture_framebuffer(texture_);
    } else if (texture_width_ != pixels.width || texture_height_ != pixels.height) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        resize_screen_texture(pixels.width, pixels.height);
    }
    texture_width_ = pixels.width, texture_height_ = pixels.height;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    // Moves window pixel (pixels.x, pixels.y) to texel (0, 0): with the viewport at 0 and pixels.x
    // at 100, the viewport starts at -100.
    glViewport(quad.viewport.x - pixels.x, quad.viewport.y - pixels.y, quad.viewport.width, quad.viewport.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The texels must hold the unblended colour and alpha, because the blend happens when the
    // texture is laid on the screen. The attribute pop restores blending, viewport and clear
    // colour.
    glDisable(GL_BLEND);
    image.draw(x, y, 0, scale_x, scale_y, flip, false, 0);
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, bound);
    kept_ = true;
}

void KeptEnlargement::lay_on_screen(FrameObject& object, Image& image, const WindowQuad& quad) const
{
    const WindowRect& viewport = quad.viewport;
    const WindowRect& pixels = quad.pixels;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit becomes one window pixel, so the pixel rectangle serves directly as the quad's
    // coordinates.
    glOrtho(viewport.x, viewport.x + viewport.width, viewport.y, viewport.y + viewport.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    if (object.shader)
        object.shader->begin(&object, &image);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The blend colour went into the texels when the picture was kept; modulating here would apply
    // it twice.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    {
        const TexelCopy exact;
        draw_whole_texture(pixels.x, pixels.y, pixels.x + pixels.width, pixels.y + pixels.height, 0, 1);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    if (object.shader)
        object.shader->end(&object);

    // The modelview stack is still the selected one, so it is popped before the projection.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
