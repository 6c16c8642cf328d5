// The ball moves pixel by pixel toward the target of its speed, bounces off the level with its
// eight probes and leaves the room by its edges.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/data/python_bridge.h"
#include "tests/game/events/ball/ball_fixture.h"

namespace {

class BallMovement : public BallRoomTest {};

TEST_F(BallMovement, SpeedsMoveTheBallByWholePixelsAndCarryTheFraction)
{
    struct Case {
        const char* name;
        double speed;
        std::vector<int> positions;  // x after each tick, from x = 10
        double last_target;          // the move target x after the last tick
    } cases[] = {
        {"still", 0, {10, 10}, 10},
        {"one and a half to the right", 150, {11, 13}, 13},
        {"one and a half to the left", -150, {8, 7}, 7},
        {"half a pixel", 50, {10, 11, 11, 12}, 12},
    };
    for (const Case& c : cases) {
        Ball_53* ball = ball_at(10, 100, c.speed, 0);
        weightless();
        std::vector<int> positions;
        for (std::size_t tick = 0; tick < c.positions.size(); ++tick) {
            ball_tick();
            positions.push_back(ball->x);
        }
        EXPECT_EQ(positions, c.positions) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::move_to_x), c.last_target) << c.name;
        EXPECT_EQ(ball->y, 100) << c.name;
    }
}

TEST_F(BallMovement, TheFractionOfTheTargetStartsTheNextMove)
{
    Ball_53* ball = ball_at(10, 100, 150, 0);
    weightless();
    ball_tick();
    EXPECT_EQ(ball->x, 11);
    EXPECT_EQ(value_of(ball, Ball_53::move_steps), 2);
    set_value(ball, Ball_53::speed_x, 0);
    ball_tick();
    EXPECT_EQ(value_of(ball, Ball_53::move_from_x), 11.5) << "the start is the position plus the last fraction";
    EXPECT_EQ(value_of(ball, Ball_53::move_steps), 0);
    EXPECT_EQ(ball->x, 11);
}

struct EdgeCase {
    int x, y;
    double speed_x, speed_y;
    int ticks;
    const char* side;
};

class EdgeLeaving : public BallRoomTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeLeaving, StopsRunningPlayAndStartsRoomLeaving)
{
    const EdgeCase& c = GetParam();
    ball_at(c.x, c.y, c.speed_x, c.speed_y);
    weightless();
    for (int tick = 0; tick < c.ticks; ++tick) {
        EXPECT_TRUE(frame().flag_is_set(group_running_game)) << c.side << " before tick " << tick;
        ball_running_play_only();
    }
    EXPECT_EQ(string_of(&first(FrameVariables_57::type_id), FrameVariables_57::left_by_side), c.side)
        << c.x << "," << c.y;
    EXPECT_FALSE(frame().flag_is_set(group_running_game));
    EXPECT_TRUE(frame().flag_is_set(group_room_leaving));
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeLeaving,
                         testing::Values(EdgeCase{0, 100, -50, 0, 2, "Left"},  // -0.5 stays at 0, the next tick reaches -1
                                         EdgeCase{929, 100, 300, 0, 1, "Right"},
                                         EdgeCase{931, -5, 100, 0, 1, "Right"},  // only the first side in the order counts
                                         EdgeCase{100, 523, 0, 200, 1, "Bottom"},
                                         EdgeCase{100, 1, 0, -200, 1, "Top"}),
                         [](const auto& info) {
                             return std::string(info.param.side) + std::to_string(info.index);
                         });

TEST_F(BallMovement, TheMoveStopsAtTheFirstPixelBeyondTheRightEdge)
{
    Ball_53* ball = ball_at(928, 100, 500, 0);
    weightless();
    ball_running_play_only();
    EXPECT_EQ(ball->x, 931);
    EXPECT_EQ(value_of(ball, Ball_53::ticks_since_bounce), 65535) << "the rest of the ball group did not run";
}

TEST_F(BallMovement, TheRoomLeavingOfTheSameTickPutsTheBallOnTheEntryEdge)
{
    Ball_53* ball = ball_at(100, 520, 0, 500);
    weightless();
    ball_tick();
    EXPECT_EQ(string_of(&first(FrameVariables_57::type_id), FrameVariables_57::left_by_side), "Bottom");
    EXPECT_FALSE(frame().flag_is_set(group_room_leaving));
    EXPECT_TRUE(frame().flag_is_set(group_room_loading));
    EXPECT_EQ(ball->x, 100);
    EXPECT_EQ(ball->y, 0);
    EXPECT_FALSE(ball->visible);
}

