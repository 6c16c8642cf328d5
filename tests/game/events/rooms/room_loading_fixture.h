// Rooms of a test's own making, written into the world's archive before a new game starts in them,
// and loaded by the game's own passes step by step; the stored pastes and layer orders that a load
// leaves.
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
#include "tests/support/test_world.h"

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

class RoomLoadingTest : public GameFrameTest {
protected:
    RoomLoadingTest() { start_in_set_up = false; }

    // Writes the room into the world's archive and starts a new game in it: the game runs until
    // its game frame's first pass, the first step of the room's load.
    void start_in(int x, int y, const TestRoom& room)
    {
        add_room(world, x, y, room);
        edit_ini_file(world, default_save_path(world), [x, y](INI& save) {
            save.write_number("General", "X Room", x);
            save.write_number("General", "Y Room", y);
        });
        start_game();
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
