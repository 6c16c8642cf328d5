// map_reveal: uncovers one room on the world map, once. The room's cell shows a border on each
// side and corner whose "Delimit" item is 1; the eight items make the border mask, the number of
// the cell's picture:
//
//   Top 1, Top-Right 2, Right 4, Bottom-Right 8, Bottom 16, Bottom-Left 32, Left 64, Top-Left 128
//
// With the neighbour pass, a side that faces a room missing from the adventure is closed, and a
// corner between two open sides is closed when the diagonal room is missing.
#include <algorithm>
#include <array>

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

// The neighbours clockwise from the one above, in the order the pass tests them; the drawer's
// availability values hold them in this order.
struct Neighbour {
    int dx, dy;
    const char* item;  // the side or corner of the cell that faces it
    int weight;        // in the border mask
};
constexpr std::array<Neighbour, 8> neighbours = {{
    {0, -1, "Delimit Top", 1},
    {1, -1, "Delimit Top-Right", 2},
    {1, 0, "Delimit Right", 4},
    {1, 1, "Delimit Bottom-Right", 8},
    {0, 1, "Delimit Bottom", 16},
    {-1, 1, "Delimit Bottom-Left", 32},
    {-1, 0, "Delimit Left", 64},
    {-1, -1, "Delimit Top-Left", 128},
}};
constexpr int top = 0, top_right = 1, right = 2, bottom_right = 3, bottom = 4, bottom_left = 5, left = 6,
              top_left = 7;


double read_item(const INI& settings, int side)
{
    return settings.read_current_number(neighbours[side].item, 0.0);
}

// The neighbour pass: reads the availability of the eight neighbours into the drawer, then
// closes the sides of the room that face unavailable rooms and the corners between two open sides
// whose diagonal room is unavailable. It never opens a closed side or corner.
// Only the scratch copy of the room's settings changes, not the archive.
void close_borders_to_missing_rooms(Frame3& frame, const MapObjects& map, const std::string& settings)
{
    Active& drawer = *map.drawer;
    for (int side = 0; side < int(neighbours.size()); ++side)
        drawer.values->set(MapDrawer_75::first_neighbour_availability + side, 0);
    frame.run_fast_loop(FastLoop::check_room_availability, int(neighbours.size()),
                        [&frame] { frame.loop_check_room_availability(); });
    // The loop loaded the neighbours' settings in between.
    frame.load_room_settings(settings);
    INI& items = *map.room_settings;
    auto available = [&](int side) { return drawer.values->get(MapDrawer_75::first_neighbour_availability + side); };
    for (int side : {top, right, bottom, left})
        items.write_current_number(neighbours[side].item, std::max(1 - available(side), read_item(items, side)));
    auto close_corner_between_open_sides = [&](int corner, int side_a, int side_b) {
        if (read_item(items, side_a) == 0 && read_item(items, side_b) == 0 && available(corner) == 0)
            items.write_current_number(neighbours[corner].item, 1);
    };
    close_corner_between_open_sides(top_right, top, right);
    close_corner_between_open_sides(bottom_right, bottom, right);
    close_corner_between_open_sides(bottom_left, bottom, left);
    close_corner_between_open_sides(top_left, top, left);
}

}  // namespace

void Frame3::map_reveal(PyObject* args)
{
    const MapObjects map = find_map_objects(*this);
    if (!map.complete())
        return;
    const std::string x = script_arg_text(args, 0), y = script_arg_text(args, 1);
    const int cell_x = script_arg_integer(args, 0), cell_y = script_arg_integer(args, 1);
    const std::string settings = room_settings_workspace(x, y);
    // Only a room of the archive can be revealed, and only once.
    if (!map.rooms->has_workspace(settings) || map.save_data->key_exists(map_save_group, map_cell_key(x, y))) {
        set_script_result(script_truth(false));
        return;
    }
    group_flags[group_map_reveal_step] = 1;
    set_script_result(script_truth(false));
    // Rows are limited; columns are not. The room must belong to the adventure being played.
    if (cell_y >= map_rows)
        return deactivate_group(group_map_reveal_step);
    load_room_settings(settings);
    if (map.room_settings->read_current_number(global_strings->get(GlobalString::adventure), 0.0) == 0)
        return deactivate_group(group_map_reveal_step);
    map.drawer->values->set(MapDrawer_75::cell_x, cell_x);
    map.drawer->values->set(MapDrawer_75::cell_y, cell_y);
    if (script_arg_is_true(args, 2)) {
        group_flags[group_map_reveal_neighbours] = 1;
        close_borders_to_missing_rooms(*this, map, settings);
        deactivate_group(group_map_reveal_neighbours);
    }
    double mask = 0;
    for (int side = 0; side < int(neighbours.size()); ++side)
        mask += read_item(*map.room_settings, side) * neighbours[side].weight;
    // The stamp clamps the mask into the direction's 256 pictures; the save data keeps what shows.
    const int shown = stamp_map_picture(cell_x, cell_y, map_border_direction, saturate_to_int(mask), map_cells_layer);
    map.save_data->write_number(map_save_group, drawer_cell_key(*map.drawer), shown);
    set_script_result(script_truth(true));
    deactivate_group(group_map_reveal_step);
}

// Pass index: the availability of neighbour index in the adventure, 0 when it has no settings.
bool Frame3::loop_check_room_availability()
{
    if (!flag_is_set(group_map_reveal_step) || !flag_is_set(group_map_reveal_neighbours))
        return true;
    const MapObjects map = find_map_objects(*this);
    if (!map.complete())
        return true;
    const int index = loop_position(FastLoop::check_room_availability);
    if (index < 0 || index >= int(neighbours.size()))
        return true;
    Active& drawer = *map.drawer;
    drawer.values->set(MapDrawer_75::neighbour_x, drawer.values->get(MapDrawer_75::cell_x) + neighbours[index].dx);
    drawer.values->set(MapDrawer_75::neighbour_y, drawer.values->get(MapDrawer_75::cell_y) + neighbours[index].dy);
    const std::string settings = room_settings_workspace(number_to_string(drawer.values->get(MapDrawer_75::neighbour_x)),
                                                         number_to_string(drawer.values->get(MapDrawer_75::neighbour_y)));
    if (map.rooms->has_workspace(settings)) {
        load_room_settings(settings);
        drawer.values->set(MapDrawer_75::first_neighbour_availability + index,
                           map.room_settings->read_current_number(global_strings->get(GlobalString::adventure), 0.0));
    }
    return true;
}
