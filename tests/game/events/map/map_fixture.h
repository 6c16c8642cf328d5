// The game frame of the generated world, ready for the world map's script functions: the game
// started (the archive's rooms loaded into the game frame's reader, the adventure "Red" in play)
// with no room loading, and helpers that add rooms, call the functions as scripts do and look at
// the map layers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/layer_background.h"
#include "game/frames/frame3.h"
#include "tests/support/game_run.h"

// Where a map picture landed: its layer, the drawer's direction and frame it shows, and the
// frame pixel of its top-left corner.
struct MapPaste {
    int layer, direction, frame, x, y;
    bool operator==(const MapPaste&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MapPaste& paste);

class MapScript : public testing::Test {
protected:
    static constexpr int origin_x = 81, origin_y = 21;  // the corner of cell (0, 0)

    void SetUp() override;

    Frame3& frame() { return static_cast<Frame3&>(*game->manager().current_frame); }
    INI& save_data();
    BinaryArray& rooms();
    INI& room_settings();
    Active& drawer();
    // The first instance of the type, which must be of that kind.
    template <class Kind = Active>
    Kind& object(int type_id)
    {
        auto* found = dynamic_cast<Kind*>(frame().instance_of_type(type_id));
        if (!found)
            throw std::runtime_error("no such instance of type " + std::to_string(type_id));
        return *found;
    }

    // Evaluates a script's expression with the functions as f ("f.map_reveal(3, 4, True)") and
    // gives the result's text form.
    std::string call(const std::string& expression);
    // Adds a room to the archive reader: its settings workspace holds the items in "General".
    void add_room(int x, int y, const std::map<std::string, std::string>& items);
    std::string map_value(const std::string& key) { return save_data().read_string("Map", key, "<none>"); }

    // The pictures stored on a map layer, each matched to the drawer frame that shows it (-1
    // when no frame of the direction does). The first matching frame is given, so frames that
    // share a picture read as the lowest of them.
    std::vector<MapPaste> map_pastes(int layer);
    // The first frame of the direction showing the same picture as the frame.
    int first_frame_like(int direction, int frame);
    // The paste a stamp of that cell, direction and frame makes.
    MapPaste stamp(int layer, int cell_x, int cell_y, int direction, int frame);

    WorldFolder world;
    std::unique_ptr<GameRun> game;
};
