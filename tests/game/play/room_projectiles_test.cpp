// Every kind of shooter of the type tables, its room data made to fire without end: each kind of
// robot arms on the robot at the far right of the robots room, with no reload time and bullets
// that do not move where its data has them (a ghost cannon also inside a wall), a shape shifter
// that shoots every tick, and the knites, whose shots keep a rhythm of their own. In 1,800 ticks
// of play the room's projectiles level off, never past the bounds the game keeps on the
// projectiles alive in a room, a bound that is reached is named once, and the last 600 ticks cost
// the main thread's processor a small multiple of what the same room costs it with its own data,
// played in the same run. Without the bounds, shots that never move grow tick after tick, and the
// ticks with them.
//
// Each tick's time is measured as tick_figures.h says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>

#include "tests/game/play/play_session.h"
#include "tests/game/play/room_shooters.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/occurrences.h"
#include "tests/support/test_world.h"

namespace {

// Where the player resumes: on the floor at the room's left edge, out of reach of the shooters,
// which stand at the far right or shoot what does not kill.
constexpr int resume_column = 2, resume_row = 15;
constexpr int cascade_x = 3, glade_x = 5;
// Three stretches of 600 ticks: the shots fill the room in the first; the last is measured against
// 300 ticks of the room with its own data.
constexpr int stretch_ticks = 600, stretches = 3, own_room_ticks = 300;

// The game's bounds of projectiles alive in a room, and the lines that name them.
constexpr std::size_t most_projectiles = 1000, most_missiles = 500;
constexpr const char* projectiles_named =
    "A room holds at most 1000 projectiles: its robots and creatures fire no more until some are gone\n";
constexpr const char* missiles_named =
    "A room holds at most 500 heat seeker missiles: its heat seekers fire no more until some are gone\n";
// A room full to its bound costs the main thread 2 to 5 times what the room costs with its own
// data (6 to 10 ms a tick against 2 to 4 ms); the room's own cost varies that much with the
// machine's load. Ghost bullets that stay in a wall make a bubble each every tick, which lives 3 to
// 5 ticks: 1,000 of them keep some 3,000 bubbles in the room, at 12 to 15 times the room's own
// cost. Without the bounds the shots that never move make the last ticks 10 to 100 times dearer.
constexpr double shots_cost = 8, bubbling_shots_cost = 24;
// Effects and sounds come and go with the shots: the room's objects of every kind level off too,
// their most in the last 600 ticks within a tenth of their most before.
constexpr double objects_spread = 1.1;

struct ShooterCase {
    const char* name;
    int room_x;
    std::function<void(const WorldFolder&)> fire_without_end;
    const char* bound_named;  // the line of the bound that the shots reach, or null when they reach none
    std::size_t most_alive;   // the bound they reach
    double most_cost = shots_cost;  // the ticks' processor time at most, in the room's own ticks
};

void PrintTo(const ShooterCase& c, std::ostream* out)
{
    *out << c.name;
}

// The arms for the robots room's far-right robot.
std::function<void(const WorldFolder&)> arms(const char* kind, double a, double b, double c)
{
    return [=](const WorldFolder& world) { arm_robot(world, kind, a, b, c); };
}

const ShooterCase shooter_cases[] = {
    {"DoublePlasma", robots_room_x, arms("Double Plasma", 0, 0, 0), projectiles_named, most_projectiles},
    {"GhostCannon", robots_room_x, arms("Ghost Cannon", 0, 0, 0), projectiles_named, most_projectiles},
    // Its bullets stay inside the ledge's stone, each making a bubble every tick.
    {"GhostCannonInAWall", robots_room_x,
     [](const WorldFolder& world) {
         arms("Ghost Cannon", 0, 0, 0)(world);
         move_far_right_robot(world, 20, 5);
     },
     projectiles_named, most_projectiles, bubbling_shots_cost},
    // A burst of a billion shots with no delay: a beam every 8 ticks, each gone after 10.
    {"Laser", robots_room_x, arms("Laser", 1e9, 0, 0), nullptr, 0},
    // A beam every tick, each gone after 10.
    {"ChaosLaser", robots_room_x, arms("Chaos Laser", 6, 2, 0), nullptr, 0},
    // A spark every third tick, each gone after 4 to 10.
    {"Electric", robots_room_x, arms("Electric", 0, 0, 0), nullptr, 0},
    {"Pulse", robots_room_x, arms("Pulse", 0, 0, 0), projectiles_named, most_projectiles},
    // A hundred pairs a tick of missiles of no known kind, which stay where they are made.
    {"HeatSeeker", robots_room_x, arms("Heat Seeker", 100, 0, 9), missiles_named, most_missiles},
    {"ShapeShifter", cascade_x, make_shape_shifter_shoot_every_tick, projectiles_named, most_projectiles},
    // The knites fire a shot now and then, whatever the room's data; it crosses the room.
    {"Knites", glade_x, [](const WorldFolder&) {}, nullptr, 0},
};

void enter_room(PlaySession& play, int room_x)
{
    ASSERT_TRUE(play.tick_until([&] { return play.playing() && play.room() == std::to_string(room_x) + ",0"; }, 300))
        << "the game never played in the room";
}

// The main thread's processor time a tick in the room with its own data.
double own_room_tick_cpu(int room_x)
{
    WorldFolder world;
    resume_game_at(world, room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    enter_room(play, room_x);
    return play_and_measure(play, own_room_ticks).total_cpu / own_room_ticks;
}

class ShootingWithoutEnd : public testing::TestWithParam<ShooterCase> {};

TEST_P(ShootingWithoutEnd, FillsTheRoomNoFurtherThanItsBoundAndKeepsTheTicksNearTheRooms)
{
    const ShooterCase& shooter = GetParam();
    const double own_tick_cpu = own_room_tick_cpu(shooter.room_x);

    WorldFolder world;
    shooter.fire_without_end(world);
    resume_game_at(world, shooter.room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    ASSERT_NO_FATAL_FAILURE(enter_room(play, shooter.room_x));
    std::size_t most_in_stretch[stretches]{}, most_instances[stretches]{};
    int stretch = 0;
    play.after_each_tick([&] {
        if (!play.in_game_frame())
            return;
        most_in_stretch[stretch] = std::max(most_in_stretch[stretch], shots_alive(play.game_frame()));
        most_instances[stretch] = std::max(most_instances[stretch], play.game_frame().instances.size());
    });
    PlayFigures figures;
    int playing_ticks = 0;
    long long most_memory[stretches]{};
    for (stretch = 0; stretch < stretches; ++stretch) {
        figures = play_and_measure(play, stretch_ticks);
        playing_ticks += figures.playing_ticks;
        most_memory[stretch] = figures.most_memory >> 20;
    }
    const double tick_cpu = figures.total_cpu / stretch_ticks;
    const std::string& printed = play.run().output();

    std::cout << shooter.name << ": at most " << most_in_stretch[0] << " / " << most_in_stretch[1] << " / "
              << most_in_stretch[2] << " shots alive in ticks 1-600 / 601-1200 / 1201-1800; the last 600 ticks "
              << tick_cpu * 1000 << " ms of processor time a tick against " << own_tick_cpu * 1000
              << " ms in the room with its own data; longest tick " << figures.longest_cpu * 1000 << " ms; at most "
              << most_instances[0] << " / " << most_instances[1] << " / " << most_instances[2]
              << " objects in the room and " << most_memory[0] << " / " << most_memory[1] << " / " << most_memory[2]
              << " MB of memory" << std::endl;
    EXPECT_EQ(playing_ticks, stretches * stretch_ticks);
    const std::size_t most = *std::max_element(most_in_stretch, most_in_stretch + stretches);
    EXPECT_LE(most_in_stretch[2], std::max(most_in_stretch[0], most_in_stretch[1])) << "the shots level off";
    if (shooter.bound_named) {
        EXPECT_EQ(most, shooter.most_alive) << "the shots fill the room up to the bound, never past it";
        EXPECT_EQ(occurrences(printed, shooter.bound_named), 1) << printed;
    } else {
        EXPECT_LT(most, most_missiles) << "the shots go as fast as they come";
        EXPECT_EQ(occurrences(printed, "A room holds at most"), 0) << printed;
    }
    EXPECT_LE(double(most_instances[2]), objects_spread * double(std::max(most_instances[0], most_instances[1])))
        << "the room's objects level off";
    EXPECT_LT(tick_cpu, shooter.most_cost * own_tick_cpu);
}

INSTANTIATE_TEST_SUITE_P(Shooters, ShootingWithoutEnd, testing::ValuesIn(shooter_cases),
                         [](const testing::TestParamInfo<ShooterCase>& info) { return std::string(info.param.name); });

}  // namespace
