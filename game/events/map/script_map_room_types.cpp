// Room types on the world map: a small picture on a room's cell (layer 9), stored under the
// cell's key "x,y Type" of the save data's group "Map" (0 once deleted).
//
// A room's settings decide whether its type may be shown: "Room Type" (the picture) and, for
// the adventure being played, "Room Type <adventure> Availability"; the type may be shown when
// min("Room Type", 1) times the availability is not 0. A "Room Type Lock" of 1 hides the type
// until map_roomtype_unlock has stored "x,y Type Unlocked" = 1.
#include <algorithm>

#include "engine/core/frame.h"
#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/data/script_values.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/map_screen.h"
#include "game/frames/frame3.h"

namespace {

// The cell of one call and the names built from its x and y arguments as texts.
struct RoomTypeCell {
    explicit RoomTypeCell(PyObject* args)
        : RoomTypeCell(script_arg_integer(args, 0), script_arg_integer(args, 1), script_arg_text(args, 0),
                       script_arg_text(args, 1))
    {
    }
    RoomTypeCell(int cell_x, int cell_y, const std::string& x_text, const std::string& y_text)
        : x(cell_x), y(cell_y), settings(room_settings_workspace(x_text, y_text)),
          type_key(map_cell_key(x_text, y_text, " Type")), unlock_key(map_cell_key(x_text, y_text, " Type Unlocked"))
    {
    }

    int x, y;
    std::string settings, type_key, unlock_key;
};

double room_type(const INI& settings)
{
    return settings.read_current_number("Room Type", 0.0);
}

double availability(const INI& settings, const std::string& adventure)
{
    return settings.read_current_number("Room Type " + adventure + " Availability", 0.0);
}

bool type_may_be_shown(const INI& settings, const std::string& adventure)
{
    return std::min(room_type(settings), 1.0) * availability(settings, adventure) != 0;
}

// Locked: the lock is exactly 1 and the unlock key reads 0 (missing or 0).
bool type_is_locked(const MapObjects& map, const RoomTypeCell& cell)
{
    return map.room_settings->read_current_number("Room Type Lock", 0.0) == 1 &&
           map.save_data->read_number(map_save_group, cell.unlock_key, 0.0) == 0;
}

// Puts the cell into the drawer and stamps a room type there; gives the frame
// shown.
int stamp_room_type(Frame3& frame, const MapObjects& map, const RoomTypeCell& cell, int type)
{
    map.drawer->values->set(MapDrawer_75::cell_x, cell.x);
    map.drawer->values->set(MapDrawer_75::cell_y, cell.y);
    return frame.stamp_map_picture(cell.x, cell.y, map_room_type_direction, type, map_drawings_layer);
}

// Shows the room's own type and stores the frame shown, keyed by the drawer's cell.
void show_room_type(Frame3& frame, const MapObjects& map, const RoomTypeCell& cell)
{
    const int shown = stamp_room_type(frame, map, cell, saturate_to_int(room_type(*map.room_settings)));
    map.save_data->write_number(map_save_group, drawer_cell_key(*map.drawer, " Type"), shown);
}

// Takes away every picture of layer 9 that covers the cell's centre (half a cell past its corner).
void remove_cell_pictures(Frame3& frame, const MapObjects& map, const RoomTypeCell& cell)
{
    if (Layer* layer = frame.layer_at(map_drawings_layer))
        layer->destroy_backgrounds_at(map_cell_corner(map.origin->x, cell.x + 0.5),
                                      map_cell_corner(map.origin->y, cell.y + 0.5), false);
}

}  // namespace

