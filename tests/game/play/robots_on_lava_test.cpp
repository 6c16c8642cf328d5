// Robots that cannot die, each on lava: the robots room given a robot without arms (an arms kind
// the game does not know makes none) in every cell of fourteen rows of 31 cells, 434 of them, each
// on a lava sprite. Lava kills robots, but only a robot with sensors and arms dies, so every tick
// the robots' death check finds every engine on its lava again and kills none. A tick costs the
// main thread's processor about what the same robots cost beside the same lava, in the fourteen
// rows below theirs: the check costs what touches, not the robots times the lava times the robots.
// On a machine loaded far beyond its cores a tick on lava cost 0.9 to 1.3 times one beside it (15
// ms against 11 to 17). When each engine was tested against every lava and each pair found touching
// against every engine again it cost 5.6 times (133 ms against 24), and still 11 times with only
// the lava near an engine tested against it (124 ms against 11).
//
// The robots and the lava stand below the room's floor, out of sight, so that the two rooms draw
// the same: the main thread draws, and 434 more sprites drawn would weigh on one side alone.
//
// Each tick's time is measured as tick_figures.h says.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <tuple>
#include <utility>

#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_shooters.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/test_world.h"

namespace {

// Where the player resumes: on the floor at the room's left edge.
constexpr int resume_column = 2, resume_row = 15;
// The robots' rows, below the floor, and those of the lava that touches none of them, below theirs.
constexpr int robot_rows = 14, robots_row = 18, lava_beside_row = robots_row + robot_rows;
constexpr int settling_ticks = 60, measured_ticks = 200;
constexpr double most_cost = 1.5;

struct LavaFigures {
    double tick_cpu = 0;  // seconds
    std::size_t robots_alive = 0, robots_on_lava = 0, robots_at_end = 0;
    int playing_ticks = 0;
};

// The robots added to the room that are not being destroyed, and those of them on a lava.
std::pair<std::size_t, std::size_t> robots_and_those_on_lava(Frame3& frame)
{
    std::size_t alive = 0, on_lava = 0;
    const SelectionList& lava = type_instances<Lava_64>(frame);
    for (FrameObject* engine : frame.qualifier_instances(qualifier_engines)) {
        if (engine->destroying || value_of(engine, RobotPart::robot_id) < first_still_robot_id)
            continue;
        ++alive;
        on_lava += std::ranges::any_of(lava, [engine](FrameObject* one) { return engine->overlaps(one); }) ? 1 : 0;
    }
    return {alive, on_lava};
}

LavaFigures play_with_lava_from_row(int lava_row)
{
    WorldFolder world;
    add_robots_in_cells(world, cells_of_rows(robots_row, robot_rows), "None");
    add_lava(world, cells_of_rows(lava_row, robot_rows));
    resume_game_at(world, robots_room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    LavaFigures figures;
    const std::string room = std::to_string(robots_room_x) + ",0";
    EXPECT_TRUE(play.tick_until([&] { return play.playing() && play.room() == room; }, 300))
        << "the game never played in the room";
    play.ticks(settling_ticks);
    if (!play.in_game_frame())
        return figures;
    std::tie(figures.robots_alive, figures.robots_on_lava) = robots_and_those_on_lava(play.game_frame());
    const PlayFigures measured = play_and_measure(play, measured_ticks);
    figures.tick_cpu = measured.total_cpu / measured_ticks;
    figures.playing_ticks = measured.playing_ticks;
    figures.robots_at_end = play.in_game_frame() ? robots_and_those_on_lava(play.game_frame()).first : 0;
    return figures;
}

TEST(RobotsThatCannotDie, OnLavaCostATickAboutWhatTheyCostBesideIt)
{
    const LavaFigures beside = play_with_lava_from_row(lava_beside_row);
    const LavaFigures on = play_with_lava_from_row(robots_row);

    const std::size_t robots = cells_of_rows(robots_row, robot_rows).size();
    std::cout << robots << " robots without arms: " << on.tick_cpu * 1000
              << " ms of processor time a tick on lava against " << beside.tick_cpu * 1000 << " ms beside it" << std::endl;
    EXPECT_EQ(beside.robots_alive, robots);
    EXPECT_EQ(beside.robots_on_lava, 0u);
    EXPECT_EQ(on.robots_alive, robots);
    EXPECT_EQ(on.robots_on_lava, robots) << "each robot stands on its lava";
    EXPECT_EQ(on.robots_at_end, robots) << "a robot without arms never dies";
    EXPECT_EQ(on.playing_ticks, measured_ticks);
    EXPECT_EQ(beside.playing_ticks, measured_ticks);
    EXPECT_LT(on.tick_cpu, most_cost * beside.tick_cpu);
}

}  // namespace
