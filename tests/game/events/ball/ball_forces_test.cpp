// The forces on the ball: steering, gravity and the rebound of a free ball, the pull of a magnet.
// Each case runs a tick of play: the ball moves with its speeds, then the forces change them.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "tests/game/events/ball/ball_fixture.h"

namespace {

class BallForces : public BallRoomTest {
protected:
    // A robot of the test's room whose magnet arms stand at (200, 100), on while the sensor
    // that drives them is: always or never. The magnet is read once the room has loaded.
    void magnet_robot(bool on)
    {
        const std::string seeing = on ? "1" : "2";
        room.robots = "[General]\nRobot Count=1\n[Robot]\nRobot ID=5\nX=6.71875\nY=3.4375\n"
                      "Main Sensor Type=Null Sensor\nMain Sensor Value A=1\n"
                      "Sub Sensor Type=Null Sensor\nSub Sensor Value A=" + seeing +
                      "\nEngine Type=Null Engine\nArms Type=Magnet\n";
    }
    MagnetArms_68* magnet()
    {
        auto* arms = static_cast<MagnetArms_68*>(&first(MagnetArms_68::type_id));
        EXPECT_EQ(arms->x, 200);
        EXPECT_EQ(arms->y, 100);
        return arms;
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
        ball_tick();
        EXPECT_EQ(value_of(ball, Ball_53::speed_x), c.expected) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::speed_y), 130) << c.name << ": gravity";
        EXPECT_FALSE(frame().group_flags[group_ball_controls]) << c.name << ": the steering ends itself";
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
        // Falling as fast as it rises after the bounce, onto a floor that its first pixel down
        // reaches.
        Ball_53* ball = ball_at(100, 100, 0, -c.rising);
        wall(98, 106, 4, 10);
        set_input(InputVariables_50::jump_held, c.jump);
        set_input(InputVariables_50::dampen_held, c.dampen);
        ball_tick();
        ASSERT_EQ(value_of(ball, Ball_53::lower_contact), 1) << c.name << ": the floor contact";
        EXPECT_EQ(value_of(ball, Ball_53::speed_y), c.expected) << c.name;
        EXPECT_FALSE(frame().group_flags[group_ball_controls_inner]) << c.name;
    }
}

TEST_F(BallForces, FallingIsLimitedToTheTopSpeed)
{
    Ball_53* ball = ball_at(100, 100, 0, 1790);
    ball_tick();
    EXPECT_EQ(value_of(ball, Ball_53::speed_y), 1800);
}

TEST_F(BallForces, AMagnetHoldsTheBallWhilePowerIsHeld)
{
    magnet_robot(true);
    Ball_53* ball = ball_at(100, 100, 0, 0);
    MagnetArms_68* magnet = this->magnet();
    ASSERT_EQ(value_of(magnet, MagnetArms_68::magnet_on), 1);
    set_value(ball, Ball_53::magnet, magnet->handle);
    set_input(InputVariables_50::power_held, 1);

    ball_tick();
    EXPECT_EQ(value_of(ball, Ball_53::magnet), magnet->handle);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), 35, 1e-9) << "pulled toward the magnet on its right";
    EXPECT_NEAR(value_of(ball, Ball_53::speed_y), 0, 1e-9) << "no gravity while held";
    EXPECT_NEAR(value_of(ball, Ball_53::magnet_angle), 180, 1e-9);

    // Steering while held; the pull moved the ball by less than a pixel.
    set_input(InputVariables_50::power_held, 1);
    set_input(InputVariables_50::horizontal_held, -1);
    set_input(InputVariables_50::vertical_held, 1);
    ball_tick();
    ASSERT_EQ(ball->x, 100);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), 35 + 35 - 20, 1e-9);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_y), 20, 1e-9);

    // Too fast: cut to 1200 in the same direction. The ball moves 30 pixels toward the magnet
    // first, which stays on its right.
    set_value(ball, Ball_53::speed_x, 3000);
    set_value(ball, Ball_53::speed_y, 0);
    set_input(InputVariables_50::power_held, 1);
    ball_tick();
    ASSERT_LT(ball->x, magnet->x);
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
        magnet_robot(c.magnet_on == 1);
        Ball_53* ball = ball_at(100, 100, 0, 0);
        MagnetArms_68* magnet = this->magnet();
        ASSERT_EQ(value_of(magnet, MagnetArms_68::magnet_on), c.magnet_on) << c.name;
        const double handle = magnet->handle;
        if (c.magnet_gone) {
            magnet->destroy();
            ball_tick();
            make_fresh(ball);  // the tick's gravity undone
        }
        set_value(ball, Ball_53::magnet, handle);
        set_input(InputVariables_50::power_held, c.power);
        ball_tick();
        EXPECT_EQ(value_of(ball, Ball_53::magnet), -1) << c.name;
        EXPECT_EQ(value_of(ball, Ball_53::speed_y), 30) << c.name << ": a free ball falls in the same tick";
    }
}

}  // namespace
