// A room of many robots at its projectile bound: the robots room given a crowd of robots in its
// top-right corner whose arms see the player always and fire without end, chaos lasers at the demo
// world's own values or pulse arms whose bullets stay where they are fired, on the engines. Laser
// beams and robot bullets cannot kill a robot, however many touch it. Their shots fill the room up
// to the bound, no robot dies, and a tick costs the main thread's processor a small multiple of
// what the same room costs with the same robots blind, so that they never fire, played in the
// same run: as small with four times the robots. When every engine is tested pixel by pixel
// against every shot, the multiple grows with the robots: 9 with 120 chaos lasers, 21 with 480.
//
// Each tick's time is measured as tick_figures.h says.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "tests/game/play/crowd_play.h"

namespace {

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
    EXPECT_EQ(with_shots.playing_ticks, crowd_measured_ticks);
    EXPECT_GE(with_shots.engines_at_start, std::size_t(c.crowd.count));
    EXPECT_EQ(with_shots.engines_at_end, with_shots.engines_at_start) << "no robot dies of the shots";
    EXPECT_LT(with_shots.tick_cpu, most_cost * without_shots.tick_cpu);
}

INSTANTIATE_TEST_SUITE_P(Robots, CrowdAtTheBound, testing::ValuesIn(crowd_cases),
                         [](const testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

}  // namespace
