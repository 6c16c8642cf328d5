// Leaving a room, and the scripts' delay. The movement events switch running play off and room
// leaving on when the player walks off an edge, having written the side in FrameVariables_57. Room
// leaving puts the player on the opposite edge, tells the scripts (which choose the next room
// with room_set; without that the same room loads again) and starts the room loading. The delay
// counts down the ticks a script asked for and calls the script back once when it runs out.
#include <algorithm>
#include <string>

#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

void Frame3::events_room_leaving()
{
    FrameObject* room = first_instance<FrameVariables_57>(*this);
    const SelectionList players = qualifier_instances(qualifier_player);
    for (FrameObject* body : players)
        body->set_visible(false);
    const std::string side = string_of(room, FrameVariables_57::left_by_side);
    for (FrameObject* body : players) {
        if (side == "Left")
            body->set_x(width);
        if (side == "Right")
            body->set_x(0);
        if (side == "Top")
            body->set_y(height);
        if (side == "Bottom")
            body->set_y(0);
    }
    call_script_hook(std::string("room_leaving"), side);
    if (!group_flags[group_room_leaving])
        return;
    if (FrameObject* blackout = first_instance<Blackout_147>(*this))
        blackout->set_visible(true);
    end_group(group_room_leaving);
    activate_group(group_room_loading);
}

void Frame3::events_utility_delay()
{
    FrameObject* room = first_instance<FrameVariables_57>(*this);
    if (value_of(room, FrameVariables_57::script_delay_ticks) == 0)
        call_script_hook(std::string("utility_delay_callback"));
    set_value(room, FrameVariables_57::script_delay_ticks, std::max(value_of(room, FrameVariables_57::script_delay_ticks) - 1, -1.0));
}
