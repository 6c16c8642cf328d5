// 480 pulse arms without reload time, each making a glow every tick: the game's logic of a tick,
// without its drawing, takes the main thread's processor less than a 60th of a second. Each tick's
// time is measured as tick_figures.h says.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/game/play/crowd_play.h"

namespace {

// 9,600 glows alive, each fading for 20 ticks, besides the arms' fans of bullets up to the bound.
// Every new glow is put in its place in the drawing order at the end of its tick: placed one by
// one, each scanning the layer that holds all the others ten times, the tick's logic took 19 to 25
// ms; placed all at once, 8 to 11 (2 with the robots blind), on 8 cores at loads from 3 to 110.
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
    EXPECT_EQ(with_shots.playing_ticks, crowd_measured_ticks);
    EXPECT_LT(with_shots.update_cpu, 1.0 / 60);
}

}  // namespace