// The probes in a tick of play: the ball moves into the level, and its first pixel of the move
// reaches (100, 100), where its body first touches the level; the probes of the sides that touch
// then bounce it. Nothing else changes the speeds in the tick: no gravity, braking or rebound.
class CollisionProbe : public BallRoomTest {
protected:
    // The ball on its way to (100, 100), at the speeds.
    Ball_53* moving_in(int from_x, int from_y, double speed_x, double speed_y)
    {
        Ball_53* ball = ball_at(from_x, from_y, speed_x, speed_y);
        weightless();
        without_rebound();
        return ball;
    }
};

TEST_F(CollisionProbe, EachTouchingSideReflectsTheSpeedAndPushesTheBallAway)
{
    struct Case {
        const char* name;
        int wall_x, wall_y, wall_width, wall_height;  // touching the body of a ball at (100, 100)
        int from_x, from_y;
        double speed_x, speed_y;
        double new_x, new_y;
        int dx, dy;
        double side_direction, floor, rolling, rebound;
    } cases[] = {
        {"floor", 98, 105, 4, 10, 100, 99, 0, 500, 0, -500, 0, -1, 24, 1, 0, 5},
        {"wall on the right", 105, 98, 10, 4, 99, 100, 300, 0, -300, 0, -1, 0, 0, 0, 0, 3},
        {"ceiling", 98, 87, 4, 8, 100, 101, 0, -400, 0, 400, 0, 1, 8, 0, 0, 4},
    };
    for (const Case& c : cases) {
        Ball_53* ball = moving_in(c.from_x, c.from_y, c.speed_x, c.speed_y);
        wall(c.wall_x, c.wall_y, c.wall_width, c.wall_height);
        ball_tick();
        EXPECT_NEAR(value_of(ball, Ball_53::speed_x), c.new_x, 1e-9) << c.name;
        EXPECT_NEAR(value_of(ball, Ball_53::speed_y), c.new_y, 1e-9) << c.name;
        EXPECT_EQ(ball->x, 100 + c.dx) << c.name;
        EXPECT_EQ(ball->y, 100 + c.dy) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::contact_direction), c.side_direction) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::lower_contact), c.floor) << c.name;
        EXPECT_NEAR(value_of(ball, Ball_53::roll_speed), c.rolling, 1e-9) << c.name;
        EXPECT_NEAR(value_of(ball, Ball_53::rebound_speed), c.rebound, 1e-9) << c.name;
        // The contact starts the squash at its first frame, which the tick's display shows.
        EXPECT_EQ(as_active(ball)->get_animation(), 5) << c.name;
        EXPECT_EQ(as_active(ball)->forced_frame, 0) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::squash_frame), 1) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::contact), 1) << c.name;
    }
}

TEST_F(CollisionProbe, ABallWhoseProbesTouchNothingKeepsItsSpeedAndStops)
{
    // Only the body's lower right corner reaches the block, in the second pixel of the move.
    Ball_53* ball = moving_in(99, 99, 300, 200);
    wall(105, 105, 1, 1);
    ball_tick();
    EXPECT_EQ(value_of(ball, Ball_53::speed_x), 300);
    EXPECT_EQ(value_of(ball, Ball_53::speed_y), 200);
    EXPECT_EQ(ball->x, 100);
    EXPECT_EQ(ball->y, 100) << "the rest of the move is dropped";
    EXPECT_EQ(value_of(ball, Ball_53::contact), 0);
    EXPECT_FALSE(frame().group_flags[group_ball_collision_step]) << "the step ends with the move";
}
// Each pass multiplies the way by the pass's number before it divides by the passes: dividing first
// rounds the fifteenth of 21 passes from (47, 200) to x = 61, one pixel past the block that the
// body reaches at x = 60, and the ball then flies past it.
TEST_F(CollisionProbe, EachPassMultipliesBeforeItDivides)
{
    Ball_53* ball = moving_in(47, 200, 1960, -739);
    wall(54, 188, 1, 1);
    ball_tick();
    EXPECT_EQ(value_of(ball, Ball_53::move_steps), 21);
    EXPECT_EQ(ball->x, 60);
    EXPECT_EQ(ball->y, 194);
}

