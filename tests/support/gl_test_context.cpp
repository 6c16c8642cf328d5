/*
 * Gives the tests of a process one hidden window and one OpenGL context, and lets each drawing
 * test render into a framebuffer object instead of the window. The result of the first opening is
 * kept as a text, empty on success, and GlTest::SetUp turns a non-empty text into a failure.
 * OffscreenTest::SetUp builds on that and makes its target only when the context is there. A
 * target's constructor sets the matrices, blending and colour of the shared context, and its
 * destructor does not put them back.
 */
#include "tests/support/gl_test_context.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <cstring>

namespace {

GLFWwindow* window = nullptr;

// Runs at process exit. The window is still null when its creation failed, but GLFW was
// initialised by then and has to be terminated.
void close_window()
{
    if (window)
        glfwDestroyWindow(window);
    glfwTerminate();
}

std::string open_window()
{
    if (!std::getenv("DISPLAY"))
        return "DISPLAY is not set: run the tests under xvfb-run";
    if (!glfwInit())
        return "glfwInit failed";
    // Registered right after glfwInit succeeds, so that the failures below are also cleaned up at
    // exit.
    std::atexit(close_window);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    window = glfwCreateWindow(930, 524, "tests", nullptr, nullptr);
    if (!window)
        return "glfwCreateWindow failed";
    glfwMakeContextCurrent(window);
    if (glewInit() != GLEW_OK)
        return "glewInit failed";
    // The offscreen targets call the EXT framebuffer functions, which a 2.1 context offers only
    // through this extension.
    if (!GLEW_EXT_framebuffer_object)
        return "GL_EXT_framebuffer_object is missing";
    return "";
}

}  // namespace

const std::string& open_gl_test_context()
{
    // A function-local static is initialised once, so a failed opening is not tried again: later
    // calls return the same reason.
    static const std::string error = open_window();
    return error;
}

void GlTest::SetUp()
{
    const std::string& error = open_gl_test_context();
    ASSERT_TRUE(error.empty()) << error;
}

void OffscreenTest::SetUp()
{
    GlTest::SetUp();
    // A failed ASSERT leaves only GlTest::SetUp, not this function, and the target's constructor
    // needs a current context.
    if (!HasFatalFailure())
        target = std::make_unique<OffscreenTarget>();
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height)
{
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Stored blue-first like the game's render target, so that drawings take the paths they take
    // in the game.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffersEXT(1, &framebuffer_);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture_, 0);

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is the height and top is 0, so y grows downward in drawing coordinates while GL still
    // stores the bottom row first.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    clear(0, 0, 0, 1);
}

OffscreenTarget::~OffscreenTarget()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void OffscreenTarget::clear(float red, float green, float blue, float alpha)
{
    glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
}

Picture OffscreenTarget::read(int x, int y, int width, int height) const
{
    Picture bottom_up(width, height);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in a target 524 high, y 10 with height 20 starts at GL row
    // 494.
    glReadPixels(x, height_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.rgba.data());
    Picture picture(width, height);
    const std::size_t row_bytes = std::size_t(width) * 4;
    for (int row = 0; row < height; ++row)
        std::memcpy(picture.rgba.data() + row * row_bytes, bottom_up.rgba.data() + (height - 1 - row) * row_bytes,
                    row_bytes);
    return picture;
}
