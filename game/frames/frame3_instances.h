// The instances the game frame holds when it starts, before its first tick.
#pragma once

#include <array>

class FrameObject;

struct InitialInstance {
    enum Added { object, backdrop };  // Frame::add_object or Frame::add_backdrop

    FrameObject* (*construct)(int x, int y);
    int layer;
    int x, y;
    Added added;
};

extern const std::array<InitialInstance, 134> frame3_initial_instances;
