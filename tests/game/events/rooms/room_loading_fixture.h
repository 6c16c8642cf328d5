// Rooms of a test's own making, put into the world archive that the game start loaded, and loaded
// by the game's own passes step by step; the stored pastes and layer orders that a load leaves.
#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/data/binary_array.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/layer_background.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"

namespace table_cases {
// A case of a test table prints as its name in the test's messages.
template <typename Case>
    requires requires(const Case& c) {
        { c.name } -> std::convertible_to<const char*>;
    }
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}
}  // namespace table_cases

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
    static std::string sprite_list(const std::vector<SpriteEntry>& entries)
    {
        std::string text = "[General]\nSprite Count=" + std::to_string(entries.size()) + "\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += "[Sprite " + std::to_string(i) + "]\nSprite=" + entries[i].sprite +
                    "\nX=" + std::to_string(entries[i].column) + "\nY=" + std::to_string(entries[i].row) + "\n";
        return text;
    }
};

class RoomLoadingTest : public GameFrameTest {
protected:
    BinaryArray& archive() { return static_cast<BinaryArray&>(first(WorldBinForTemporaryReading_34::type_id)); }

    // Puts the room's workspaces into the archive (replacing those of the same name).
    void add_room(int x, int y, const TestRoom& room)
    {
        const std::string key = std::to_string(x) + "," + std::to_string(y);
        const std::pair<const char*, const std::string*> workspaces[] = {
            {" Script", &room.script},   {" Settings", &room.settings}, {" Tiles", &room.tiles},
            {" Robots", &room.robots},   {" Objects", &room.objects},   {" Sprites", &room.sprites}};
        for (const auto& [suffix, data] : workspaces) {
            archive().create_workspace(key + suffix);
            archive().workspaces.find(key + suffix)->second.data = *data;
        }
    }
    // The room that the first load after the start enters: the save slot's room.
    void start_in(int x, int y)
    {
        INI& save = ini(Savedata_85::type_id);
        save.write_current_number("X Room", x);
        save.write_current_number("Y Room", y);
    }
    // Starts another load of the room at room_x and room_y as leaving the room does: running
    // play stops and the room loading is switched on.
    void load_again()
    {
        frame().deactivate_group(group_running_game);
        frame().activate_group(group_room_loading);
    }
    FrameObject* room_variables() { return &first(FrameVariables_57::type_id); }

    const std::vector<PasteCommand>& pastes(int layer)
    {
        static const std::vector<PasteCommand> none;
        Layer* found = frame().layer_at(layer);
        return found && found->background ? found->background->pastes() : none;
    }
    // Whether the object's picture is stored as an obstacle paste where it stands.
    bool pasted_as_obstacle(FrameObject* object)
    {
        Image* picture = as_active(object)->get_image();
        for (const PasteCommand& paste : pastes(object->layer_index))
            if (paste.type == LayerBackground::mask_type && paste.image == picture &&
                paste.dest_x == object->x - picture->hot_x && paste.dest_y == object->y - picture->hot_y)
                return true;
        return false;
    }
    // The picture that a tileset or mask paster pastes from.
    Image* picture_of(int paster_type) { return static_cast<ActivePicture&>(first(paster_type)).cached_image; }
};
