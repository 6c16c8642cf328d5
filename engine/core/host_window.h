// What the main loop needs of the window library: the window and its GL context, the event poll,
// the cursor and the held keys. The game uses the GLFW implementation; tests use fakes.
//
// Key presses and mouse-button presses travel the other way: the implementation hands them to
// GameManager::on_key and GameManager::on_mouse_button of global_manager during poll_events, as
// key codes of the stored numbering (printable keys as their upper-case character, special keys
// 256-325).
#pragma once

class HostWindow {
public:
    virtual ~HostWindow() = default;

    // Opens the window (930 x 524, or full screen on the desktop mode) with a current GL
    // compatibility context. Returns false when that failed.
    virtual bool open(bool fullscreen) = 0;
    // False before open, after a failed open, and once the user closed the window.
    virtual bool is_open() const = 0;
    virtual void poll_events() = 0;
    // The cursor in drawable pixels, the unit of framebuffer_size (on HiDPI screens these differ
    // from window coordinates); false while no window is open.
    virtual bool cursor_position(double& x, double& y) const = 0;
    // The drawable size in pixels (0 x 0 while minimised).
    virtual void framebuffer_size(int& width, int& height) const = 0;
    virtual void swap_buffers() = 0;
    // True when the window has a current OpenGL context to draw with; windows made for tests
    // have none, and the manager then draws nothing.
    virtual bool has_gl_context() const = 0;

    virtual bool key_down(int key) const = 0;
    virtual bool mouse_button_down(int button) const = 0;
    virtual bool has_focus() const = 0;
    virtual void restore_or_iconify(bool restore) = 0;
};

// A window that never opens: the program runs its frames without drawing.
class HeadlessWindow final : public HostWindow {
public:
    bool open(bool) override { return false; }
    bool is_open() const override { return false; }
    void poll_events() override {}
    bool cursor_position(double&, double&) const override { return false; }
    void framebuffer_size(int& width, int& height) const override { width = height = 0; }
    void swap_buffers() override {}
    bool has_gl_context() const override { return false; }
    bool key_down(int) const override { return false; }
    bool mouse_button_down(int) const override { return false; }
    bool has_focus() const override { return false; }
    void restore_or_iconify(bool) override {}
};
