// What the creature events share: the player they measure against, the side of a difference, the
// box around the player in which a creature reacts, and actions run over a selection one after
// the other (each action visits every member before the next action starts).
#pragma once

#include "engine/core/frame.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"

// The first player body; with none the frame prints its fatal line and this gives null, and the
// events that measure against the player skip what needs it.
inline FrameObject* measured_player(Frame& frame)
{
    return frame.first_qualifier_instance(qualifier_player);
}

// The side of a difference: 1 when it is above 0, -1 when it is 0 or below.
inline int side_of(double difference)
{
    return nearest_of_two_int(static_cast<float>(difference), -1, 1);
}

// The object's place lies strictly inside the box of that full width and height centred on the
// player (a place on the box's edge is outside).
inline bool inside_box_around(const FrameObject* object, const FrameObject* player, double width, double height)
{
    return object->x < player->x + width / 2 && object->x > player->x - width / 2 &&
           object->y < player->y + height / 2 && object->y > player->y - height / 2;
}

// Runs each action over every member in order, one action after the other.
template <typename... Actions>
void for_each_action(const SelectionList& members, Actions... actions)
{
    (
        [&] {
            for (FrameObject* member : members)
                actions(member);
        }(),
        ...);
}
