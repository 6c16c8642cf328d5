// The instances the game frame holds when it starts, before its first tick.
#pragma once

#include <array>
#include <span>

class FrameObject;

struct InitialInstance {
    enum Added { object, backdrop };  // Frame::add_object or Frame::add_backdrop

    FrameObject* (*construct)(int x, int y);
    int layer;
    int x, y;
    Added added;
};

extern const std::array<InitialInstance, 134> frame3_initial_instances;

class Frame;

// Creates the rows' instances in order and adds them to the frame. A constructor that fails is
// reported and its instance left out; the others are still created.
void add_initial_instances(Frame& frame, std::span<const InitialInstance> rows);
