// The shared test window with the player's hands replaced: it draws and presents as the real
// window does, while the keys held, the keys pressed in a tick and the focus come from the test.
// Presses reach the game in the next event poll, as the window library hands them over.
#pragma once

#include <set>
#include <vector>

#include "engine/core/game_manager.h"
#include "engine/core/host_window.h"

class ScriptedWindow final : public HostWindow {
public:
    explicit ScriptedWindow(HostWindow& real) : real_(real) {}

    // The key goes down (a press in the next tick) and stays held until released.
    void press(int key)
    {
        held_.insert(key);
        presses_.push_back(key);
    }
    void release(int key) { held_.erase(key); }
    void release_all() { held_.clear(); }
    bool held(int key) const { return held_.count(key) > 0; }
    // The player's click on the window's close button: from the next event poll on the window
    // reads as closed, as the window library reports it.
    void request_close() { close_requested_ = true; }

    bool open(bool fullscreen) override { return real_.open(fullscreen); }
    bool is_open() const override { return real_.is_open() && !closed_; }
    void poll_events() override
    {
        real_.poll_events();
        closed_ = close_requested_;
        for (int key : presses_)
            if (global_manager)
                global_manager->on_key(key, key_press_action);
        presses_.clear();
    }
    bool cursor_position(double& x, double& y) const override { return real_.cursor_position(x, y); }
    void framebuffer_size(int& width, int& height) const override { real_.framebuffer_size(width, height); }
    void swap_buffers() override { real_.swap_buffers(); }
    bool has_gl_context() const override { return real_.has_gl_context(); }
    bool key_down(int key) const override { return held(key); }
    bool mouse_button_down(int) const override { return false; }
    bool has_focus() const override { return true; }
    void restore_or_iconify(bool) override {}

private:
    static constexpr int key_press_action = 1;

    HostWindow& real_;
    std::set<int> held_;
    std::vector<int> presses_;
    bool close_requested_ = false;
    bool closed_ = false;
};
