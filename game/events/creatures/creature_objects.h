// What the creature events share: the poses of the walking creatures, the pose facing the player,
// the restart of an animation and the box around the player in which a creature reacts.
#pragma once

#include "engine/core/frame.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/creatures/interact_rules.h"
#include "game/events/event_list/event_objects.h"

// Directions of the creatures' poses: 0 faces right, 16 faces left; the pictures of pose 8 are the
// shape that the floor and wall probes test.
inline constexpr int face_right = 0, face_left = 16, probe_pose = 8;

// The pose facing the player: left (16) for a creature to the player's right, else right (0).
inline int pose_towards(const FrameObject* creature, const FrameObject* player)
{
    return map_range_int(static_cast<float>(side_of(creature->x - player->x)), -1, 1, face_right, face_left,
                         false);
}

// Shows the frame and lets the animation run on from it (a frame past the end shows the last).
inline void restart_animation_at(Active* creature, int frame)
{
    creature->force_frame(frame);
    creature->restore_frame();
}

// The object's place lies strictly inside the box of that full width and height centred on the
// player (a place on the box's edge is outside).
inline bool inside_box_around(const FrameObject* object, const FrameObject* player, double width, double height)
{
    return object->x < player->x + width / 2 && object->x > player->x - width / 2 &&
           object->y < player->y + height / 2 && object->y > player->y - height / 2;
}
