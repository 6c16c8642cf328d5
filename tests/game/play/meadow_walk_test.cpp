// The meadow as a new game finds it. The bouncy ring and the orb above the path are there for a
// jump to reach, so a player who only holds Right walks on its floor into the next room; one who
// jumps under the orb takes its power, which the power key spends on a jump far higher than a
// plain one, and the transform key turns Quobb into the ball and back; the ball takes the orb too.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_grid.h"

namespace {

// The meadow's orb floats over the path in column 20 and gives the orb jump.
constexpr int orb_column = 20, orb_jump = 0;
// A plain jump rises about 50 pixels.
constexpr int plain_jump_height = 50;

class Meadow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(play_.tick_until([&] { return play_.playing(); }, 300));
        ASSERT_EQ(play_.room(), "0,0");
        floor_y_ = play_.player()->y;
    }
    FrameObject* record() const
    {
        return first_instance<CommonPlayerVariablesResettedOnDeath_69>(play_.game_frame());
    }
    // The highest the player rises in the ticks.
    int highest_in(int ticks)
    {
        int highest = play_.player()->y;
        for (int tick = 0; tick < ticks; ++tick) {
            play_.tick();
            highest = std::min(highest, play_.player()->y);
        }
        return highest;
    }

    WorldFolder world_;
    PlaySession play_{world_.root()};
    int floor_y_ = 0;
};

TEST_F(Meadow, APlayerWhoOnlyWalksRightStaysOnTheFloorAndIsNeverBounced)
{
    int highest = floor_y_, bounces = 0;
    play_.after_each_tick([&] {
        if (play_.room() != "0,0" || !play_.group_on(group_in_room_play) || !play_.player())
            return;
        highest = std::min(highest, play_.player()->y);
        for (FrameObject* ring : type_instances<BouncyRing_118>(play_.game_frame()))
            bounces += value_of(ring, BouncyRing_118::cooldown) > 0;
    });
    play_.hold(play_.control_key("Right"));
    EXPECT_TRUE(play_.tick_until([&] { return play_.room() == "1,0"; }, 900)) << "the walk never left the meadow";
    EXPECT_EQ(highest, floor_y_) << "the walker left the floor";
    EXPECT_EQ(bounces, 0);
}

TEST_F(Meadow, AJumpTakesTheOrbsPowerTheKeySpendsItAndTransformTurnsQuobbIntoTheBallAndBack)
{
    PlaySession& play = play_;
    const int right = play.control_key("Right"), jump = play.control_key("Up"), power = play.control_key("Power");

    // Without an orb the power key does nothing to Quobb.
    play.tap(power);
    EXPECT_GE(highest_in(30), floor_y_);

    // Under the orb, a jump takes it.
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.player()->x >= room_grid::left_x(orb_column); }, 300));
    play.release(right);
    ASSERT_TRUE(play.tick_until([&] { return value_of(play.player(), Quobb_52::speed_x) == 0; }, 60));
    play.tap(jump);
    ASSERT_TRUE(play.tick_until([&] { return value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_charge) > 0; },
                                40))
        << "the jump did not reach the orb";
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_kind), orb_jump);
    ASSERT_TRUE(play.tick_until([&] { return play.player()->y == floor_y_; }, 120));

    // The power key spends it on a jump more than twice as high as a plain one.
    play.tap(power);
    EXPECT_LT(highest_in(60), floor_y_ - 2 * plain_jump_height);
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_charge), 0);
    ASSERT_TRUE(play.tick_until([&] { return play.player()->y == floor_y_; }, 120));

    // Transform: the ball, then Quobb again.
    const int transform = play.control_key("Transform");
    const auto body = [&] { return string_of(record(), CommonPlayerVariablesResettedOnDeath_69::body); };
    play.tap(transform);
    ASSERT_TRUE(play.tick_until([&] { return body() == "Ball"; }, 10));
    EXPECT_EQ(type_instances<Ball_53>(play.game_frame()).size(), 1u);
    EXPECT_TRUE(type_instances<Quobb_52>(play.game_frame()).empty());
    play.ticks(30);
    play.tap(transform);
    ASSERT_TRUE(play.tick_until([&] { return body() == "Quobb"; }, 10));
    EXPECT_EQ(type_instances<Quobb_52>(play.game_frame()).size(), 1u);
    EXPECT_TRUE(type_instances<Ball_53>(play.game_frame()).empty());
    EXPECT_EQ(play.room(), "0,0");
}

// The ball has no companion of the character. Quobb walks past the bouncy ring and turns into
// the ball, which rolls on with the jump key held, bouncing high enough to pass through the orb:
// it takes the orb's power, and no look-up of the game reports a missing instance.
TEST_F(Meadow, TheBallRollsThroughTheOrbAndTakesIt)
{
    PlaySession& play = play_;
    const int right = play.control_key("Right"), jump = play.control_key("Up");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.player()->x >= room_grid::left_x(orb_column - 3); }, 300));
    play.release(right);
    ASSERT_TRUE(play.tick_until([&] { return value_of(play.player(), Quobb_52::speed_x) == 0; }, 60));
    const auto body = [&] { return string_of(record(), CommonPlayerVariablesResettedOnDeath_69::body); };
    play.tap(play.control_key("Transform"));
    ASSERT_TRUE(play.tick_until([&] { return body() == "Ball"; }, 10));

    play.hold(right);
    play.hold(jump);
    const auto charge = [&] { return value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_charge); };
    EXPECT_TRUE(play.tick_until([&] { return charge() > 0; }, 60)) << "the ball never reached the orb";
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_kind), orb_jump);
    EXPECT_EQ(body(), "Ball");
    play.release(jump);
    play.ticks(30);
    play.release(right);
    EXPECT_EQ(play.run().output().find("invalid instance count"), std::string::npos) << play.run().output();
}

}  // namespace
