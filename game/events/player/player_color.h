// The colour of the player's body as the save slot keeps it, for a body placed at a room load and
// for one made by a transformation alike.
#pragma once

#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"

// The number "Player Color" of the slot's current group, packed 0xBBGGRR (red in the low byte);
// white when the slot has none. A number beyond an int's range saturates.
inline int saved_player_color(Frame& frame)
{
    constexpr double white = 16777215;
    const auto* save = first_instance<Savedata_85>(frame);
    return saturate_to_int(save ? save->read_current_number("Player Color", white) : white);
}
