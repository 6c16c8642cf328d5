// The meadow as a walker crosses it: the bouncy ring and the orb above the path are there for a
// jump to reach, so a player who only holds Right walks on its floor into the next room.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"

namespace {

TEST(MeadowWalk, APlayerWhoOnlyWalksRightStaysOnTheFloorAndIsNeverBounced)
{
    WorldFolder world;
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300));
    ASSERT_EQ(play.room(), "0,0");
    const int floor_y = play.player()->y;
    int highest = floor_y, bounces = 0;
    play.after_each_tick([&] {
        if (play.room() != "0,0" || !play.group_on(group_in_room_play) || !play.player())
            return;
        highest = std::min(highest, play.player()->y);
        for (FrameObject* ring : type_instances<BouncyRing_118>(play.game_frame()))
            bounces += value_of(ring, BouncyRing_118::cooldown) > 0;
    });
    play.hold(play.control_key("Right"));
    EXPECT_TRUE(play.tick_until([&] { return play.room() == "1,0"; }, 900)) << "the walk never left the meadow";
    EXPECT_EQ(highest, floor_y) << "the walker left the floor";
    EXPECT_EQ(bounces, 0);
}

}  // namespace
