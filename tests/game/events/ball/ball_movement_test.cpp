// The ball moves pixel by pixel toward the target of its speed, bounces off the level with its
// eight probes and leaves the room by its edges.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/layer.h"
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
    weightless();
    for (const Case& c : cases) {
        Ball_53* ball = ball_at(10, 100, c.speed, 0);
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
    weightless();
    Ball_53* ball = ball_at(10, 100, 150, 0);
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
    weightless();
    ball_at(c.x, c.y, c.speed_x, c.speed_y);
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
    weightless();
    Ball_53* ball = ball_at(928, 100, 500, 0);
    ball_running_play_only();
    EXPECT_EQ(ball->x, 931);
    EXPECT_EQ(value_of(ball, Ball_53::ticks_since_bounce), 65535) << "the rest of the ball group did not run";
}

TEST_F(BallMovement, TheRoomLeavingOfTheSameTickPutsTheBallOnTheEntryEdge)
{
    weightless();
    Ball_53* ball = ball_at(100, 520, 0, 500);
    ball_tick();
    EXPECT_EQ(string_of(&first(FrameVariables_57::type_id), FrameVariables_57::left_by_side), "Bottom");
    EXPECT_FALSE(frame().flag_is_set(group_room_leaving));
    EXPECT_TRUE(frame().flag_is_set(group_room_loading));
    EXPECT_EQ(ball->x, 100);
    EXPECT_EQ(ball->y, 0);
    EXPECT_FALSE(ball->visible);
}

// The probe of one side, run as the interpolation runs it when the ball has hit the level.
class CollisionProbe : public BallRoomTest {
protected:
    void probe(Ball_53* ball)
    {
        within_ball_tick();
        frame().activate_group(group_ball_collision_step);
        as_active(ball)->set_animation(12);  // the level masks, as during the move
        set_value(ball, Ball_53::impact_speed,
                  std::hypot(value_of(ball, Ball_53::speed_x), value_of(ball, Ball_53::speed_y)));
        frame().run_fast_loop(FastLoop::collision_check, 8, [this] { frame().loop_collision_check(); });
    }
};

TEST_F(CollisionProbe, EachTouchingSideReflectsTheSpeedAndPushesTheBallAway)
{
    struct Case {
        const char* name;
        int wall_x, wall_y, wall_width, wall_height;  // around a ball at (100, 100)
        double speed_x, speed_y;
        double new_x, new_y;
        int dx, dy;
        double side_direction, floor, rolling, rebound;
    } cases[] = {
        {"floor", 98, 106, 4, 10, 0, 500, 0, -500, 0, -1, 24, 1, 0, 5},
        {"wall on the right", 106, 98, 10, 4, 300, 0, -300, 0, -1, 0, 0, 0, 0, 3},
        {"ceiling", 98, 86, 4, 8, 0, -400, 0, 400, 0, 1, 8, 0, 0, 4},
        {"lower left corner only", 95, 103, 2, 2, -300, 300, 300, -300, 1, -1, 20, 1, 0, std::sqrt(2.0) * 3},
    };
    for (const Case& c : cases) {
        frame().layer_at(2)->clear_background();
        wall(c.wall_x, c.wall_y, c.wall_width, c.wall_height);
        Ball_53* ball = ball_at(100, 100, c.speed_x, c.speed_y);
        probe(ball);
        EXPECT_NEAR(value_of(ball, Ball_53::speed_x), c.new_x, 1e-9) << c.name;
        EXPECT_NEAR(value_of(ball, Ball_53::speed_y), c.new_y, 1e-9) << c.name;
        EXPECT_EQ(ball->x, 100 + c.dx) << c.name;
        EXPECT_EQ(ball->y, 100 + c.dy) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::contact_direction), c.side_direction) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::lower_contact), c.floor) << c.name;
        EXPECT_NEAR(value_of(ball, Ball_53::roll_speed), c.rolling, 1e-9) << c.name;
        EXPECT_NEAR(value_of(ball, Ball_53::rebound_speed), c.rebound, 1e-9) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::squash_frame), 0) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::contact), 1) << c.name;
    }
}

TEST_F(CollisionProbe, ABallTouchingNothingKeepsItsSpeedAndPlace)
{
    Ball_53* ball = ball_at(100, 100, 300, 200);
    probe(ball);
    EXPECT_EQ(value_of(ball, Ball_53::speed_x), 300);
    EXPECT_EQ(value_of(ball, Ball_53::speed_y), 200);
    EXPECT_EQ(ball->x, 100);
    EXPECT_EQ(value_of(ball, Ball_53::contact), 0);
    EXPECT_EQ(as_active(ball)->forced_frame, 8) << "the last probe stays shown until the caller resets it";
}

TEST_F(CollisionProbe, AStillBallIsPushedOutWithoutSpeed)
{
    wall(98, 106, 4, 10);
    Ball_53* ball = ball_at(100, 100);
    probe(ball);
    EXPECT_EQ(ball->y, 99);
    EXPECT_EQ(value_of(ball, Ball_53::speed_x), 0);
    EXPECT_EQ(value_of(ball, Ball_53::speed_y), 0);
    EXPECT_EQ(value_of(ball, Ball_53::rebound_speed), 0);
}

TEST_F(BallMovement, AFallingBallBouncesOffTheFloorAndNeverEndsInIt)
{
    weightless();
    wall(0, 300, 930, 40);
    Ball_53* ball = ball_at(100, 250, 0, 700);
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
    weightless();
    wall(200, 0, 20, 524);
    Ball_53* ball = ball_at(150, 100, 400, 0);
    for (int tick = 0; tick < 20 && value_of(ball, Ball_53::speed_x) > 0; ++tick)
        ball_tick();
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), -400, 1e-9);
    EXPECT_LE(ball->x, 194);
    EXPECT_EQ(value_of(ball, Ball_53::lower_contact), 0) << "a side is no floor";
}

TEST_F(BallMovement, ABallInsideTheLevelLooksForAFreeSpotFirst)
{
    wall(0, 0, 930, 524);
    ball_at(100, 120);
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
    weightless();
    Ball_53* ball = ball_at(300, 200);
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
    ASSERT_TRUE(exec_python("heard = []\n"
                            "def script_call(name, *arguments):\n"
                            "    heard.append(name + ' ' + ' '.join(arguments))\n"));
    weightless();
    FrameObject* gate = place<Function_139>(100, 100);
    set_string(gate, Function_139::identifier, "gate");
    set_value(gate, Function_139::half_width, 5);
    set_value(gate, Function_139::half_height, 5);
    ball_at(80, 100, 4000, 0);
    ball_tick();
    EXPECT_EQ(result_text("'; '.join(heard)"), "function_enter gate; function_leave gate");
    EXPECT_EQ(value_of(gate, Function_139::player_inside), 0);
}

}  // namespace
