// The map's cursor (the player's place on the world map), the map block, and the map targets
// that the scripts keep in the save data's group "Targets".
//
// A target's value in "Targets" is a comma-separated list: column, row, kind, dialog group,
// dialog key. Missing elements read as "0" for the first three and empty for the texts; the
// target's direction is its kind plus 1.
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/data/script_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/map_screen.h"
#include "game/frames/frame3.h"
#include "game/objects/object_types.h"

namespace {

const std::string targets_group = "Targets";

// The cursor's cell on one axis: whole pixels from the origin divided with truncation toward
// zero, so a cursor 17 pixels left of the origin is in column -1.
PyObject* cursor_cell(int cursor, int origin)
{
    return script_integer(static_cast<double>((static_cast<long long>(cursor) - origin) / map_cell_size));
}

// A flag of 1 gives True and 0 gives False; any other value leaves the result None.
void set_result_from_flag(Frame3& frame, double flag)
{
    if (flag == 1 || flag == 0)
        frame.set_script_result(script_truth(flag == 1));
}

}  // namespace

void Frame3::map_player_x(PyObject*)
{
    FrameObject* cursor = instance_of_type(map_player_type);
    FrameObject* origin = instance_of_type(map_origin_type);
    if (cursor && origin)
        set_script_result(cursor_cell(cursor->x, origin->x));
}

void Frame3::map_player_y(PyObject*)
{
    FrameObject* cursor = instance_of_type(map_player_type);
    FrameObject* origin = instance_of_type(map_origin_type);
    if (cursor && origin)
        set_script_result(cursor_cell(cursor->y, origin->y));
}

void Frame3::map_player_move(PyObject* args)
{
    FrameObject* cursor = instance_of_type(map_player_type);
    FrameObject* origin = instance_of_type(map_origin_type);
    if (!cursor || !origin)
        return;
    global_values->set(GlobalValue::script_success, 1);
    const int column = script_arg_integer(args, 0);
    const int row = script_arg_integer(args, 1);
    if (column >= 0 && column < map_columns && row >= 0 && row < map_rows) {
        cursor->set_position(origin->x + map_cell_size * column, origin->y + map_cell_size * row);
        set_script_result(script_truth(true));
        global_values->set(GlobalValue::script_success, 0);
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

void Frame3::map_player_set_visibility(PyObject* args)
{
    FrameObject* cursor = instance_of_type(map_player_type);
    FrameObject* navigator = instance_of_type(map_navigator_type);
    if (!cursor || !navigator)
        return;
    // Any text but "True" and "False" (also "true") changes nothing.
    const bool visible = script_arg_is_true(args, 0);
    if (!visible && !script_arg_is_false(args, 0))
        return;
    cursor->set_visible(visible);
    cursor->values->set(MapPlayer_78::shown, visible ? 1 : 0);
    navigator->set_visible(visible);
}

void Frame3::map_player_is_visible(PyObject*)
{
    FrameObject* cursor = instance_of_type(map_player_type);
    if (!cursor)
        return;
    set_result_from_flag(*this, cursor->values->get(MapPlayer_78::shown));
}

namespace {

// map_block and map_unblock: the block becomes `to` when it was `from`; True then, else False.
void switch_map_block(Frame3& frame, double from, double to)
{
    FrameObject* variables = frame.instance_of_type(frame_variables_type);
    if (!variables)
        return;
    frame.global_values->set(GlobalValue::script_success, 1);
    if (variables->values->get(FrameVariables_57::map_blocked) == from) {
        variables->values->set(FrameVariables_57::map_blocked, to);
        frame.global_values->set(GlobalValue::script_success, 0);
        frame.set_script_result(script_truth(true));
    }
    if (frame.global_values->get(GlobalValue::script_success) == 1)
        frame.set_script_result(script_truth(false));
}

}  // namespace

void Frame3::map_block(PyObject*)
{
    switch_map_block(*this, 0, 1);
}

void Frame3::map_unblock(PyObject*)
{
    switch_map_block(*this, 1, 0);
}

void Frame3::map_is_blocked(PyObject*)
{
    FrameObject* variables = instance_of_type(frame_variables_type);
    if (!variables)
        return;
    set_result_from_flag(*this, variables->values->get(FrameVariables_57::map_blocked));
}

// The old targets are queued for removal at the end of the tick; new ones are made at once.
void Frame3::map_target_refresh(PyObject*)
{
    auto* save_data = static_cast<INI*>(instance_of_type(save_data_type));
    if (!save_data || !instance_of_type(map_origin_type))
        return;
    for (FrameObject* target : instances_of(map_target_type))
        target->destroy();
    // Counting the keys leaves an empty group when there was none, as listing the keys does.
    const int count = save_data->key_count(targets_group);
    run_fast_loop(FastLoop::create_map_target, count, [this] { loop_create_map_target(); });
}

bool Frame3::loop_create_map_target()
{
    auto* save_data = static_cast<INI*>(instance_of_type(save_data_type));
    FrameObject* origin = instance_of_type(map_origin_type);
    if (!save_data || !origin)
        return true;
    auto* target = new MapTarget_140(0, 0);
    add_created_instance(target, map_drawings_layer);
    const std::string key = save_data->key_name_at(targets_group, loop_position(FastLoop::create_map_target));
    auto element = [&](int index, const char* fallback) {
        return save_data->read_list_element(targets_group, key, index, fallback);
    };
    auto number = [&](int index) { return parse_number_or_default(element(index, "0"), 0.0); };
    // Not rounded to a cell: a column of 3.5 places the target 56 pixels right of the origin.
    target->set_x(map_cell_corner(origin->x, number(0)));
    target->set_y(map_cell_corner(origin->y, number(1)));
    target->set_direction(saturate_to_int(number(2) + 1));
    target->strings->set(MapTarget_140::dialog_group, element(3, ""));
    target->strings->set(MapTarget_140::line_key, element(4, ""));
    target->set_shader(&additive_shader);
    return true;
}
