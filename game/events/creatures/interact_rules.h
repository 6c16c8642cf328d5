// What the creatures that react to the player (interact walkers, flyers, NPCs, shape shifters)
// measure with: the player, looked up anew for every measurement, and the side of a point on
// which something lies.
#pragma once

#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/side_of.h"

// The player: the first instance of its two forms. With none the frame prints its fatal line and
// this gives null.
inline FrameObject* the_player(Frame& frame)
{
    return frame.first_qualifier_instance(qualifier_player);
}

