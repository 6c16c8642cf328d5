// Player and room functions: the player's facing, form and tile position, a request to change
// the form, and the current room, which a script may test and set (the room loading acts on it).
#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/data/script_values.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"
#include "game/objects/object_types.h"

namespace {

constexpr int world_bin_reader_type = WorldBinForTemporaryReading_34::type_id;
constexpr int room_settings_scratch_type = WorldBinInidataForTemporaryReading_35::type_id;
using PlayerVariables = CommonPlayerVariablesResettedOnDeath_69;
constexpr int player_variables_type = PlayerVariables::type_id;

constexpr double tile_size = 32.0;

// Loads the settings of the room that the two arguments name (as texts) from "World.bin" into
// the scratch INI, current group "General". True when the room is one of the adventure's: its
// item named after the adventure is 1. The global `script_success` ends at 0 for such a room and stays 1
// otherwise.
bool load_room_of_adventure(Frame3& frame, PyObject* args)
{
    frame.global_values->set(GlobalValue::script_success, 1);
    auto* reader = static_cast<BinaryArray*>(frame.instance_of_type(world_bin_reader_type));
    auto* settings = static_cast<INI*>(frame.instance_of_type(room_settings_scratch_type));
    if (!reader || !settings)
        return false;
    const std::string workspace = script_arg_text(args, 0) + "," + script_arg_text(args, 1) + " Settings";
    if (!reader->has_workspace(workspace))
        return false;
    reader->select_workspace(workspace);
    settings->load_string(reader->read_bytes(0, reader->workspace_size()), false);
    settings->set_group("General");
    if (settings->read_current_number(frame.global_strings->get(GlobalString::adventure), 0.0) != 1.0)
        return false;
    frame.global_values->set(GlobalValue::script_success, 0);
    return true;
}

// The tile of a position along one axis of the grid, truncated toward zero: up to 31 pixels
// before the grid's origin is still tile 0.
double tile_of(int position, double grid_origin)
{
    return (position - grid_origin) / tile_size;
}

}  // namespace

// -1 facing left, 1 facing right.
void Frame3::player_direction(PyObject*)
{
    if (FrameObject* variables = instance_of_type(player_variables_type))
        set_script_result(script_integer(variables->values->get(PlayerVariables::facing)));
}

// "Quobb" or "Ball"; empty before the game set it.
void Frame3::player_form(PyObject*)
{
    if (FrameObject* variables = instance_of_type(player_variables_type))
        set_script_result(script_text(variables->strings->get(PlayerVariables::body)));
}

// Asks the player events to change the form when they next run; a request for the form the
// player has already does nothing, "Toggle" always changes it. Any other text does nothing.
void Frame3::player_transform(PyObject* args)
{
    const std::string form = script_arg_text(args, 0);
    auto player_has_form = [this](const std::string& current) {
        for (FrameObject* variables : instances_of(player_variables_type))
            if (variables->strings->get(PlayerVariables::body) == current)
                return true;
        return false;
    };
    if (form == "Quobb" && player_has_form("Ball"))
        activate_group(group_player_transform);
    if (form == "Ball" && player_has_form("Quobb"))
        activate_group(group_player_transform);
    if (form == "Toggle")
        activate_group(group_player_transform);
}

// The globals `grid_origin_x` and `grid_origin_y` hold the grid's origin.
void Frame3::player_x_tile(PyObject*)
{
    if (FrameObject* player = first_qualifier_instance(qualifier_player))
        set_script_result(script_integer(tile_of(player->x, global_values->get(GlobalValue::grid_origin_x))));
}

void Frame3::player_y_tile(PyObject*)
{
    if (FrameObject* player = first_qualifier_instance(qualifier_player))
        set_script_result(script_integer(tile_of(player->y, global_values->get(GlobalValue::grid_origin_y))));
}

// The tested room's settings stay in the scratch INI whenever the room exists.
void Frame3::room_exists(PyObject* args)
{
    if (load_room_of_adventure(*this, args))
        set_script_result(script_truth(true));
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

// Only the coordinates change: the room is loaded, and the player placed, by the room loading.
void Frame3::room_set(PyObject* args)
{
    if (load_room_of_adventure(*this, args)) {
        global_values->set(GlobalValue::room_x, script_arg_integer(args, 0));
        global_values->set(GlobalValue::room_y, script_arg_integer(args, 1));
        set_script_result(script_truth(true));
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

void Frame3::room_x(PyObject*)
{
    set_script_result(script_integer(global_values->get(GlobalValue::room_x)));
}

void Frame3::room_y(PyObject*)
{
    set_script_result(script_integer(global_values->get(GlobalValue::room_y)));
}
