// What the world map's script functions share: the type ids of the map's objects, the grid of
// cells, the names of room settings and of the save data's "Map" keys, and the look-up of the
// objects that every map function works with.
//
// The map has one cell of 16 x 16 pixels per room, 48 columns by 30 rows, from the position of
// the map origin. Its pictures are not objects: the hidden map drawer is moved onto a cell, set
// to a picture and pasted into the background of layer 8 (room borders) or layer 9 (room types
// and paths).
#pragma once

#include <string>

#include "game/objects/object_types.h"

class Active;
class BinaryArray;
class Frame3;
class INI;

// Type ids of the game frame's objects that the map functions use.
// The archive's rooms, one workspace per room file
constexpr int world_bin_reader_type = WorldBinForTemporaryReading_34::type_id;
// Scratch INI: the settings of the room last read
constexpr int room_settings_ini_type = WorldBinInidataForTemporaryReading_35::type_id;
// Value D: the map block
constexpr int frame_variables_type = FrameVariables_57::type_id;
constexpr int map_drawer_type = MapDrawer_75::type_id;
constexpr int map_origin_type = MapOrigin_76::type_id;
// The cursor
constexpr int map_player_type = MapPlayer_78::type_id;
// The save slot in play
constexpr int save_data_type = Savedata_85::type_id;
constexpr int map_target_type = MapTarget_140::type_id;
constexpr int map_navigator_type = MapNavigator_141::type_id;

constexpr int map_cell_size = 16;
constexpr int map_columns = 48;
constexpr int map_rows = 30;
constexpr int map_cells_layer = 8;
constexpr int map_drawings_layer = 9;

// The drawer's directions: frame n of each is border mask n, room type n, or a path (frames 0
// and 1 horizontal paths of style 0 and 1, frames 2 and 3 vertical paths).
constexpr int map_border_direction = 1;
constexpr int map_room_type_direction = 2;
constexpr int map_path_direction = 3;

// The save data's group of the map.
inline const std::string map_save_group = "Map";

// The archive's workspace of a room's settings: x + "," + y + " Settings".
std::string room_settings_workspace(const std::string& x, const std::string& y);
// A cell's key in the group "Map": x + "," + y, followed by the key's suffix.
std::string map_cell_key(const std::string& x, const std::string& y, const std::string& suffix = "");
// The key of the drawer's cell, written as numbers.
std::string drawer_cell_key(const Active& drawer, const std::string& suffix = "");
// The frame pixel of a cell's edge, given the origin's coordinate on the same axis.
int map_cell_corner(int origin, double cell);

// The game frame's initial instances that the map functions need. Each look-up prints the
// instance look-up's error when its object is missing; a function then does nothing.
struct MapObjects {
    Active* drawer;
    Active* origin;
    INI* save_data;
    BinaryArray* rooms;
    INI* room_settings;

    bool complete() const { return drawer && origin && save_data && rooms && room_settings; }
};
MapObjects find_map_objects(Frame3& frame);
