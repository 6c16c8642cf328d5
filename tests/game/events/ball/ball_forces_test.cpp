// The forces on the ball: steering, gravity and the rebound of a free ball, the pull of a magnet.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/game/events/ball/ball_fixture.h"

namespace {

class BallForces : public BallRoomTest {
protected:
    void SetUp() override
    {
        BallRoomTest::SetUp();
        if (HasFatalFailure())
            return;
        within_ball_tick();
    }
};

TEST_F(BallForces, AFreeBallIsSteeredBrakedAndPulledDown)
{
    struct Case {
        const char* name;
        int held;         // the horizontal input
        double speed_x;   // before
        double expected;  // after
    } cases[] = {
        {"accelerates right", 1, 0, 30},         {"accelerates left", -1, 0, -30},
        {"reaches the top speed", 1, 790, 800},  {"at the top speed it keeps it", -1, -800, -800},
        {"brakes to a stop", 0, 10, 0},          {"brakes from the left", 0, -100, -85},
        {"brakes above the top speed", 1, 900, 885},
    };
    for (const Case& c : cases) {
        Ball_53* ball = ball_at(100, 100, c.speed_x, 100);
        set_input(InputVariables_50::horizontal_held, c.held);
        frame().group_flags[group_ball_controls] = 1;
        frame().events_ball_controls();
        EXPECT_EQ(value_of(ball, Ball_53::speed_x), c.expected) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::speed_y), 130) << c.name << ": gravity";
        EXPECT_FALSE(frame().group_flags[group_ball_controls]);
    }
}

TEST_F(BallForces, TheReboundAfterAFloorContactFollowsJumpAndDampen)
{
    struct Case {
        const char* name;
        int jump, dampen;
        double rising;    // the vertical speed after the bounce
        double expected;  // after the rebound and gravity
    } cases[] = {
        {"fast with jump", 1, 0, -1800, -1670},
        {"soft with no key never rests", 0, 0, -300, -370},
        {"jump raises a slow rebound", 1, 0, -500, -770},
        {"jump raises up to its limit", 1, 0, -1000, -1070},
        {"dampen weakens it", 0, 1, -1000, -470},
    };
    for (const Case& c : cases) {
        Ball_53* ball = ball_at(100, 100, 0, c.rising);
        set_value(ball, Ball_53::lower_contact, 1);
        set_input(InputVariables_50::jump_held, c.jump);
        set_input(InputVariables_50::dampen_held, c.dampen);
        frame().group_flags[group_ball_controls] = 1;
        frame().events_ball_controls();
        EXPECT_EQ(value_of(ball, Ball_53::speed_y), c.expected) << c.name;
        EXPECT_FALSE(frame().group_flags[group_ball_controls_inner]);
    }
}

TEST_F(BallForces, FallingIsLimitedToTheTopSpeed)
{
    Ball_53* ball = ball_at(100, 100, 0, 1790);
    frame().group_flags[group_ball_controls] = 1;
    frame().events_ball_controls();
    EXPECT_EQ(value_of(ball, Ball_53::speed_y), 1800);
}

TEST_F(BallForces, AMagnetHoldsTheBallWhilePowerIsHeld)
{
    Ball_53* ball = ball_at(100, 100, 0, 0);
    MagnetArms_68* magnet = place<MagnetArms_68>(200, 100);
    set_value(magnet, MagnetArms_68::magnet_on, 1);  // switched on
    set_value(ball, Ball_53::magnet, magnet->handle);
    set_input(InputVariables_50::power_held, 1);

    frame().ball_force_events();
    EXPECT_EQ(value_of(ball, Ball_53::magnet), magnet->handle);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), 35, 1e-9) << "pulled toward the magnet on its right";
    EXPECT_NEAR(value_of(ball, Ball_53::speed_y), 0, 1e-9) << "no gravity while held";
    EXPECT_NEAR(value_of(ball, Ball_53::magnet_angle), 180, 1e-9);

    set_input(InputVariables_50::horizontal_held, -1);  // steering while held
    set_input(InputVariables_50::vertical_held, 1);
    frame().ball_force_events();
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), 35 + 35 - 20, 1e-9);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_y), 20, 1e-9);

    set_value(ball, Ball_53::speed_x, 3000);  // too fast: cut to 1200 in the same direction
    set_value(ball, Ball_53::speed_y, 0);
    set_input(InputVariables_50::horizontal_held, 0);
    set_input(InputVariables_50::vertical_held, 0);
    frame().ball_force_events();
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), 1200, 1e-9);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_y), 0, 1e-9);
}

TEST_F(BallForces, TheBallIsReleasedWithPowerItsMagnetOffOrGone)
{
    struct Case {
        const char* name;
        int power, magnet_on;
        bool magnet_gone;
    } cases[] = {
        {"power released", 0, 1, false},
        {"magnet switched off", 1, 0, false},
        {"magnet gone", 1, 1, true},
    };
    for (const Case& c : cases) {
        MagnetArms_68* magnet = place<MagnetArms_68>(200, 100);
        set_value(magnet, MagnetArms_68::magnet_on, c.magnet_on);
        const double handle = magnet->handle;
        if (c.magnet_gone) {
            magnet->destroy();
            game->pass();
            within_ball_tick();
        }
        Ball_53* ball = ball_at(100, 100, 0, 0);
        set_value(ball, Ball_53::magnet, handle);
        set_input(InputVariables_50::power_held, c.power);
        frame().ball_force_events();
        EXPECT_EQ(value_of(ball, Ball_53::magnet), -1) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::speed_y), 30) << c.name << ": a free ball falls in the same tick";
        destroy_all(type_instances<MagnetArms_68>(frame()));
        game->pass();
        within_ball_tick();
    }
}

}  // namespace
