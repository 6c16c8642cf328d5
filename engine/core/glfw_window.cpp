/*
 * Keeps one GLFW window with its OpenGL context and turns GLFW's callbacks into calls on
 * global_manager. The constructor starts the library, open makes the window and registers the
 * callbacks, and poll_events lets GLFW run them. While window_ is null the queries answer false or
 * a size of zero, so they can be asked before open or after it failed.
 */
#include "engine/core/glfw_window.h"

#include <GLFW/glfw3.h>

#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/core/key_table.h"

namespace {

const char* layout_key_name(int glfw_key)
{
    // GLFW reads the scancode only for GLFW_KEY_UNKNOWN, which the key table never asks about, so
    // 0 will do.
    return glfwGetKeyName(glfw_key, 0);
}

void key_callback(GLFWwindow*, int key, int, int action, int)
{
    // Held keys repeat in GLFW 3; the game counts a held key as one press.
    if (action == GLFW_REPEAT || !global_manager)
        return;
    int stored = stored_key_from_glfw(key, layout_key_name);
    // A key that the stored numbering lacks comes back as -1 and is dropped here.
    if (stored >= 0)
        global_manager->on_key(stored, action == GLFW_PRESS ? 1 : 0);
}

void mouse_button_callback(GLFWwindow*, int button, int action, int)
{
    if (global_manager)
        global_manager->on_mouse_button(button, action == GLFW_PRESS ? 1 : 0);
}

}  // namespace

GlfwWindow::GlfwWindow()
{
    initialised_ = glfwInit() == GLFW_TRUE;
}

GlfwWindow::~GlfwWindow()
{
    // The window goes before the library: after glfwTerminate its handle would no longer be valid.
    if (window_)
        glfwDestroyWindow(window_);
    if (initialised_)
        glfwTerminate();
}

bool GlfwWindow::open(bool fullscreen)
{
    // With a window already there the call returns true and changes nothing, even when the other
    // mode is asked for.
    if (!initialised_ || window_)
        return window_ != nullptr;
    // Hints outlive a glfwCreateWindow call, so those of a failed earlier attempt are cleared
    // first.
    glfwDefaultWindowHints();
    // Fixed-function drawing needs a compatibility context.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, hidden_ ? GLFW_FALSE : GLFW_TRUE);
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    int width = Frame::logical_width, height = Frame::logical_height;
    // Asking for the desktop's own mode lets GLFW go full screen without switching the monitor's
    // mode. When no monitor is found the pointer stays null and the game opens in a window of the
    // logical size.
    if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
        glfwWindowHint(GLFW_RED_BITS, mode->redBits);
        glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
        glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
        glfwWindowHint(GLFW_ALPHA_BITS, 0);  // the desktop's colours alone; windowed keeps the library's default
        glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
        width = mode->width;
        height = mode->height;
    }
    window_ = glfwCreateWindow(width, height, "Quobb Hollowmere", monitor, nullptr);
    if (!window_)
        return false;
    // The swap interval belongs to the current context, so this must come before it.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(0);  // pacing is the frame limiter's
    glfwSetKeyCallback(window_, key_callback);
    glfwSetMouseButtonCallback(window_, mouse_button_callback);
    return true;
}

bool GlfwWindow::is_open() const
{
    // Closing by the user only raises a flag; the window and its context last until the
    // destructor.
    return window_ && !glfwWindowShouldClose(window_);
}

void GlfwWindow::poll_events()
{
    if (initialised_)
        glfwPollEvents();
}

bool GlfwWindow::cursor_position(double& x, double& y) const
{
    if (!window_)
        return false;
    glfwGetCursorPos(window_, &x, &y);
    // The letterbox is in drawable pixels; on HiDPI screens they are finer than window units.
    int window_width, window_height, pixel_width, pixel_height;
    glfwGetWindowSize(window_, &window_width, &window_height);
    glfwGetFramebufferSize(window_, &pixel_width, &pixel_height);
    // Guards the divisions against a window of size zero. With a window 930 units wide and 1860
    // pixels across, x = 100 becomes 200.
    if (window_width > 0 && window_height > 0) {
        x *= static_cast<double>(pixel_width) / window_width;
        y *= static_cast<double>(pixel_height) / window_height;
    }
    return true;
}

void GlfwWindow::framebuffer_size(int& width, int& height) const
{
    width = height = 0;
    if (window_)
        glfwGetFramebufferSize(window_, &width, &height);
}

void GlfwWindow::swap_buffers()
{
    if (window_)
        glfwSwapBuffers(window_);
}

bool GlfwWindow::key_down(int key) const
{
    int glfw_key = glfw_key_from_stored(key, layout_key_name);
    return window_ && glfw_key >= 0 && glfwGetKey(window_, glfw_key) == GLFW_PRESS;
}

bool GlfwWindow::mouse_button_down(int button) const
{
    // Numbers outside GLFW's button range would raise a library error instead of an answer.
    return window_ && button >= 0 && button <= GLFW_MOUSE_BUTTON_LAST &&
           glfwGetMouseButton(window_, button) == GLFW_PRESS;
}

bool GlfwWindow::has_focus() const
{
    return window_ && glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE;
}

void GlfwWindow::restore_or_iconify(bool restore)
{
    if (!window_)
        return;
    if (restore)
        glfwRestoreWindow(window_);
    else
        glfwIconifyWindow(window_);
}
