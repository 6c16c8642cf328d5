/*
 * Saves the cost of redrawing a still picture: each drawing first builds a key of its inputs, and
 * when that equals the kept key the saved pixels are copied back. Otherwise the target is cleared,
 * the leading instances are drawn and the result is copied into a texture for the next time. The
 * copies need the framebuffer blit extension; without it only the clear happens here and the layer
 * draws its instances itself.
 */
#include "engine/core/frame_opening.h"

#include <GL/glew.h>

#include "engine/core/frame.h"
#include "engine/core/gl_texture.h"
#include "engine/objects/frame_object.h"

namespace {

void clear_to(const Color& colour)
{
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Copies the logical screen between two framebuffers, pixel for pixel, and binds the target for
// drawing again.
void copy_screen(GLuint from, GLuint to, GLuint bound)
{
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, from);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, to);
    glBlitFramebufferEXT(0, 0, Frame::logical_width, Frame::logical_height, 0, 0, Frame::logical_width,
                         Frame::logical_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, bound);
}

}  // namespace

FrameOpening::~FrameOpening()
{
    if (framebuffer_)
        glDeleteFramebuffersEXT(1, &framebuffer_);
    if (texture_)
        glDeleteTextures(1, &texture_);
}

std::size_t FrameOpening::draw(Frame& frame)
{
    key_.clear();
    const std::size_t count = GLEW_EXT_framebuffer_blit ? describe(frame, key_) : 0;
    if (count > 0 && texture_ && key_ == kept_key_) {
        copy_back();
        return count;
    }
    clear_to(frame.background_color);
    if (count == 0)
        return 0;
    Layer& layer = *frame.layers.front();
    frame.apply_layer_scroll(layer);
    for (std::size_t i = 0; i < count; ++i)
        if (layer.instances[i]->visible)
            layer.instances[i]->draw();
    // Copied now, before the rest of the layer is drawn over it, so the texture holds the opening
    // alone.
    keep(key_);
    return count;
}

// The layer's backdrops and pasted picture lie behind its instances: only a layer without any to
// show has instances at the very start of the drawing.
std::size_t FrameOpening::describe(const Frame& frame, DrawingKey& key)
{
    if (frame.layers.empty())
        return 0;
    const Layer& layer = *frame.layers.front();
    if (!layer.visible)
        return 0;
    for (const FrameObject* backdrop : layer.backdrops)
        if (backdrop->visible)
            return 0;
    if (layer.background && (layer.background->rebuild_pending() || layer.background->painted()))
        return 0;

    const Color& colour = frame.background_color;
    for (int channel : {colour.r, colour.g, colour.b})
        key.add_number(channel);
    // The product goes into the key, not the raw scroll: a layer with coefficient 0 keeps its
    // picture while the frame scrolls.
    key.add_number(frame.scroll_x * layer.scroll_coef_x);
    key.add_number(frame.scroll_y * layer.scroll_coef_y);
    std::size_t count = 0, shown = 0;
    for (const FrameObject* object : layer.instances) {
        if (object->visible) {
            const std::size_t mark = key.size();
            key.add_pointer(object);
            if (!object->describe_drawing(key)) {
                // A refusal may come after part of the description was written; cutting back to
                // the mark drops that part and the pointer, so the key covers just the instances
                // counted.
                key.cut_back_to(mark);
                break;
            }
            ++shown;
        }
        // Hidden instances count too, as the caller uses the number as a position in the layer's
        // list: one hidden, one described and one refusing give 2. Hidden ones alone give 0.
        ++count;
    }
    return shown > 0 ? count : 0;
}

void FrameOpening::keep(const DrawingKey& key)
{
    const GLuint bound = bound_framebuffer();
    if (!texture_) {
        texture_ = create_screen_texture(Frame::logical_width, Frame::logical_height);
        framebuffer_ = create_texture_framebuffer(texture_);
    }
    copy_screen(bound, framebuffer_, bound);
    kept_key_ = key;
}

void FrameOpening::copy_back()
{
    const GLuint bound = bound_framebuffer();
    copy_screen(framebuffer_, bound, bound);
}
