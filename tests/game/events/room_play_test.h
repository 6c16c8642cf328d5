// The game in play in a room of the test's own: the room is written into the world's archive and
// a new game starts in it, at the place the test gives; the game start and the room's load run as
// the game runs them, and the test begins once running play has started (the load's last pass
// already ran a tick of it). The player is the one that the room load placed (none when the start
// names neither body).
#pragma once

#include <set>
#include <string>

#include "game/events/event_list/event_objects.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/test_world.h"

class RoomPlayTest : public GameFrameTest {
protected:
    // The test's room lies away from the world's own rooms.
    static constexpr int test_room_x = 9, test_room_y = 9;

    void SetUp() override
    {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || !start_in_set_up)
            return;
        ASSERT_TRUE(play()) << "the test's room did not load";
        if (start.body == "Quobb" || start.body == "Ball") {
            ASSERT_NE(player(), nullptr);
        }
    }
    void write_world() override
    {
        add_room(world, start.room_x, start.room_y, room);
        start_new_game_at(world, start);
    }

    // The first body of the player (the character or the ball), as the game finds it.
    FrameObject* player() { return frame().first_qualifier_instance(qualifier_player); }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            game->pass();
    }
    // The key that the settings bind to the control ("Right", "Select").
    int bound_key(const std::string& control)
    {
        return static_cast<int>(ini(SettingsIni_192::type_id).read_number("Controls", control, -1));
    }
    // The control's key is held from now on, or no longer: the controls read it every tick, as
    // they read the window's keys.
    void hold(const std::string& control)
    {
        frame().key_held = [this](int key) { return held_keys_.count(key) > 0; };
        held_keys_.insert(bound_key(control));
    }
    void release(const std::string& control) { held_keys_.erase(bound_key(control)); }

    // The room and the start, set before SetUp: by default an empty room with a floor, and the
    // character standing on it near the middle, facing right. The room is written where the
    // start is.
    TestRoom room = TestRoom::with_floor();
    StartPlace start{test_room_x, test_room_y, 400, floor_standing_y};

private:
    std::set<int> held_keys_;
};
