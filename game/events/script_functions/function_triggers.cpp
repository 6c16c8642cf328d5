// Function triggers: invisible boxes in a room that tell the scripts when the player enters and
// leaves them, through the hook "script_call" with "function_enter" or "function_leave" and the
// trigger's identifier.
//
// A trigger (Function_139) is marked while the player counts as inside its box, which reaches its
// half width and half height around its position. Only a trigger in the mode "Enter" calls the
// hooks. Every event of the two bodies runs only while the room is played with its triggers on,
// tested anew before each event: a hook may switch them off.
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

using Trigger = Function_139;

// Strictly inside: |player x - trigger x| < half width and |player y - trigger y| < half height.
bool player_inside(Frame3& frame, FrameObject* trigger)
{
    SelectionList players = frame.qualifier_instances(qualifier_player);
    if (players.empty())
        return false;
    const double x = players.front()->x, y = players.front()->y;
    const double half_width = value_of(trigger, Trigger::half_width);
    const double half_height = value_of(trigger, Trigger::half_height);
    return x - half_width < trigger->x && x + half_width > trigger->x && y - half_height < trigger->y &&
           y + half_height > trigger->y;
}

bool triggers_on(Frame3& frame)
{
    return frame.group_is_on(group_function_triggers);
}

void call_trigger_hook(Frame3& frame, const std::string& event, FrameObject* trigger)
{
    auto* interpreter = first_instance<Python_124>(frame);
    if (!interpreter)
        return;
    interpreter->add_arg(event);
    interpreter->add_arg(string_of(trigger, Trigger::identifier));
    interpreter->call_global("script_call");
}

}  // namespace

bool Frame3::foreach_check_function_enter(FrameObject* trigger)
{
    if (triggers_on(*this) && player_inside(*this, trigger))
        set_value(trigger, Trigger::player_inside, 1);
    if (triggers_on(*this) && string_of(trigger, Trigger::mode) == "Enter" &&
        value_of(trigger, Trigger::player_inside) == 1)
        call_trigger_hook(*this, "function_enter", trigger);
    return true;
}

bool Frame3::foreach_check_function_leave(FrameObject* trigger)
{
    // The global `script_success` says whether the player is outside this trigger (1) or inside (0).
    if (triggers_on(*this))
        global_values->set(GlobalValue::script_success, 1);
    if (triggers_on(*this) && player_inside(*this, trigger))
        global_values->set(GlobalValue::script_success, 0);
    if (triggers_on(*this) && global_values->get(GlobalValue::script_success) == 1)
        set_value(trigger, Trigger::player_inside, 0);
    if (triggers_on(*this) && string_of(trigger, Trigger::mode) == "Enter" &&
        global_values->get(GlobalValue::script_success) == 1)
        call_trigger_hook(*this, "function_leave", trigger);
    return true;
}
