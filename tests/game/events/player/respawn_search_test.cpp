// The respawn search: a player character or ball stuck in the level at the start of its move goes
// to the first free point on rings of 2, 4, ... pixels around where it got stuck, eight directions
// per ring from the right, in the same tick.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/player/player_fixture.h"

namespace {

constexpr int centre_x = 400, centre_y = 300;

// A room in play with the player's body at rest in the air at (400, 300), where the game started
// it, colliding by the whole box of its picture so that the test knows its shape; obstacles are
// laid around it before the tick in which it finds itself stuck.
class RespawnSearch : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        if (HasFatalFailure())
            return;
        body = player();
        auto* active = static_cast<Active*>(body);
        active->box_only = true;
        active->init_collision();
        if (character) {
            at_rest();
        } else {
            set_value(body, Ball_53::speed_x, 0);
            set_value(body, Ball_53::speed_y, 0);
        }
        ASSERT_EQ(body->x, centre_x);
        ASSERT_EQ(body->y, centre_y);
    }
    // A solid rectangle from (left, top) to (right, bottom), edges included.
    void wall(int left, int top, int right, int bottom) { obstacle(left, top, right - left + 1, bottom - top + 1); }
    double centre(int index) { return value_of(player_variables(), index); }

    FrameObject* body = nullptr;
};

class BallRespawnSearch : public RespawnSearch {
protected:
    BallRespawnSearch() { start.body = "Ball"; }
};

TEST_F(RespawnSearch, AWallOnTheLeftMovesThePlayerTwoPixelsRight)
{
    const CollisionBox box = level_box();
    wall(box.x1 - 40, box.y1 - 40, box.x1 + 1, box.y2 + 40);  // its first two columns
    tick();
    EXPECT_EQ(centre(CommonPlayerVariablesResettedOnDeath_69::respawn_centre_x), centre_x);
    EXPECT_EQ(centre(CommonPlayerVariablesResettedOnDeath_69::respawn_centre_y), centre_y);
    EXPECT_EQ(body->x, centre_x + 2);
    EXPECT_EQ(body->y, centre_y);
    EXPECT_EQ(frame().group_flags[group_player_respawn_search], 0);
    EXPECT_EQ(frame().loop_running["Spiral Angle"], 0);
    EXPECT_EQ(frame().loop_running["Spiral Distance"], 0);
    EXPECT_EQ(frame().loop_index["Spiral Distance"], 0);
}

TEST_F(RespawnSearch, WithOnlyUpFreeTheRightCandidatesAreTriedFirst)
{
    const CollisionBox box = level_box();
    wall(box.x1 - 40, box.y2 - 1, box.x2 + 40, box.y2 + 40);  // the floor holds its lowest row
    wall(box.x2 + 1, box.y1 - 40, box.x2 + 40, box.y2);       // a wall just right of it
    tick();
    EXPECT_EQ(body->x, centre_x);
    EXPECT_EQ(body->y, centre_y - 2);
    EXPECT_EQ(frame().loop_index["Spiral Angle"], 2);  // right, up-right, then up
}

TEST_F(BallRespawnSearch, WithNoFreeSpotTheSearchEndsOnTheLastCandidateClampedToTheFrameAndStaysOn)
{
    wall(-32, -32, 961, 555);
    tick();
    EXPECT_EQ(body->x, std::min(centre_x + 256, 930));
    EXPECT_EQ(body->y, std::min(centre_y + 256, 524));
    EXPECT_EQ(frame().group_flags[group_ball_respawn_search], 1);
}

TEST_F(RespawnSearch, NothingMovesWhileTheBodyIsFree)
{
    tick();
    EXPECT_EQ(body->x, centre_x);
    EXPECT_EQ(body->y, centre_y);
    EXPECT_EQ(frame().group_flags[group_player_respawn_search], 0);
}

}  // namespace
