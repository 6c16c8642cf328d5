// Game state and debug functions: ending the program, starting another game, the save slots of
// the adventures, the game mode, the adventure and the tutorial setting, the player's death, and
// the debug messages. None of them depends on a group flag.
#include <iostream>
#include <optional>

#include "engine/core/paths.h"
#include "engine/data/ini_object.h"
#include "engine/data/script_values.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/script_functions/user_files.h"
#include "game/frames/frame3.h"
#include "game/objects/object_types.h"

namespace {

constexpr int world_ini_type = WorldIni_2::type_id;
using PlayerVariables = CommonPlayerVariablesResettedOnDeath_69;
constexpr int player_variables_type = PlayerVariables::type_id;
constexpr int jump_to_game_frame = 4;
constexpr int error_frame = 3;

// The save slot of an adventure: the world's author, " - ", its title, ", " and the adventure.
std::optional<std::string> adventure_slot_file(Frame3& frame, const std::string& adventure)
{
    auto* world = static_cast<INI*>(frame.instance_of_type(world_ini_type));
    if (!world)
        return std::nullopt;
    std::string name = world->read_current_string("Author", "") + " - " + world->read_current_string("Title", "") +
                       ", " + adventure;
    return save_folder_file(frame.global_strings->get(GlobalString::save_folder), name);
}

}  // namespace

// The rest of the tick runs; then the main loop ends as when the window closes.
void Frame3::game_end(PyObject*)
{
    quit = true;
}

// The "Jump To Game" frame starts the game frame again, which begins this adventure in this mode.
void Frame3::game_load(PyObject* args)
{
    global_strings->set(GlobalString::adventure, script_arg_text(args, 1));
    global_strings->set(GlobalString::game_mode, script_arg_text(args, 0));
    next_frame = jump_to_game_frame;
}

void Frame3::game_exists(PyObject* args)
{
    global_values->set(GlobalValue::script_success, 1);
    auto path = adventure_slot_file(*this, script_arg_text(args, 0));
    if (path && file_is_readable(*path)) {
        global_values->set(GlobalValue::script_success, 0);
        set_script_result(script_truth(true));
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

// True once a readable slot file was asked to go, also when its removal failed (which prints
// "Could not remove").
void Frame3::game_erase(PyObject* args)
{
    global_values->set(GlobalValue::script_success, 1);
    auto path = adventure_slot_file(*this, script_arg_text(args, 0));
    if (path && file_is_readable(*path)) {
        delete_file(*path);
        global_values->set(GlobalValue::script_success, 0);
        set_script_result(script_truth(true));
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

void Frame3::game_mode(PyObject*)
{
    set_script_result(script_text(global_strings->get(GlobalString::game_mode)));
}

void Frame3::game_adventure(PyObject*)
{
    set_script_result(script_text(global_strings->get(GlobalString::adventure)));
}

void Frame3::game_tutorial_is_enabled(PyObject*)
{
    set_script_result(script_truth(global_strings->get(GlobalString::tutorial) == "Enabled"));
}

// The death group calls the scripts' "death" hook with the cause when it next runs.
void Frame3::game_trigger_death(PyObject* args)
{
    for (FrameObject* variables : instances_of(player_variables_type)) {
        variables->strings->set(PlayerVariables::death_cause, script_arg_text(args, 0));
        variables->values->set(PlayerVariables::death_delay, script_arg_integer(args, 1));
    }
    activate_group(group_death);
}

// The message joins what the error frame will show; repeated calls pile up.
void Frame3::debug_stop(PyObject* args)
{
    global_strings->set(GlobalString::error_message,
                        global_strings->get(GlobalString::error_message) + "[Stop]" + line_break + line_break +
                            script_arg_text(args, 0) + line_break + line_break);
    next_frame = error_frame;
}

void Frame3::debug_console(PyObject* args)
{
    std::cout << "[Python] " << script_arg_text(args, 0) << std::endl;
}
