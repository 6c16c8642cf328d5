// The game frame of the generated world, ready for the world map's script functions: a new game
// (the adventure "Red") in running play in an empty room of the test's own that is none of the
// adventure's, far from the rooms that the tests add, so that its load neither reveals it nor
// draws on the map; and helpers that add rooms, call the functions as scripts do and look at the
// map layers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/layer_background.h"
#include "tests/game/events/room_play_test.h"

// Where a map picture landed: its layer, the drawer's direction and frame it shows, and the
// frame pixel of its top-left corner.
struct MapPaste {
    int layer, direction, frame, x, y;
    bool operator==(const MapPaste&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MapPaste& paste);

class MapScript : public RoomPlayTest {
protected:
    static constexpr int origin_x = 81, origin_y = 21;  // the corner of cell (0, 0)

    MapScript();
    void SetUp() override;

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
};
