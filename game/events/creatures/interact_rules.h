// What the creatures that react to the player (interact walkers, flyers, NPCs, shape shifters)
// measure with: the player, looked up anew for every measurement, and the side of a point on
// which something lies.
#pragma once

#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"

// The player: the first instance of its two forms. With none the frame prints its fatal line and
// this gives null.
inline FrameObject* the_player(Frame& frame)
{
    return frame.first_qualifier_instance(qualifier_player);
}

// 1 for a distance above 0, -1 for one of 0 or below: which side of a point something lies on.
inline int side_of(double distance)
{
    return nearest_of_two_int(static_cast<float>(distance), -1, 1);
}
