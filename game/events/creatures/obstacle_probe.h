// The one-pixel probe of the creatures that walk or hop: what of the obstacle mask lies just
// below, left and right of a creature, seen through the still picture of its direction 8.
#pragma once

#include "engine/core/frame.h"
#include "engine/objects/active.h"

struct ObstacleContacts {
    bool floor = false;       // one pixel below
    bool left_wall = false;   // one pixel to the left
    bool right_wall = false;  // one pixel to the right
};

// Shows direction 8, tests the creature's picture one pixel below, left and right of its place
// against the obstacle mask of its layer, and puts it back: its place, its direction and its frame
// number (clamped into that direction's frames), with no frame forced. The direction and frame are
// kept in GlobalValue::scratch_a and scratch_b meanwhile, which hold them afterwards.
ObstacleContacts probe_obstacles(Frame& frame, Active& creature);
