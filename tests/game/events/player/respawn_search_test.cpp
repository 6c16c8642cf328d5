// The respawn search: a stuck player character or ball goes to the first free point on rings of
// 2, 4, ... pixels around the search centre, eight directions per ring from the right.
#include <gtest/gtest.h>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_picture.h"

namespace {

constexpr int centre_x = 400, centre_y = 300;

// A room in play with the character in the air at the search centre. The searches run on their
// own, as the movement events start them within a tick: the player's group, the character's
// movement and the ball's group are on around them.
class RespawnSearch : public RoomPlayTest {
protected:
    RespawnSearch()
    {
        room = TestRoom{};
        start.x = centre_x, start.y = centre_y;
    }
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        for (Frame3Group around : {group_player, group_player_movement, group_ball})
            frame().activate_group(around);
        FrameObject& centre = first(CommonPlayerVariablesResettedOnDeath_69::type_id);
        set_value(&centre, CommonPlayerVariablesResettedOnDeath_69::respawn_centre_x, centre_x);
        set_value(&centre, CommonPlayerVariablesResettedOnDeath_69::respawn_centre_y, centre_y);
    }

    // A searched object colliding by its whole box, so that the test knows its shape: the game's
    // character on layer 2, or another body of the type at the centre (the ball on layer 3), each
    // layer with its own obstacles.
    static FrameObject* by_box(FrameObject* body)
    {
        auto* active = static_cast<Active*>(body);
        active->box_only = true;
        active->init_collision();
        return body;
    }
    template <typename Body>
    FrameObject* body(int layer)
    {
        return by_box(place<Body>(centre_x, centre_y, layer));
    }
    FrameObject* character() { return by_box(player()); }
    FrameObject* ball() { return body<Ball_53>(3); }
    // Obstacles on the searched objects' layer: a rectangle from (left, top) to (right, bottom),
    // edges included, in the object's box coordinates.
    void obstacle(FrameObject* object, int left, int top, int right, int bottom)
    {
        Layer& layer = *frame().layers[object->layer_index];
        layer.create_background();
        const int width = right - left + 1, height = bottom - top + 1;
        pictures_.push_back(std::make_unique<TestPicture>(width, height));
        layer.background->paste(&pictures_.back()->image, left, top, 0, 0, width, height, LayerBackground::mask_type,
                                false);
    }
    void search()
    {
        frame().run_fast_loop(FastLoop::spiral_distance, 128, [this] { frame().loop_spiral_distance(); });
    }

    std::vector<std::unique_ptr<TestPicture>> pictures_;
};

// Every player character moves with the search; one free one is enough to end it.
TEST_F(RespawnSearch, AWallOnTheLeftMovesThePlayerTwoPixelsRight)
{
    FrameObject* player = character();
    const CollisionBox box = player->get_box();
    obstacle(player, box.x1 - 40, box.y1 - 40, box.x1 + 1, box.y2 + 40);  // its first two columns
    ASSERT_TRUE(player->overlaps_background());
    FrameObject* buried = body<Quobb_52>(3);
    obstacle(buried, -32, -32, 961, 555);
    frame().group_flags[group_player_respawn_search] = 1;
    search();
    EXPECT_EQ(player->x, centre_x + 2);
    EXPECT_EQ(player->y, centre_y);
    EXPECT_EQ(buried->x, centre_x + 2);
    EXPECT_EQ(frame().group_flags[group_player_respawn_search], 0);
    EXPECT_EQ(frame().loop_running["Spiral Angle"], 0);
    EXPECT_EQ(frame().loop_running["Spiral Distance"], 0);
    EXPECT_EQ(frame().loop_index["Spiral Distance"], 0);
}

TEST_F(RespawnSearch, WithOnlyUpFreeTheRightCandidatesAreTriedFirst)
{
    FrameObject* player = character();
    const CollisionBox box = player->get_box();
    obstacle(player, box.x1 - 40, box.y2 - 1, box.x2 + 40, box.y2 + 40);  // the floor holds its lowest row
    obstacle(player, box.x2 + 1, box.y1 - 40, box.x2 + 40, box.y2);       // a wall just right of it
    frame().group_flags[group_player_respawn_search] = 1;
    search();
    EXPECT_EQ(player->x, centre_x);
    EXPECT_EQ(player->y, centre_y - 2);
    EXPECT_EQ(frame().loop_index["Spiral Angle"], 2);  // right, up-right, then up
}

TEST_F(RespawnSearch, WithNoFreeSpotTheSearchEndsOnTheLastCandidateClampedToTheFrameAndStaysOn)
{
    FrameObject* ball = this->ball();
    obstacle(ball, -32, -32, 961, 555);
    frame().group_flags[group_ball_respawn_search] = 1;
    search();
    EXPECT_EQ(ball->x, std::min(centre_x + 256, 930));
    EXPECT_EQ(ball->y, std::min(centre_y + 256, 524));
    EXPECT_EQ(frame().group_flags[group_ball_respawn_search], 1);
}

TEST_F(RespawnSearch, BothSearchesShareTheCentreAndASuccessEndsOnlyItsOwn)
{
    FrameObject* player = character();
    FrameObject* ball = this->ball();
    const CollisionBox box = player->get_box();
    obstacle(player, box.x1 - 40, box.y1 - 40, box.x1 + 1, box.y2 + 40);
    obstacle(ball, -32, -32, 961, 555);
    frame().group_flags[group_player_respawn_search] = 1;
    frame().group_flags[group_ball_respawn_search] = 1;
    search();
    EXPECT_EQ(player->x, centre_x + 2);
    EXPECT_EQ(ball->x, centre_x + 2);  // moved to the same candidate before the loops stopped
    EXPECT_EQ(frame().group_flags[group_player_respawn_search], 0);
    EXPECT_EQ(frame().group_flags[group_ball_respawn_search], 1);
}

TEST_F(RespawnSearch, NothingMovesWhileTheSearchIsOff)
{
    FrameObject* player = character();
    search();
    EXPECT_EQ(player->x, centre_x);
    EXPECT_EQ(player->y, centre_y);
}

}  // namespace
