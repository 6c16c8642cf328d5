/*
 * Wraps the OpenGL calls for textures, framebuffers and one textured quad. The functions work
 * together through the context's binding state: a new texture is left bound, and the resize and
 * drawing functions act on whatever is bound when they run. A current context is therefore needed
 * before any call.
 */
#include "engine/core/gl_texture.h"

#include <GL/glew.h>

namespace {

GLuint create_texture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter reads mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

unsigned create_rgba_texture(int width, int height, const void* pixels)
{
    GLuint texture = create_texture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

unsigned create_screen_texture(int width, int height)
{
    GLuint texture = create_texture();
    // Relies on create_texture having just bound the new texture, since the resize is given no
    // name.
    resize_screen_texture(width, height);
    return texture;
}

// Mesa stores a texture in the layout of the pixels first sent when the internal format leaves
// the layout open: an unsized RGBA format with blue-first pixels gives blue-first storage.
void resize_screen_texture(int width, int height)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
}

unsigned bound_framebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    return static_cast<GLuint>(bound);
}

// Swapping t1 and t2 turns the picture upside down: 1 and 0 put the last row at y1.
void draw_whole_texture(int x1, int y1, int x2, int y2, float t1, float t2)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, t1);
    glVertex2i(x1, y1);
    glTexCoord2f(1, t1);
    glVertex2i(x2, y1);
    glTexCoord2f(1, t2);
    glVertex2i(x2, y2);
    glTexCoord2f(0, t2);
    glVertex2i(x1, y2);
    glEnd();
}

unsigned create_texture_framebuffer(unsigned texture)
{
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}
