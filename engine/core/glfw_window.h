// The game's window on GLFW 3: one window with an OpenGL compatibility context, key and mouse
// presses handed to the game manager in the stored key numbering.
#pragma once

#include "engine/core/host_window.h"

struct GLFWwindow;

class GlfwWindow final : public HostWindow {
public:
    GlfwWindow();  // starts the window library; a failure shows later as a window that never opens
    ~GlfwWindow() override;
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool open(bool fullscreen) override;
    bool is_open() const override;
    void poll_events() override;
    bool cursor_position(double& x, double& y) const override;
    void framebuffer_size(int& width, int& height) const override;
    void swap_buffers() override;
    bool has_gl_context() const override { return window_ != nullptr; }
    bool key_down(int key) const override;
    bool mouse_button_down(int button) const override;
    bool has_focus() const override;
    void restore_or_iconify(bool restore) override;

    // Opens a hidden window instead (for tests that read back what was drawn).
    void set_hidden(bool hidden) { hidden_ = hidden; }

private:
    GLFWwindow* window_ = nullptr;
    bool initialised_ = false;
    bool hidden_ = false;
};
