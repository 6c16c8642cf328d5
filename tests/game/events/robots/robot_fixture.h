// A fixture for the robot events: rooms of the test's own whose robot data the room loads build
// into robots, the character that the game start placed in them, walls pasted into the room's
// obstacle mask, and the robot events of a tick run alone. The test begins in play in a room
// without robots, where it puts the parts it needs; a fixture that builds robots from room data
// starts each test's game in the test itself.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_picture.h"

class RobotTest : public RoomPlayTest {
protected:
    // An empty room, the character in the air at (465, 300), facing right.
    RobotTest();
    void SetUp() override;

    // Starts a new game in rooms side by side, left to right, each with its robot data (one
    // group per robot); the first room's load runs through its contents, which build the robots.
    void build_robots(const std::vector<std::string>& robot_data_of_rooms);
    void build_robots(const std::string& robot_data) { build_robots(std::vector<std::string>{robot_data}); }
    // The load of the room goes on into play; the character walks into the next room on the
    // right, whose load runs through its contents.
    void next_room();
    // Starts a new game in a room without robots; the test begins in play.
    void play_room();
    // The room load goes on until running play has begun (its last pass runs the first tick).
    void finish_load();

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
    // The robot parts of the room: its sensors, engines and arms.
    std::vector<FrameObject*> robot_parts();
    // The robots' sounds asked for since the last call (or since the test's game started).
    std::vector<std::string> sounds();

    Quobb_52* player = nullptr;  // the character that the game start placed

private:
    void write_world() override;

    std::vector<std::string> robot_data_{""};
    std::vector<std::unique_ptr<TestPicture>> walls_;
};
