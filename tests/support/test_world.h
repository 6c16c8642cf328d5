// Changes that a test makes to its copy of the generated world before the game starts: rooms of
// its own in the workspace archive, the place where a new game starts, and sound definitions that
// each play a sound file of their own, so that what the channels play tells which was asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

// One entry of a room's sprite list: the kind and number, and the grid cell.
struct SpriteEntry {
    std::string sprite;
    int column, row;
};

// The six workspaces of a room, each an empty one unless a test fills it.
struct TestRoom {
    std::string script;
    std::string settings = "[General]\n";
    std::string tiles = "[General]\n[Tile Map]\n";
    std::string robots = "[General]\nRobot Count=0\n";
    std::string objects = "[General]\nObject Count=0\n";
    std::string sprites = "[General]\nSprite Count=0\n";

    // The sprite list of the entries, one group each, as the world's rooms hold it.
    static std::string sprite_list(const std::vector<SpriteEntry>& entries);
    // A room of the world's tilesets whose floor is rows 16 and 17, as in the world's own rooms:
    // a player standing on it stands in row 15.
    static TestRoom with_floor();
};

// Where a room's 32-pixel tile grid lies on the screen (the game's defaults of global values 13
// and 14): the room load adds it to the places of the objects that the room data names.
constexpr int tile_grid_x = -31, tile_grid_y = -26;

// The room's row of cells where a player stands on the floor of TestRoom::with_floor, and the y
// of such a player.
constexpr int floor_standing_row = 15;
constexpr int floor_standing_y = tile_grid_y + floor_standing_row * 32 + 16;

class INI;

// Changes an INI file of the world (its path below the world's folder), which is read, changed and
// written back in the INI format.
void edit_ini_file(const WorldFolder& world, const std::string& relative, const std::function<void(INI&)>& change);

// The six workspaces of one of the world's rooms, as the game reads them from the world's archive
// (a later entry of a name wins); an entry the archive does not hold stays as TestRoom has it.
TestRoom room_of_world(const WorldFolder& world, int x, int y);

// Adds the room's workspaces to the world's archive, "World/World.bin" (a room of the same
// coordinates is replaced: the later entries win when the game reads the archive). The room is one
// of the adventure's, which the scripts can go into, unless its settings say otherwise.
void add_room(const WorldFolder& world, int x, int y, const TestRoom& room);

// Where a new game starts: the room, the player's position in frame pixels, its facing (1 right,
// -1 left) and its body ("Quobb" or "Ball").
struct StartPlace {
    int room_x = 0, room_y = 0;
    int x = 0, y = 0;
    int facing = 1;
    std::string body = "Quobb";
};

// The adventure's default save, which a new game reads ("World/Default Saves/ADVENTURE.ini").
std::string default_save_path(const WorldFolder& world);

// Writes the place into the adventure's default save, which a new game reads. The save names a
// tile; the player is put in its middle, 8 pixels towards its facing, so the tile is written as
// the fraction that lands on the position.
void start_new_game_at(const WorldFolder& world, const StartPlace& place);

// Gives each of the sound definitions a file of its own in the sound list ("Sounds.ini"): a bank
// entry of the same name, made from the world's shortest sound, which the definition plays.
// Definitions the world has keep their other keys; new ones get only the sound.
void give_sounds_their_own_files(const WorldFolder& world, const std::vector<std::string>& definitions);
