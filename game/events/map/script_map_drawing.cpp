// Drawing the world map: the stamp every map function draws with, the reading of a room's
// settings, and map_refresh, which redraws the whole grid from the save data's group "Map".
//
// The keys of a cell in "Map" (x and y as decimal texts):
//   x,y                  the border mask of the revealed room: direction 1, layer 8
//   x,y Type             its room type, drawn when at least 1: direction 2, layer 9
//   x,y Type Unlocked    1 once a locked room type may be revealed; never drawn
//   x,y Horizontal Path  path style to the cell on the right: direction 3, frame = style
//   x,y Vertical Path    path style to the cell below: direction 3, frame = style + 2
#include <algorithm>

#include "engine/core/frame.h"
#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/interface/map_screen.h"
#include "game/frames/frame3.h"

int Frame3::stamp_map_picture(int cell_x, int cell_y, int direction, int frame, int layer)
{
    auto* drawer = static_cast<Active*>(instance_of_type(map_drawer_type));
    auto* origin = static_cast<Active*>(instance_of_type(map_origin_type));
    if (!drawer || !origin)
        return std::max(frame, 0);
    drawer->set_position(map_cell_corner(origin->x, cell_x), map_cell_corner(origin->y, cell_y));
    drawer->set_direction(direction);
    // The frame update clamps the forced frame into the direction's frames. A forced frame of -1
    // would mean "none" and show the animation's own frame, so negative frames are forced as 0.
    drawer->force_frame(std::max(frame, 0));
    const int shown = drawer->forced_frame;
    drawer->set_layer(layer);
    // Stored, not painted: a full redraw repaints the layer once, when it is next drawn.
    drawer->paste_into_background(0);
    return shown;
}

void Frame3::load_room_settings(const std::string& workspace)
{
    auto* rooms = static_cast<BinaryArray*>(instance_of_type(world_bin_reader_type));
    auto* settings = static_cast<INI*>(instance_of_type(room_settings_ini_type));
    if (!rooms || !settings)
        return;
    // With no workspace of that name the current one is read again; with none current at all,
    // the settings come out empty.
    rooms->select_workspace(workspace);
    settings->load_string(rooms->read_bytes(0, rooms->workspace_size()), false);
    settings->set_group("General");
}

void Frame3::map_refresh(PyObject*)
{
    if (!find_map_objects(*this).complete())
        return;
    for (int layer : {map_cells_layer, map_drawings_layer})
        if (Layer* map_layer = layer_at(layer))
            map_layer->clear_background();
    run_fast_loop(FastLoop::create_map_x, map_columns, [this] { loop_create_map_x(); });
}

bool Frame3::loop_create_map_x()
{
    run_fast_loop(FastLoop::create_map_y, map_rows, [this] { loop_create_map_y(); });
    return true;
}

// One cell, column by column. On layer 9 a cell's type is pasted after the paths that reach it
// from the left and from above, and before its own paths.
bool Frame3::loop_create_map_y()
{
    auto* save_data = static_cast<INI*>(instance_of_type(save_data_type));
    if (!save_data)
        return true;
    const int x = loop_position(FastLoop::create_map_x);
    const int y = loop_position(FastLoop::create_map_y);
    const std::string cell = map_cell_key(int_to_string(x), int_to_string(y));
    auto value = [&](const std::string& suffix, double offset = 0.0) {
        return saturate_to_int(save_data->read_number(map_save_group, cell + suffix, 0.0) + offset);
    };
    if (save_data->key_exists(map_save_group, cell))
        stamp_map_picture(x, y, map_border_direction, value(""), map_cells_layer);
    if (save_data->read_number(map_save_group, cell + " Type", 0.0) >= 1.0)
        stamp_map_picture(x, y, map_room_type_direction, value(" Type"), map_drawings_layer);
    // A horizontal path of the last column would lead off the grid.
    if (x != map_columns - 1 && save_data->key_exists(map_save_group, cell + " Horizontal Path"))
        stamp_map_picture(x, y, map_path_direction, value(" Horizontal Path"), map_drawings_layer);
    if (save_data->key_exists(map_save_group, cell + " Vertical Path"))
        stamp_map_picture(x, y, map_path_direction, value(" Vertical Path", 2.0), map_drawings_layer);
    return true;
}
