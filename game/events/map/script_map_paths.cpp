// Paths on the world map: a short picture on layer 9 across the border from a cell to the cell
// on its right (horizontal) or below it (vertical). A path is created once, and only where the
// room's settings close that side of its cell; its style is stored under "x,y Horizontal Path"
// or "x,y Vertical Path" of the save data's group "Map".
#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/data/script_values.h"
#include "engine/objects/maths.h"
#include "game/events/interface/map_screen.h"
#include "game/frames/frame3.h"

namespace {

struct PathKind {
    const char* key_suffix;
    const char* closed_side;  // the room's item that must be non-zero
    int first_frame;          // of the drawer's path direction: frame = first_frame + style
    Frame3Group step;
};
constexpr PathKind horizontal_path = {" Horizontal Path", "Delimit Right", 0, group_horizontalpath_step};
constexpr PathKind vertical_path = {" Vertical Path", "Delimit Bottom", 2, group_verticalpath_step};

void create_map_path(Frame3& frame, PyObject* args, const PathKind& kind)
{
    const MapObjects map = find_map_objects(frame);
    if (!map.complete())
        return;
    const std::string x = script_arg_text(args, 0), y = script_arg_text(args, 1);
    const int cell_x = script_arg_integer(args, 0), cell_y = script_arg_integer(args, 1);
    const int style = script_arg_integer(args, 2);
    const std::string key = map_cell_key(x, y, kind.key_suffix);
    const std::string settings = room_settings_workspace(x, y);
    frame.group_flags[kind.step] = 1;
    frame.set_script_result(script_truth(false));
    // Tested in this order, each refusal leaving the save data and the map as they were.
    if (cell_y >= map_rows || map.save_data->key_exists(map_save_group, key) || !map.rooms->has_workspace(settings))
        return frame.deactivate_group(kind.step);
    frame.load_room_settings(settings);
    if (map.room_settings->read_current_number(kind.closed_side, 0.0) == 0)
        return frame.deactivate_group(kind.step);
    // The style is stored as given; the stamp shows the nearest of the direction's four frames.
    map.save_data->write_number(map_save_group, key, style);
    frame.stamp_map_picture(cell_x, cell_y, map_path_direction, saturate_to_int(double(kind.first_frame) + style),
                            map_drawings_layer);
    frame.set_script_result(script_truth(true));
    frame.deactivate_group(kind.step);
}

}  // namespace

void Frame3::map_horizontalpath_create(PyObject* args)
{
    create_map_path(*this, args, horizontal_path);
}

void Frame3::map_verticalpath_create(PyObject* args)
{
    create_map_path(*this, args, vertical_path);
}
