// Names and look-ups shared by the world map's script functions.
#include "game/events/interface/map_screen.h"

#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/frames/frame3.h"

std::string room_settings_workspace(const std::string& x, const std::string& y)
{
    return x + "," + y + " Settings";
}

// No separator goes between y and the suffix, so a suffix must bring its own. With an empty
// suffix, cell 3, 4 gives "3,4", the form the minimap loops build themselves to test for explored
// cells; both must stay alike.
std::string map_cell_key(const std::string& x, const std::string& y, const std::string& suffix)
{
    return x + "," + y + suffix;
}

std::string drawer_cell_key(const Active& drawer, const std::string& suffix)
{
    return map_cell_key(number_to_string(drawer.values->get(MapDrawer_75::cell_x)),
                        number_to_string(drawer.values->get(MapDrawer_75::cell_y)), suffix);
}

int map_cell_corner(int origin, double cell)
{
    // Cells come from scripts unchecked; a cell far off the grid saturates instead of overflowing.
    return saturate_to_int(origin + map_cell_size * cell);
}

MapObjects find_map_objects(Frame3& frame)
{
    // The order must match the fields of MapObjects: swapping the two Active or the two INI
    // pointers would still compile.
    return {static_cast<Active*>(frame.instance_of_type(map_drawer_type)),
            static_cast<Active*>(frame.instance_of_type(map_origin_type)),
            static_cast<INI*>(frame.instance_of_type(save_data_type)),
            static_cast<BinaryArray*>(frame.instance_of_type(world_bin_reader_type)),
            static_cast<INI*>(frame.instance_of_type(room_settings_ini_type))};
}
