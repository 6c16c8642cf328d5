// The tests' shared GL context as the game's window: a manager opens it, draws its frames into its
// render target and presents them into its 930 x 524 back buffer, which nobody sees.
#pragma once

#include "engine/core/host_window.h"
#include "tests/support/gl_test_context.h"

class GlTestWindow final : public HostWindow {
public:
    bool open(bool) override { return opened_ = open_gl_test_context().empty(); }
    bool is_open() const override { return opened_; }
    void poll_events() override {}
    bool cursor_position(double&, double&) const override { return false; }
    void framebuffer_size(int& width, int& height) const override { width = 930, height = 524; }
    void swap_buffers() override {}
    bool has_gl_context() const override { return opened_; }
    bool key_down(int) const override { return false; }
    bool mouse_button_down(int) const override { return false; }
    bool has_focus() const override { return true; }
    void restore_or_iconify(bool) override {}

private:
    bool opened_ = false;
};
