/*
 * Opens the game's window and shows the current frame in it. create_window must come first: it
 * makes the GL context, ends the process if an extension is lacking, then makes the offscreen
 * target. draw works in two passes, first the frame into that target at logical size, then the
 * target's texture as one quad on the window, placed by compute_letterbox. Both methods share the
 * render texture, its framebuffer and the window state kept in GameManager.
 */
#include "engine/core/presentation.h"

#include <GL/glew.h>

#include <cstdlib>
#include <iostream>

#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/core/gl_texture.h"
#include "engine/core/host_window.h"
#include "engine/core/texel_copy.h"
#include "engine/core/texel_mapping.h"

namespace {

constexpr int screen_width = Frame::logical_width;
constexpr int screen_height = Frame::logical_height;

}  // namespace

LetterboxRect compute_letterbox(int window_width, int window_height)
{
    if (window_width == screen_width && window_height == screen_height)
        return {0, 0, screen_width, screen_height};
    float scale_x = static_cast<float>(window_width / static_cast<double>(screen_width));
    float scale_y = static_cast<float>(window_height / static_cast<double>(screen_height));
    // The smaller scale fits both axes. A 1860 x 2000 window gives 2 and about 3.8, so 2 is used:
    // the picture is 1860 x 1048, and half of the 952 rows left over puts it at y = 476.
    float scale = scale_y < scale_x ? scale_y : scale_x;
    int width = static_cast<int>(scale * screen_width);
    int height = static_cast<int>(scale * screen_height);
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

bool check_gl_extension(const char* extension, const ExtensionProbe& supported)
{
    if (supported(extension))
        return true;
    std::cout << "OpenGL extension '" << extension << "' not supported." << std::endl;
    return false;
}

bool check_gl_extensions(const ExtensionProbe& supported)
{
    for (const char* extension : {"GL_EXT_framebuffer_object", "GL_ARB_vertex_shader", "GL_ARB_fragment_shader",
                                  "GL_ARB_texture_non_power_of_two"})
        if (!check_gl_extension(extension, supported))
            return false;
    return true;
}

void require_gl_extensions(const ExtensionProbe& supported)
{
    if (check_gl_extensions(supported))
        return;
    std::cout << "Not all OpenGL extensions supported. Quitting..." << std::endl;
    std::exit(1);
}

void GameManager::create_window(bool full_screen)
{
    if (window_open)
        return;
    fullscreen = full_screen;
    window_open = true;
    bool has_context = window.open(full_screen) && window.has_gl_context();
    if (has_context) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // GLEW can look up functions only once a context is current, and the extension probe below
        // asks GLEW, so this has to come before it.
        glewInit();
    }
    // Without a context nothing is supported, so a failed window ends here too.
    require_gl_extensions([has_context](const char* extension) {
        return has_context && glewGetExtension(extension) == GL_TRUE;
    });
    // Reached only with framebuffer objects supported, since the check above does not return
    // otherwise.
    render_texture = create_screen_texture(screen_width, screen_height);
    render_framebuffer = create_texture_framebuffer(render_texture);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void GameManager::draw()
{
    if (!window_open || !window.has_gl_context())
        return;
    int width, height;
    window.framebuffer_size(width, height);
    if (width < 1 || height < 1)
        return;  // minimised: the rectangle stays as it was

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, render_framebuffer);
    current_frame->draw();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one window pixel with y growing downward, so the letterbox rectangle serves
    // directly as coordinates.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    LetterboxRect box = compute_letterbox(width, height);
    letterbox_x = box.x, letterbox_y = box.y, letterbox_width = box.width, letterbox_height = box.height;
    // Black bars where the screen does not reach the window's edges.
    if (box != LetterboxRect{0, 0, width, height}) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Logical row 0 sits at texture row t = 1, so the quad flips t to put it at the top.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    // Blending would mix in what the window already holds wherever the target's alpha is below 1.
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, render_texture);
    {
        // Made after the matrices are set and the texture is bound, since it reads the first and
        // changes the second; the braces end both helpers while that texture is still bound.
        const QuadFiltering filtering(box.x, box.y, box.width, box.height, screen_width, screen_height);
        const TexelCopy exact(filtering.one_to_one());
        draw_whole_texture(box.x, box.y, box.x + box.width, box.y + box.height, 1, 0);
    }
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}
