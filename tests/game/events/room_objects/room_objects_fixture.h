// A room in play for the room objects: the character (or, where a fixture says so, the ball) in
// the air, put where a case needs it; scripts that record the hooks they hear, and helpers to run
// a room object's group as the event list runs it.
#pragma once

#include <string>
#include <vector>

#include "engine/data/python_bridge.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

class RoomObjectsTest : public RoomPlayTest {
protected:
    RoomObjectsTest()
    {
        room = TestRoom{};
        start.x = 400, start.y = 300;
        listened_sounds = {"Orb Pickup", "Water Splash Big", "Save", "Bouncy Ring", "Door"};
    }
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(' '.join([name] + [str(a) for a in arguments]))\n"));
    }
    // One tick of a room object's group on its own: its switch-on event (on while its type has an
    // instance), then the group inside the list.
    void run(Frame3Group group, void (Frame3::*events)())
    {
        frame().switch_on_object_group(group);
        frame().run_group(group, events);
    }
    // The player's body put where a case needs it, at rest.
    template <typename Body = Quobb_52>
    Body* put_player(int x, int y)
    {
        auto* body = static_cast<Body*>(player());
        body->set_position(x, y);
        for (int index : {Body::speed_x, Body::speed_y})
            set_value(body, index, 0);
        return body;
    }
    // The events of a tick in which the transform input turns the character into the ball: both
    // bodies exist until the end of the tick, which does not come.
    void transform_tick()
    {
        set_value(first_instance<InputVariables_50>(frame()), InputVariables_50::transform_pressed, 1);
        frame().handle_events();
    }
    std::string heard() { return result_text("'; '.join(heard)"); }
    FrameObject* record() { return &first(CommonPlayerVariablesResettedOnDeath_69::type_id); }
    void press_select(bool pressed)
    {
        set_value(&first(InputVariables_50::type_id), InputVariables_50::select_pressed, pressed ? 1 : 0);
    }
    std::vector<std::string> sounds() { return sounds_asked_for(); }
};

// The same room with the ball as the player.
class BallRoomObjectsTest : public RoomObjectsTest {
protected:
    BallRoomObjectsTest() { start.body = "Ball"; }
};
