// Frame 2, "Game": the frame in which the game is played. Its start decodes the image bank once
// per process, sets the event-group flags, builds the 15 layers and the initial instances and
// arms the on-activation events; its event list, loop bodies and script functions live in
// game/events, split by event group.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/frame.h"
#include "game/frames/frame3_groups.h"

struct _object;
using PyObject = _object;

class Frame3 : public Frame {
public:
    static constexpr int activation_count = 71;
    static constexpr int foreach_loop_count = 91;

    explicit Frame3(GameManager* manager);

    void on_start() override;
    void handle_events() override;

    bool group(Frame3Group which) const { return group_flags[which] != 0; }

    std::array<std::uint8_t, group_count> group_flags{};
    // One-shot flags of the on-activation events, in the order of those events in the list.
    std::array<std::uint8_t, activation_count> activation_pending{};
    PyObject* script_args = nullptr;    // the argument tuple of the script call in progress
    PyObject* script_result = nullptr;  // what that call returns
    // The current instance of each named for-each loop, written before each pass of its body.
    std::array<FrameObject*, foreach_loop_count> foreach_instance{};

private:
    void preload_image_bank();
};
