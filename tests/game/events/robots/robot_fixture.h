// A fixture for the robot events: the game frame in in-room play with a player character, robots
// built from room robot data as a room load builds them, walls pasted into the room's obstacle
// mask, and the robot events of a tick.
#pragma once

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/test_picture.h"

class RobotTest : public GameFrameTest {
protected:
    void SetUp() override;

    // Builds the robots of the room data text (one group per robot) as a room load does.
    void assemble(const std::string& robot_data);
    // Sets alterable values of the object: (index, value) pairs.
    static FrameObject* set_values(FrameObject* object, std::initializer_list<std::pair<int, double>> values);
    // A wall of the room: a solid rectangle in layer 2's obstacle mask.
    void wall(int x, int y, int w, int h);
    // The robot events of one tick of in-room play, alone: what they destroy stays listed.
    void robot_events() { frame().in_room_play_robot_events(); }
    // Sets the tick count of in-room play.
    void set_room_tick(double tick) { game->values().set(GlobalValue::ticks_in_room, tick); }

    // The type's instances that are not queued for destruction.
    template <typename Type>
    std::vector<Type*> all()
    {
        std::vector<Type*> list;
        for (FrameObject* object : type_instances<Type>(frame()))
            if (!object->destroying)
                list.push_back(static_cast<Type*>(object));
        return list;
    }
    // The sounds that the emitters created since the last call ask for (the sound events may
    // remove emitters in the pass that makes them, hence the events are run alone).
    std::vector<std::string> sounds();

    Quobb_52* player = nullptr;

private:
    std::vector<std::unique_ptr<TestPicture>> walls_;
    std::set<FrameObject*> sounds_seen_;
};
