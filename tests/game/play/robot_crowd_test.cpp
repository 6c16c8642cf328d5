// A room of many robots at its projectile bound: the robots room given a crowd of robots in its
// top-right corner whose arms see the player always and fire without end, chaos lasers at the demo
// world's own values or pulse arms whose bullets stay where they are fired, on the engines. Laser
// beams and robot bullets cannot kill a robot, however many touch it. Their shots fill the room up
// to the bound, no robot dies, and a tick costs the main thread's processor a small multiple of
// what the same room costs with the same robots blind, so that they never fire, played in the
// same run: as small with four times the robots. When every engine is tested pixel by pixel
// against every shot, the multiple grows with the robots: 9 with 120 chaos lasers, 21 with 480.
// And 480 pulse arms without reload time, each making a glow every tick: the game's logic of a
// tick, without its drawing, takes the main thread's processor less than a 60th of a second.
//
// Each tick's time is measured as tick_figures.h says.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_shooters.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/test_world.h"

namespace {

// Where the player resumes: on the floor at the room's left edge, out of reach of every shot.
constexpr int resume_column = 2, resume_row = 15;
// Ticks in which the shots fill the room, and the ticks measured in each room.
constexpr int filling_ticks = 200, measured_ticks = 300;
// The game's bound of projectiles alive in a room.
constexpr std::size_t most_projectiles = 1000;
// A tick at the bound costs 1.5 to 2.5 times the blind room's (with 120 chaos lasers 11 to 13 ms
// against 5 to 6; with 480, 20 to 21 against 12 to 14; with 240 pulse arms 19 against 9): the shots
// are drawn, new beams measured against the walls, and each shot tested against the player once.
// Tested against every engine, the shots cost 9 times the blind room with 120 chaos lasers, 21
// with 480 and 9 with the pulse arms.
constexpr double most_cost = 5;

struct CrowdCase {
    const char* name;
    RobotCrowd crowd;
};

void PrintTo(const CrowdCase& c, std::ostream* out)
{
    *out << c.name;
}

const CrowdCase crowd_cases[] = {
    // A beam from each robot every tick, turning 6 degrees, each gone after 10 ticks.
    {"ChaosLasers", {120, "Chaos Laser", 6, 2, 0}},
    {"FourTimesTheChaosLasers", {480, "Chaos Laser", 6, 2, 0}},
    // Two fans of eight bullets from each robot every 11 ticks, which stay where they are fired, on
    // the robots.
    {"Pulses", {240, "Pulse", 10, 0, 0}},
};

// The number of robot engines in the room that are not being destroyed.
std::size_t engines_alive(Frame3& frame)
{
    return std::ranges::count_if(frame.qualifier_instances(qualifier_engines),
                                 [](FrameObject* engine) { return !engine->destroying; });
}

// The glows of the room that are not being destroyed.
std::size_t glows_alive(Frame3& frame)
{
    return std::ranges::count_if(type_instances<GlowSmokeEffect_55>(frame),
                                 [](FrameObject* glow) { return !glow->destroying; });
}

struct RoomFigures {
    double tick_cpu = 0, update_cpu = 0;  // seconds a tick: the whole tick, and its update alone
    std::size_t most_shots = 0, most_glows = 0, engines_at_start = 0, engines_at_end = 0;
    int playing_ticks = 0;
};

// Plays the robots room with the crowd: the ticks that fill it, then the measured ones.
RoomFigures play_crowd(const RobotCrowd& crowd)
{
    WorldFolder world;
    add_robots(world, crowd);
    resume_game_at(world, robots_room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    RoomFigures figures;
    const std::string room = std::to_string(robots_room_x) + ",0";
    EXPECT_TRUE(play.tick_until([&] { return play.playing() && play.room() == room; }, 300))
        << "the game never played in the room";
    if (!play.in_game_frame())
        return figures;
    figures.engines_at_start = engines_alive(play.game_frame());
    play.after_each_tick([&] {
        if (play.in_game_frame()) {
            figures.most_shots = std::max(figures.most_shots, shots_alive(play.game_frame()));
            figures.most_glows = std::max(figures.most_glows, glows_alive(play.game_frame()));
        }
    });
    play.ticks(filling_ticks);
    const PlayFigures measured = play_and_measure(play, measured_ticks);
    figures.tick_cpu = measured.total_cpu / measured_ticks;
    figures.update_cpu = measured.total_update_cpu / measured_ticks;
    figures.playing_ticks = measured.playing_ticks;
    figures.engines_at_end = play.in_game_frame() ? engines_alive(play.game_frame()) : 0;
    return figures;
}

class CrowdAtTheBound : public testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdAtTheBound, CostsASmallMultipleOfTheSameRoomWithoutItsShots)
{
    const CrowdCase& c = GetParam();
    RobotCrowd blind = c.crowd;
    blind.seeing = false;
    const RoomFigures without_shots = play_crowd(blind);
    const RoomFigures with_shots = play_crowd(c.crowd);

