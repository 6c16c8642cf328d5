/*
 * Builds rooms from robot data, loads them to a chosen stage and reads back the parts and sounds
 * that result. The robot data is stored first, then written into the world as rooms, and loading
 * stops once the room's contents exist. A test can inspect the parts there, or finish the load to
 * reach play. Sounds asked for up to that stop are dropped, so a test reads only later ones.
 */
#include "tests/game/events/robots/robot_fixture.h"

#include "engine/core/layer.h"

RobotTest::RobotTest()
{
    room = TestRoom{};
    start.x = 465, start.y = 300;
    listened_sounds = {"Main Sensor On",    "Main Sensor Off",   "Sub Sensor On",      "Sub Sensor Off",
                       "Hopper",            "Plasma Shoot",      "Pulse Shoot",        "Heat Seeker Shoot",
                       "Ghost Shoot",       "Laser Arms Shoot",  "Chaos Laser Arms Shoot",
                       "Plasma Impact",     "Heat Seeker Impact", "Heat Seeker Timeout"};
}

void RobotTest::SetUp()
{
    RoomPlayTest::SetUp();
    // With start_in_set_up false, player stays unset here until the test calls build_robots.
    if (HasFatalFailure() || !start_in_set_up)
        return;
    player = first_instance<Quobb_52>(frame());
    sounds();
}

void RobotTest::write_world()
{
    for (std::size_t i = 0; i < robot_data_.size(); ++i) {
        TestRoom beside = room;
        beside.robots = robot_data_[i];
        // Entry i lies i rooms to the right of the start: three entries from room_x 4 fill 4, 5
        // and 6, which lets next_room leave by the right.
        add_room(world, start.room_x + static_cast<int>(i), start.room_y, beside);
    }
    start_new_game_at(world, start);
}

void RobotTest::build_robots(const std::vector<std::string>& robot_data_of_rooms)
{
    robot_data_ = robot_data_of_rooms;
    start_game();
    // A fatal assertion returns only from the function it stands in, so a failure inside
    // start_game has to be checked for here.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(load_through(group_room_contents)) << "the test's room did not load";
    player = first_instance<Quobb_52>(frame());
    ASSERT_NE(player, nullptr);
    sounds();
}

void RobotTest::play_room()
{
    ASSERT_NO_FATAL_FAILURE(build_robots(""));
    ASSERT_NO_FATAL_FAILURE(finish_load());
}

void RobotTest::finish_load()
{
    ASSERT_TRUE(play()) << "the test's room did not load";
}

void RobotTest::next_room()
{
    ASSERT_NO_FATAL_FAILURE(finish_load());
    ASSERT_TRUE(leave_by_the_right());
    ASSERT_TRUE(load_through(group_room_contents));
}

FrameObject* RobotTest::set_values(FrameObject* object, std::initializer_list<std::pair<int, double>> values)
{
    for (auto [index, value] : values)
        set_value(object, index, value);
    return object;
}

void RobotTest::wall(int x, int y, int w, int h)
{
    Layer& room_layer = *frame().layers[2];
    room_layer.create_background();
    walls_.push_back(std::make_unique<TestPicture>(w, h));
    room_layer.background->paste(&walls_.back()->image, x, y, 0, 0, w, h, 1, true);
    room_layer.background->rebuild();
}

std::vector<FrameObject*> RobotTest::robot_parts()
{
    std::vector<FrameObject*> parts;
    for (const int* family : {qualifier_sensors, qualifier_engines, qualifier_arms})
        for (FrameObject* part : frame().qualifier_instances(family))
            if (!part->destroying)
                parts.push_back(part);
    return parts;
}

std::vector<std::string> RobotTest::sounds()
{
    // Taken before forgetting, so each call returns just the sounds since the previous one.
    std::vector<std::string> asked = sounds_asked_for();
    forget_sounds();
    return asked;
}
