/*
 * Edits a test's copy of the world through its files: each change reads a whole file, alters it in
 * memory and writes it back. Rooms live in one archive of named entries laid end to end, which
 * add_room extends and room_of_world scans; the default save and the sound list are INI files,
 * changed through edit_ini_file. The adventure named in World.ini ties these together: it gives
 * the key that a room's settings receive and the name of the save that start_new_game_at edits.
 */
#include "tests/support/test_world.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <utility>

#include "engine/data/ini_object.h"

namespace {

constexpr int room_columns = 31;
const char* const sound_list = "World/Sounds/Sounds.ini";
const char* const shortest_sound = "step";  // "World/Sounds/step.wav"

// The shortest text that reads back as the same double, whatever the locale; it needs at most 24
// characters, so the buffer holds it.
std::string exact_text(double number)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, number);
    return std::string(text, written.ptr);
}

std::string tile_row(const char* cell)
{
    std::string row;
    for (int column = 0; column < room_columns; ++column)
        row += cell;
    return row;
}

// An entry is the name, a zero byte, the data's size in four bytes, lowest first, then the data: a
// size of 300 is written as 2C 01 00 00.
void append_entry(std::string& archive, const std::string& name, const std::string& data)
{
    archive += name;
    archive += '\0';
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        archive += static_cast<char>((size >> shift) & 0xFF);
    archive += data;
}

// Calls back with each entry of the archive, in order: its name and its data.
void for_each_entry(const std::string& archive, const std::function<void(const std::string&, std::string)>& entry)
{
    std::size_t at = 0;
    while (at < archive.size()) {
        // The zero byte and the size take 5 bytes together, so an entry cut short within them ends
        // the scan.
        const std::size_t name_end = archive.find('\0', at);
        if (name_end == std::string::npos || name_end + 5 > archive.size())
            return;
        std::uint32_t size = 0;
        for (int byte = 0; byte < 4; ++byte)
            size |= std::uint32_t(static_cast<unsigned char>(archive[name_end + 1 + byte])) << (8 * byte);
        const std::size_t data = name_end + 5;
        // The check above keeps data within the archive's size, so this subtraction cannot wrap; a
        // size that runs past the end stops the scan.
        if (size > archive.size() - data)
            return;
        entry(archive.substr(at, name_end - at), archive.substr(data, size));
        at = data + size;
    }
}

// The adventure that a new game of the world plays.
std::string adventure_of(const WorldFolder& world)
{
    INI ini("Test World", 0, 0, 0);
    ini.load_string(world.read("World/World.ini"), false);
    return ini.read_string("General", "Default Adventure", "");
}

// The room's settings, which name it one of the adventure's rooms (so that the scripts can go into
// it) unless they say otherwise.
std::string settings_of_adventure_room(const std::string& settings, const std::string& adventure)
{
    INI ini("Test Room", 0, 0, 0);
    ini.load_string(settings, false);
    // A key that is missing or empty becomes 1; a value already there is kept.
    if (ini.read_string("General", adventure, "").empty())
        ini.write_number("General", adventure, 1);
    std::ostringstream text;
    ini.write_text(text);
    return text.str();
}

}  // namespace

std::string TestRoom::sprite_list(const std::vector<SpriteEntry>& entries)
{
    std::string text = "[General]\nSprite Count=" + std::to_string(entries.size()) + "\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += "[Sprite " + std::to_string(i) + "]\nSprite=" + entries[i].sprite + "\nX=" +
                std::to_string(entries[i].column) + "\nY=" + std::to_string(entries[i].row) + "\n";
    return text;
}

TestRoom TestRoom::with_floor()
{
    TestRoom room;
    // A cell is its tileset and the tile's column and row there: grass on top, earth below it.
    room.tiles = "[General]\nTileset 0=Meadow\nTileset 1=Stone\nTileset 2=Moss\n[Tile Map]\n16=" + tile_row("000") +
                 "\n17=" + tile_row("001") + "\n";
    return room;
}

void edit_ini_file(const WorldFolder& world, const std::string& relative, const std::function<void(INI&)>& change)
{
    INI ini("Test World", 0, 0, 0);
    ini.load_string(world.read(relative), false);
    change(ini);
    std::ostringstream text;
    ini.write_text(text);
    world.write(relative, text.str());
}

void add_room(const WorldFolder& world, int x, int y, const TestRoom& room)
{
    const std::string key = std::to_string(x) + "," + std::to_string(y);
    std::string archive = world.read("World/World.bin");
    append_entry(archive, key + " Script", room.script);
    append_entry(archive, key + " Settings", settings_of_adventure_room(room.settings, adventure_of(world)));
    append_entry(archive, key + " Tiles", room.tiles);
    append_entry(archive, key + " Robots", room.robots);
    append_entry(archive, key + " Objects", room.objects);
    append_entry(archive, key + " Sprites", room.sprites);
    world.write("World/World.bin", archive);
}

TestRoom room_of_world(const WorldFolder& world, int x, int y)
{
    const std::string key = std::to_string(x) + "," + std::to_string(y);
    TestRoom room;
    std::pair<const char*, std::string*> workspaces[] = {{" Script", &room.script},   {" Settings", &room.settings},
                                                         {" Tiles", &room.tiles},     {" Robots", &room.robots},
                                                         {" Objects", &room.objects}, {" Sprites", &room.sprites}};
    for_each_entry(world.read("World/World.bin"), [&](const std::string& name, std::string data) {
        // The six suffixes differ, so data is moved at most once; a later entry of the same name
        // overwrites what an earlier one left.
        for (auto& [suffix, workspace] : workspaces)
            if (name == key + suffix)
                *workspace = std::move(data);
    });
    return room;
}

std::string default_save_path(const WorldFolder& world)
{
    return "World/Default Saves/" + adventure_of(world) + ".ini";
}

void start_new_game_at(const WorldFolder& world, const StartPlace& place)
{
    edit_ini_file(world, default_save_path(world), [&place](INI& save) {
        save.write_number("General", "X Room", place.room_x);
        save.write_number("General", "Y Room", place.room_y);
        // Solves x = tile_grid_x + 32 * tile + 16 + 8 * facing for the tile: x 100 facing right
        // gives (100 + 31 - 16 - 8) / 32 = 3.34375. The 8.0 makes the division keep its fraction.
        save.write_string("General", "X Position",
                          exact_text((place.x - tile_grid_x - 16 - 8.0 * place.facing) / 32));
        // The height has no shift for the facing: floor_standing_y, which is 470, gives (470 + 26
        // - 16) / 32 = 15, the floor_standing_row.
        save.write_string("General", "Y Position", exact_text((place.y - tile_grid_y - 16) / 32.0));
        save.write_number("General", "Direction", place.facing);
        save.write_string("General", "Default Character", place.body);
    });
}

void give_sounds_their_own_files(const WorldFolder& world, const std::vector<std::string>& definitions)
{
    edit_ini_file(world, sound_list, [&definitions](INI& sounds) {
        for (const std::string& name : definitions) {
            // For a definition named door, Files gets door=step and the group door gets Sound
            // 0=door, so each definition reaches the one shared sound through an entry of its own.
            sounds.write_string("Files", name, shortest_sound);
            sounds.write_string(name, "Sound 0", name);
        }
    });
}