TEST_F(BallMovement, AFallingBallBouncesOffTheFloorAndNeverEndsInIt)
{
    Ball_53* ball = ball_at(100, 250, 0, 700);
    weightless();
    wall(0, 300, 930, 40);
    bool bounced = false;
    for (int tick = 0; tick < 20 && !bounced; ++tick) {
        ball_tick();
        bounced = value_of(ball, Ball_53::contact) == 1;
        EXPECT_LE(ball->y, 294) << "the body's lowest row stays above the floor, tick " << tick;
    }
    ASSERT_TRUE(bounced);
    EXPECT_EQ(value_of(ball, Ball_53::contact_direction), 24);
    EXPECT_EQ(value_of(ball, Ball_53::lower_contact), 1);
    // The rebound with no key held: 700 up, weakened by 200.
    EXPECT_NEAR(value_of(ball, Ball_53::speed_y), -500, 1e-9);
    EXPECT_EQ(as_active(ball)->get_animation(), 5) << "the squash after the contact";
    const int lowest = ball->y;
    ball_tick();
    EXPECT_LT(ball->y, lowest);
}

TEST_F(BallMovement, ABallRollingIntoAWallComesBackAtTheSameSpeed)
{
    Ball_53* ball = ball_at(150, 100, 400, 0);
    weightless();
    wall(200, 0, 20, 524);
    for (int tick = 0; tick < 20 && value_of(ball, Ball_53::speed_x) > 0; ++tick)
        ball_tick();
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), -400, 1e-9);
    EXPECT_LE(ball->x, 194);
    EXPECT_EQ(value_of(ball, Ball_53::lower_contact), 0) << "a side is no floor";
}

TEST_F(BallMovement, ABallInsideTheLevelLooksForAFreeSpotFirst)
{
    ball_at(100, 120);
    wall(0, 0, 930, 524);
    ball_tick();
    EXPECT_TRUE(frame().group_flags[group_ball_respawn_search]) << "stays on while no spot is free";
    EXPECT_EQ(value_of(&record(), CommonPlayerVariablesResettedOnDeath_69::respawn_centre_x), 100);
    EXPECT_EQ(value_of(&record(), CommonPlayerVariablesResettedOnDeath_69::respawn_centre_y), 120);
}

struct DangerCase {
    const char* name;
    bool lava;  // else a robot killer bullet
    bool dies;
};

class TouchedDanger : public BallRoomTest, public testing::WithParamInterface<DangerCase> {};

TEST_P(TouchedDanger, KillsTheBallUnlessItsCauseIsExempt)
{
    const DangerCase& c = GetParam();
    Ball_53* ball = ball_at(300, 200);
    weightless();
    FrameObject* danger = c.lava ? static_cast<FrameObject*>(place<Lava_64>(300, 200))
                                 : static_cast<FrameObject*>(place<RobotKillerBullet_80>(300, 200));
    ball_tick();
    EXPECT_EQ(frame().flag_is_set(group_death), c.dies);
    EXPECT_EQ(string_of(danger, Danger::victim), c.dies ? "Ball" : "");
    EXPECT_EQ(as_active(ball)->get_animation(), 1) << "the display animation is back";
}

INSTANTIATE_TEST_SUITE_P(Dangers, TouchedDanger,
                         testing::Values(DangerCase{"RobotKillerBullet", false, false}, DangerCase{"Lava", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallMovement, CrossingAFunctionTriggerWithinOneTickEntersAndLeavesItOnce)
{
    ball_at(80, 100, 4000, 0);
    ASSERT_TRUE(exec_python("heard = []\n"
                            "def script_call(name, *arguments):\n"
                            "    heard.append(name + ' ' + ' '.join(arguments))\n"));
    weightless();
    FrameObject* gate = place<Function_139>(100, 100);
    set_string(gate, Function_139::identifier, "gate");
    set_value(gate, Function_139::half_width, 5);
    set_value(gate, Function_139::half_height, 5);
    ball_tick();
    EXPECT_EQ(result_text("'; '.join(heard)"), "function_enter gate; function_leave gate");
    EXPECT_EQ(value_of(gate, Function_139::player_inside), 0);
}

}  // namespace
