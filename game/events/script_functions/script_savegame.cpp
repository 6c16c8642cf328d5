// Save-game functions: the scripts' direct access to the data of the save slot in play (the
// save-data object), and the writing of the slot's file. None of them depends on a group flag.
#include <string>

#include "engine/data/ini_object.h"
#include "engine/data/script_values.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/script_functions/script_lists.h"
#include "game/events/script_functions/user_files.h"
#include "game/frames/frame3.h"
#include "game/objects/object_types.h"

namespace {

constexpr int savedata_type = Savedata_85::type_id;

// The save data of the slot in play; the lookup reports a missing one.
INI* savedata(Frame& frame)
{
    return static_cast<INI*>(frame.instance_of_type(savedata_type));
}

// The result made from the key that arguments 0 (group) and 1 (key) name, or False when the
// save data lacks it.
template <typename MakeResult>
void answer_from_key(Frame3& frame, PyObject* args, MakeResult make_result)
{
    INI* data = savedata(frame);
    if (!data)
        return;
    const std::string group = script_arg_text(args, 0);
    const std::string key = script_arg_text(args, 1);
    frame.set_script_result(data->key_exists(group, key) ? make_result(*data, group, key) : script_truth(false));
}

}  // namespace

// The slot's file is written only in normal play; a write that fails gives False.
void Frame3::savegame_save(PyObject*)
{
    if (global_strings->get(GlobalString::game_mode) != "Game") {
        set_script_result(script_truth(false));
        return;
    }
    auto* data = savedata(*this);
    if (!data)
        return;
    auto path =
        save_folder_file(global_strings->get(GlobalString::save_folder), global_strings->get(GlobalString::save_name));
    set_script_result(script_truth(path && data->save_file(*path, true)));
}

void Frame3::savegame_set_key(PyObject* args)
{
    if (auto* data = savedata(*this))
        data->write_string(script_arg_text(args, 0), script_arg_text(args, 1), script_arg_text(args, 2));
}

// The group stays, also when its last key goes.
void Frame3::savegame_delete_key(PyObject* args)
{
    auto* data = savedata(*this);
    if (!data)
        return;
    const std::string group = script_arg_text(args, 0);
    const std::string key = script_arg_text(args, 1);
    bool existed = data->key_exists(group, key);
    if (existed)
        data->delete_key(group, key);
    set_script_result(script_truth(existed));
}

void Frame3::savegame_delete_group(PyObject* args)
{
    auto* data = savedata(*this);
    if (!data)
        return;
    const std::string group = script_arg_text(args, 0);
    bool existed = data->group_exists(group);
    if (existed)
        data->delete_group(group);
    set_script_result(script_truth(existed));
}

void Frame3::savegame_delete_pattern(PyObject* args)
{
    if (auto* data = savedata(*this))
        data->delete_matching(script_arg_text(args, 0), script_arg_text(args, 1), script_arg_text(args, 2));
}

// The value's leading number, truncated; False for a missing key.
void Frame3::savegame_value(PyObject* args)
{
    answer_from_key(*this, args, [](const INI& data, const std::string& group, const std::string& key) {
        return script_integer(data.read_number(group, key, 0.0));
    });
}

// An empty value is the empty text, not False.
void Frame3::savegame_string(PyObject* args)
{
    answer_from_key(*this, args, [](const INI& data, const std::string& group, const std::string& key) {
        return script_text(data.read_string(group, key, ""));
    });
}

// Counting the keys creates the group, empty, when it is missing.
void Frame3::savegame_list_keys(PyObject* args)
{
    auto* data = savedata(*this);
    if (!data)
        return;
    start_script_list(*global_values);
    run_fast_loop(FastLoop::list_savegame_keys, data->key_count(script_arg_text(args, 0)),
                  [this] { loop_list_savegame_keys(); });
    set_script_result(finish_script_list(*global_values));
}

void Frame3::loop_list_savegame_keys()
{
    if (auto* data = savedata(*this))
        append_to_script_list(*global_values, data->key_name_at(script_arg_text(script_args, 0),
                                                                 loop_position(FastLoop::list_savegame_keys)));
}

void Frame3::savegame_list_groups(PyObject*)
{
    auto* data = savedata(*this);
    if (!data)
        return;
    start_script_list(*global_values);
    run_fast_loop(FastLoop::list_savegame_groups, data->group_count(), [this] { loop_list_savegame_groups(); });
    set_script_result(finish_script_list(*global_values));
}

void Frame3::loop_list_savegame_groups()
{
    if (auto* data = savedata(*this))
        append_to_script_list(*global_values, data->group_name(loop_position(FastLoop::list_savegame_groups)));
}