void Frame3::map_roomtype_reveal(PyObject* args)
{
    const MapObjects map = find_map_objects(*this);
    if (!map.complete())
        return;
    const RoomTypeCell cell(args);
    // A type key that exists, also one holding 0 (deleted), keeps the type from being revealed.
    if (!map.rooms->has_workspace(cell.settings) || map.save_data->key_exists(map_save_group, cell.type_key)) {
        set_script_result(script_truth(false));
        return;
    }
    group_flags[group_roomtype_reveal_step] = 1;
    set_script_result(script_truth(false));
    if (cell.y >= map_rows)
        return deactivate_group(group_roomtype_reveal_step);
    load_room_settings(cell.settings);
    if (!type_may_be_shown(*map.room_settings, global_strings->get(GlobalString::adventure)) ||
        type_is_locked(map, cell))
        return deactivate_group(group_roomtype_reveal_step);
    show_room_type(*this, map, cell);
    set_script_result(script_truth(true));
    deactivate_group(group_roomtype_reveal_step);
}

void Frame3::map_roomtype_unlock(PyObject* args)
{
    const MapObjects map = find_map_objects(*this);
    if (!map.complete())
        return;
    const RoomTypeCell cell(args);
    set_script_result(script_truth(false));
    if (!map.rooms->has_workspace(cell.settings))
        return;
    group_flags[group_roomtype_unlock_step] = 1;
    if (cell.y >= map_rows)
        return deactivate_group(group_roomtype_unlock_step);
    load_room_settings(cell.settings);
    // Only a lock of exactly 0 means there is nothing to lift; any other lock can be unlocked once.
    if (!type_may_be_shown(*map.room_settings, global_strings->get(GlobalString::adventure)) ||
        map.room_settings->read_current_number("Room Type Lock", 0.0) == 0 ||
        map.save_data->read_number(map_save_group, cell.unlock_key, 0.0) == 1)
        return deactivate_group(group_roomtype_unlock_step);
    map.save_data->write_number(map_save_group, cell.unlock_key, 1);
    // A type shown before, or deleted (0), is shown and stored again; a cell without one stays so.
    if (map.save_data->key_exists(map_save_group, cell.type_key))
        show_room_type(*this, map, cell);
    deactivate_group(group_roomtype_unlock_step);
    set_script_result(script_truth(true));
}

void Frame3::map_roomtype_delete(PyObject* args)
{
    const MapObjects map = find_map_objects(*this);
    if (!map.complete())
        return;
    const RoomTypeCell cell(args);
    global_values->set(GlobalValue::script_success, 1);
    const bool room_exists = map.rooms->has_workspace(cell.settings);
    if (room_exists)
        load_room_settings(cell.settings);
    auto store_deleted = [&] {
        map.save_data->write_number(map_save_group, cell.type_key, 0);
        set_script_result(script_truth(true));
        global_values->set(GlobalValue::script_success, 0);
    };
    // A type the room may always show (availability exactly 1) is only marked deleted: its picture
    // stays until the map is redrawn.
    if (room_exists && map.save_data->key_exists(map_save_group, cell.type_key) && room_type(*map.room_settings) >= 1 &&
        availability(*map.room_settings, global_strings->get(GlobalString::adventure)) == 1)
        store_deleted();
    // Any other type shown is deleted with its picture; this needs no room in the archive.
    if (map.save_data->read_number(map_save_group, cell.type_key, 0.0) >= 1) {
        store_deleted();
        remove_cell_pictures(*this, map, cell);
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

// Any type on any cell, unclamped in the save data; the stamp shows the nearest of its 12 pictures.
void Frame3::map_roomtype_set(PyObject* args)
{
    const MapObjects map = find_map_objects(*this);
    if (!map.complete())
        return;
    const RoomTypeCell cell(args);
    const int type = script_arg_integer(args, 2);
    group_flags[group_roomtype_set_step] = 1;
    // The room's workspace is not looked for: for a room the archive lacks, the lock is read from
    // the settings of the archive's current workspace.
    load_room_settings(cell.settings);
    if (type_is_locked(map, cell)) {
        set_script_result(script_truth(false));
        return deactivate_group(group_roomtype_set_step);
    }
    remove_cell_pictures(*this, map, cell);
    map.save_data->write_number(map_save_group, cell.type_key, type);
    stamp_room_type(*this, map, cell, type);
    set_script_result(script_truth(true));
    deactivate_group(group_roomtype_set_step);
}