    std::cout << c.name << ": " << c.crowd.count << " robots, at most " << with_shots.most_shots
              << " shots alive; " << with_shots.tick_cpu * 1000 << " ms of processor time a tick against "
              << without_shots.tick_cpu * 1000 << " ms without the shots" << std::endl;
    EXPECT_EQ(without_shots.most_shots, 0u);
    EXPECT_EQ(with_shots.most_shots, most_projectiles) << "the shots fill the room up to the bound";
    EXPECT_EQ(with_shots.playing_ticks, measured_ticks);
    EXPECT_GE(with_shots.engines_at_start, std::size_t(c.crowd.count));
    EXPECT_EQ(with_shots.engines_at_end, with_shots.engines_at_start) << "no robot dies of the shots";
    EXPECT_LT(with_shots.tick_cpu, most_cost * without_shots.tick_cpu);
}

// 480 pulse arms without reload time: each makes a glow every tick (9,600 glows alive, each
// fading for 20 ticks) besides its fans of bullets up to the bound. Every new glow is put in its
// place in the drawing order at the end of its tick: placed one by one, each scanning the layer
// that holds all the others ten times, the tick's logic took 19 to 25 ms; placed all at once, 8
// to 11 (2 with the robots blind), on 8 cores at loads from 3 to 110.
TEST(PulseArmsWithoutReload, PlayTheirLogicWithinASixtiethOfASecondATick)
{
    const RobotCrowd crowd{480, "Pulse", 0, 0, 0};
    RobotCrowd blind = crowd;
    blind.seeing = false;
    const RoomFigures without_shots = play_crowd(blind);
    const RoomFigures with_shots = play_crowd(crowd);

    std::cout << crowd.count << " pulse arms: at most " << with_shots.most_glows << " glows and " << with_shots.most_shots
              << " shots alive; " << with_shots.update_cpu * 1000 << " ms of processor time a tick in the logic against "
              << without_shots.update_cpu * 1000 << " ms blind (whole ticks: " << with_shots.tick_cpu * 1000
              << " and " << without_shots.tick_cpu * 1000 << " ms)" << std::endl;
    EXPECT_LT(without_shots.most_glows, std::size_t(crowd.count)) << "blind arms make no glows, the room a few";
    EXPECT_GE(with_shots.most_glows, 20u * crowd.count) << "a glow from every arms every tick, each alive 20 ticks";
    EXPECT_EQ(with_shots.most_shots, most_projectiles);
    EXPECT_EQ(with_shots.playing_ticks, measured_ticks);
    EXPECT_LT(with_shots.update_cpu, 1.0 / 60);
}

INSTANTIATE_TEST_SUITE_P(Robots, CrowdAtTheBound, testing::ValuesIn(crowd_cases),
                         [](const testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

}  // namespace
