// The game frame's event list: the top-level order and the rules every group follows.
//
// A group runs only while its flag is on; its method runs its events and inner groups in order.
// An event that switches off a group around it finishes its own actions, and then the list goes
// on after the end of that group (after the end of the first such group the event switched off).
// After a loop or a script hook, the flags around the event are tested again, outermost first,
// since the loop or the script may have switched them: at the first that is off, the list goes on
// after the end of that group. The list never returns early as a whole: a request to quit or to
// change frames takes effect after the pass.
#include <algorithm>

#include "game/events/event_objects.h"
#include "game/frames/frame3.h"

void Frame3::handle_events()
{
    open_groups_.clear();
    leave_target_ = group_count;
    run_group(group_game_start, &Frame3::events_game_start);
    run_group(group_room_loading, &Frame3::events_room_loading);
    run_group(group_controls, &Frame3::events_controls);
    run_group(group_running_game, &Frame3::events_running_game);
    run_group(group_room_leaving, &Frame3::events_room_leaving);
    events_utility_delay();
    run_group(group_dialog, &Frame3::events_dialog);
    events_debug_switch();
    run_group(group_debug_keys, &Frame3::events_debug_keys);
    events_end_of_tick();
}

bool Frame3::run_group(Frame3Group which, const std::function<void()>& events)
{
    if (leaving_group())
        return false;
    if (group_flags[which]) {
        open_groups_.push_back(which);
        events();
        open_groups_.pop_back();
        if (leave_target_ == which)
            leave_target_ = group_count;
    }
    return !leaving_group();
}

void Frame3::end_group(Frame3Group which)
{
    deactivate_group(which);
    if (!leaving_group() && std::find(open_groups_.begin(), open_groups_.end(), which) != open_groups_.end())
        leave_target_ = which;
}

void Frame3::retest_groups()
{
    for (Frame3Group around : open_groups_)
        if (!group_flags[around]) {
            leave_target_ = around;
            return;
        }
}

void Frame3::run_event_loop(const std::string& name, int count, const std::function<void()>& body)
{
    run_fast_loop(name, count, body);
    retest_groups();
}

void Frame3::run_event_foreach(ForeachLoop loop, const SelectionList& selection)
{
    run_foreach_loop(loop, selection);
    retest_groups();
}

PythonInterpreter* Frame3::script_interpreter()
{
    return first_instance<Python_124>(*this);
}
