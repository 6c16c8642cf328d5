// The game frame with only running play and in-room play on, for the creatures of the rooms:
// creatures placed on layer 2 where the room loading would leave them, a player body to measure
// against, obstacles pasted into layer 2's obstacle mask, and whole ticks of the main loop.
#pragma once

#include <algorithm>

#include "engine/core/layer.h"
#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/test_picture.h"

class CreatureGroupTest : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        frame().group_flags.fill(0);
        frame().sound_events_on = false;
        frame().group_flags[group_running_game] = 1;
        frame().group_flags[group_in_room_play] = 1;
        frame().layers[2]->create_background();
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            game->pass();
    }
    // A solid rectangle of layer 2's obstacle mask, in frame pixels.
    void obstacle(int x, int y, int w, int h)
    {
        for (int left = 0; left < w; left += solid_.image.width)
            for (int top = 0; top < h; top += solid_.image.height)
                frame().layers[2]->background->paste(&solid_.image, x + left, y + top, 0, 0,
                                                     std::min(solid_.image.width, w - left),
                                                     std::min(solid_.image.height, h - top), 1, true);
    }
    // The box of the creature's picture in the direction, where it stands now.
    CollisionBox box_in_direction(Active* creature, int direction)
    {
        const int shown = creature->get_direction();
        creature->set_direction(direction);
        const CollisionBox box = creature->get_box();
        creature->set_direction(shown);
        return box;
    }
    Active* active(FrameObject* object) { return static_cast<Active*>(object); }

private:
    TestPicture solid_{64, 64};
};
