#include <gtest/gtest.h>

#include <iostream>

#include "tests/game/play/play_session.h"

namespace {

TEST(PlayJourney, Explore)
{
    WorldFolder world;
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 200));
    const int right = play.control_key("Right");
    play.hold(right);
    play.tick_until([&] { return play.room() == "1,0" && play.playing(); }, 1200);
    play.ticks(120);
    for (const std::string& line : play.trace())
        std::cerr << line << "\n";
}

}  // namespace
