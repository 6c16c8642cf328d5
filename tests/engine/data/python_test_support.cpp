/*
 * Supports tests that run Python against fake script functions. Registration puts each name in a
 * numbered slot and pairs it with the C function compiled for that slot; when a script calls it,
 * that function looks its name up again and appends a line to one shared call log. The log and the
 * name table last for the whole process, and nothing here clears them between tests. The rest
 * captures printed output and turns expressions or byte ranges into strings to compare.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "tests/engine/data/python_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "engine/data/python_interpreter.h"

namespace {

constexpr std::size_t max_recording_functions = 128;

std::vector<std::string>& recording_names()
{
    // Full size from the start, so any slot below the maximum can be indexed before a name is
    // stored there.
    static std::vector<std::string> names(max_recording_functions);
    return names;
}

// The callback's arguments don't say which name was called, so each index gets its own function.
// The name is read at call time: registering another list from slot 0 changes what the earlier
// functions record.
template <std::size_t Index>
PyObject* recording_function(PyObject*, PyObject* args)
{
    PyObject* repr = PyObject_Repr(args);
    // The tuple's repr brings its own parentheses: no arguments give "()", and a single 'a' gives
    // "('a',)".
    recorded_calls().push_back(recording_names()[Index] + PythonInterpreter::to_std_string(repr));
    Py_XDECREF(repr);
    PyObject* result = PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : Py_None;
    // The tuple only lends its item, while the caller receives a reference of its own, so one is
    // added, for None too.
    Py_INCREF(result);
    return result;
}

template <std::size_t... Index>
constexpr std::array<ScriptFunction, sizeof...(Index)> make_recording_functions(
    std::index_sequence<Index...>)
{
    return {&recording_function<Index>...};
}

}  // namespace

std::vector<std::string>& recorded_calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void register_recording_functions(const std::vector<std::string>& names)
{
    static constexpr auto functions =
        make_recording_functions(std::make_index_sequence<max_recording_functions>());
    // On failure this returns from the function before anything is registered; the calling test
    // itself runs on.
    ASSERT_LE(names.size(), max_recording_functions);
    for (std::size_t i = 0; i < names.size(); ++i) {
        recording_names()[i] = names[i];
        register_script_function(names[i], functions[i]);
    }
}

const std::vector<std::string>& script_function_names()
{
    static const std::vector<std::string> names = {
        "player_direction", "savegame_save", "player_form", "game_end", "control_hint_show",
        "map_refresh", "map_unblock", "debug_stop", "map_player_x", "savegame_set_key",
        "sound_set_volume", "savegame_delete_key", "game_tutorial_is_enabled", "game_erase",
        "dialog_display", "savegame_value", "game_exists", "overlay_image_create", "ambiance_fade",
        "game_mode", "achievement_unlocked", "game_load", "map_player_move", "music_add",
        "game_adventure", "sprite_delete", "map_player_set_visibility", "map_verticalpath_create",
        "room_exists", "overlay_image_delete", "player_transform", "music_playoneshot", "room_set",
        "utility_delay_cancel", "map_horizontalpath_create", "map_block", "map_roomtype_reveal",
        "effect_earthquake", "sprite_item_load_image", "achievement_title", "map_player_y",
        "control_hint_delete", "ambiance_set_volume", "map_target_refresh", "fairy_delete",
        "overlay_set_transparency", "inventory_refresh", "map_roomtype_unlock", "player_x_tile",
        "room_x", "room_y", "sprite_list_identifiers", "sprite_item_pickup", "player_y_tile",
        "sprite_greyswitch_set_state", "debug_console", "map_player_is_visible", "achievement_list",
        "savegame_list_keys", "sprite_bell_ring", "sprite_door_open", "map_roomtype_delete",
        "object_set_visibility", "twilight_enter", "control_block", "utility_delay",
        "achievement_unlock", "music_delete_all", "music_delete", "sprite_greyswitch_state",
        "border_create", "map_roomtype_set", "map_reveal", "control_unblock", "game_trigger_death",
        "achievement_system", "savegame_delete_group", "overlay_fade", "map_is_blocked", "sound_fade",
        "savegame_delete_pattern", "fairy_create", "savegame_list_groups", "savegame_string",
        "twilight_is_active"};
    return names;
}

CapturedOutput::CapturedOutput()
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
}

CapturedOutput::~CapturedOutput()
{
    finish();
}

void CapturedOutput::finish()
{
    // Lets the destructor follow an explicit finish() without fetching a capture that has already
    // ended.
    if (!capturing_)
        return;
    capturing_ = false;
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
}

std::string python_repr(const std::string& expression)
{
    PyObject* value = eval_python(expression);
    PyObject* repr = value ? PyObject_Repr(value) : nullptr;
    std::string text = PythonInterpreter::to_std_string(repr);
    Py_XDECREF(repr);
    Py_XDECREF(value);
    return text;
}

std::string all_bytes()
{
    std::string bytes;
    // An int counter can reach 256 and end the loop; an unsigned char would wrap to 0.
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}
