// A clock and a window that tests drive by hand, so that the main loop runs without waiting and
// without a display.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/host_window.h"

class FakeClock final : public Clock {
public:
    double now() override { return time; }
    double precise_now() override { return time; }
    void sleep(double seconds) override
    {
        sleeps.push_back(seconds);
        time += seconds;
    }

    double time = 0.0;
    std::vector<double> sleeps;
};

class FakeWindow final : public HostWindow {
public:
    bool open(bool full_screen) override
    {
        fullscreen = full_screen;
        is_window_open = true;
        return true;
    }
    bool is_open() const override { return is_window_open; }
    void poll_events() override
    {
        ++polls;
        if (on_poll)
            on_poll();
    }
    bool cursor_position(double& x, double& y) const override
    {
        if (!is_window_open)
            return false;
        x = cursor_x;
        y = cursor_y;
        return true;
    }
    void framebuffer_size(int& w, int& h) const override { w = width, h = height; }
    void swap_buffers() override { ++swaps; }
    bool has_gl_context() const override { return false; }
    bool key_down(int) const override { return false; }
    bool mouse_button_down(int) const override { return false; }
    bool has_focus() const override { return true; }
    void restore_or_iconify(bool) override {}

    bool is_window_open = false;
    bool fullscreen = false;
    int polls = 0, swaps = 0;
    int width = 930, height = 524;
    double cursor_x = 0, cursor_y = 0;
    std::function<void()> on_poll;  // runs inside the event poll, as the input callbacks do
};
