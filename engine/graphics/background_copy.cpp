#include "engine/graphics/background_copy.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/core/gl_texture.h"

unsigned background_copy_texture = 0;
unsigned background_copy_framebuffer = 0;
bool background_copy_ready = false;

namespace {

void bind_render_target()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, global_manager ? global_manager->render_framebuffer : 0);
}

int max_texture_size()
{
    static const int size = [] {
        GLint value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        return std::max(1, static_cast<int>(value));
    }();
    return size;
}

}  // namespace

void init_background_copy()
{
    background_copy_ready = true;
    // Each use gives the texture the size of the object's box.
    background_copy_texture = create_rgba_texture(0, 0, nullptr);
    background_copy_framebuffer = create_texture_framebuffer(background_copy_texture);
    bind_render_target();
}

// The render target holds logical row 0 at t = 1. The copy's quad runs from the box's bottom
// row at the top of the copy's viewport, so that the copy's t grows downward like a picture's.
// A box larger than a texture may be is copied at the largest size, scaled down.
void copy_background_under(const CollisionBox& box)
{
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    if (!global_manager || !background_copy_ready || w <= 0 || h <= 0)
        return;
    // The picture is drawn with the layer's translation; the copy is taken where it will land.
    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    const double left = box.x1 + modelview[12], top = box.y1 + modelview[13];
    const double s1 = left / Frame::logical_width, s2 = (left + w) / Frame::logical_width;
    const double t_top = 1.0 - top / Frame::logical_height, t_bottom = 1.0 - (top + h) / Frame::logical_height;
    const int copy_width = std::min(w, max_texture_size()), copy_height = std::min(h, max_texture_size());

    glBindTexture(GL_TEXTURE_2D, background_copy_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, copy_width, copy_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    glViewport(0, 0, copy_width, copy_height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, background_copy_framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, background_copy_texture, 0);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, global_manager->render_texture);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    glTexCoord2d(s1, t_bottom);
    glVertex2i(0, 0);
    glTexCoord2d(s2, t_bottom);
    glVertex2i(w, 0);
    glTexCoord2d(s2, t_top);
    glVertex2i(w, h);
    glTexCoord2d(s1, t_top);
    glVertex2i(0, h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();  // the viewport and the caller's matrix mode
    bind_render_target();
}
