// Flyers rest about their home and act about an action centre while the player is within their
// trigger distance; they ease toward their targets, draw a new target when their timer reaches
// exactly 0, and face their pose, mirrored toward the way they head when they flip.
#include <gmock/gmock.h>

#include <string>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

using Flyer = Flyer_149;

// The flyer's settings and its running state are values reached by index, so a test sets up a
// situation, runs one tick and reads back what that tick made of it.
class FlyerTest : public CreatureTest {
protected:
    // A flyer at home (400, 300) whose targets are its centres exactly (areas of 0), which never
    // draws a second target by itself (interval 1000 ticks) and does not move (ease 0).
    Flyer* flyer_at_home()
    {
        auto* flyer = place<Flyer>(400, 300);
        flyer->set_animation(12);
        // Home and the exact position start out equal. The position on screen is taken from the
        // exact one, so an exact_x that differs from home moves the flyer away from where it was
        // placed.
        for (int index : {Flyer::home_x, Flyer::exact_x})
            set_value(flyer, index, 400);
        for (int index : {Flyer::home_y, Flyer::exact_y})
            set_value(flyer, index, 300);
        // Equal bounds leave only one interval to draw. The tick that draws 1000 also counts one
        // off, so a fresh draw reads 999.
        set_value(flyer, Flyer::interval_min, 1000);
        set_value(flyer, Flyer::interval_max, 1000);
        return flyer;
    }
    static double value(const FrameObject* flyer, int index) { return value_of(flyer, index); }
};

// The comparison includes the limit: with a trigger of 100, a player at x 500 is 100 from home and
// starts the action, while one at 501 does not. With -1 even a distance of 0 is too far.
TEST_F(FlyerTest, TheStateFollowsThePlayersDistanceFromHome)
{
    struct Case {
        const char* name;
        double trigger;
        int player_x;  // the player stands level with home
        const char* state_before;
        const char* state_after;
    } cases[] = {
        {"at the trigger distance a resting flyer acts", 100, 500, "Rest", "Action"},
        {"one pixel farther it stays at rest", 100, 501, "Rest", "Rest"},
        {"one pixel farther an acting flyer rests", 100, 501, "Action", "Rest"},
        {"within the distance an acting flyer goes on", 100, 450, "Action", "Action"},
        {"without a trigger distance it never acts", -1, 400, "Rest", "Rest"},
        {"a trigger distance of 0 needs the player on its home", 0, 400, "Rest", "Action"},
    };
    FrameObject* player = put_player(0, 300);
    for (const Case& c : cases) {
        auto* flyer = flyer_at_home();
        set_value(flyer, Flyer::trigger_distance, c.trigger);
        set_string(flyer, Flyer::state, c.state_before);
        // The pose goes with the state, 1 for Action and 0 for Rest. It has to be set here because
        // a tick without a change of state leaves it alone.
        set_value(flyer, Flyer::pose, std::string(c.state_before) == "Action" ? 1 : 0);
        // With 5 the timer cannot run out in this tick, so a reading of 4 means that nothing was
        // drawn and 999 that the change of state forced a draw.
        set_value(flyer, Flyer::target_timer, 5);
        // Any frame but the first would do: it lets a restart at frame 0 be told from an animation
        // that just went on.
        flyer->force_frame(2);
        flyer->restore_frame();
        put_player(c.player_x, player->y);
        game->pass();
        EXPECT_EQ(value(flyer, Flyer::player_distance), c.player_x - 400) << c.name;
        EXPECT_EQ(string_of(flyer, Flyer::state), c.state_after) << c.name;
        const bool changed = std::string(c.state_before) != c.state_after;
        EXPECT_EQ(value(flyer, Flyer::pose), std::string(c.state_after) == "Action" ? 1 : 0) << c.name;
        EXPECT_EQ(flyer->get_direction(), value(flyer, Flyer::pose)) << c.name;
        // A change draws a new target at once: the timer starts again from the interval.
        EXPECT_EQ(value(flyer, Flyer::target_timer), changed ? 999 : 4) << c.name;
        if (changed && std::string(c.state_after) == "Rest") {
            EXPECT_EQ(flyer->current_frame_index(), 0) << c.name << ": the animation starts again";
        }
        flyer->destroy();
        game->pass();
    }
}

TEST_F(FlyerTest, AnActingFlyerAimsAtItsActionCentre)
{
    // The centre lies 100 from (400, 300) along the angle, with the sine subtracted because y
    // grows downward: 90 degrees gives (400, 200). A relative angle is added to the direction
    // leading away from the player, so a player on the left (away is 0 degrees) with an angle of
    // 90 also gives (400, 200).
    struct Case {
        const char* name;
        double angle, relative;
        int player_x, player_y;
        double centre_x, centre_y;
    } cases[] = {
        {"to the right", 0, 0, 380, 300, 500, 300},
        {"upward (y grows downward)", 90, 0, 380, 300, 400, 200},
        {"straight away from a player on the left", 0, 1, 380, 300, 500, 300},
        {"straight away from a player below", 0, 1, 400, 320, 400, 200},
        {"a quarter turn from away, for a player on the left", 90, 1, 380, 300, 400, 200},
    };
    put_player(0, 0);
    for (const Case& c : cases) {
        auto* flyer = flyer_at_home();
        // The players of the cases stand 20 pixels from home, so 50 brings each flyer into action
        // in its first tick.
        set_value(flyer, Flyer::trigger_distance, 50);
        set_value(flyer, Flyer::action_distance, 100);
        set_value(flyer, Flyer::action_angle, c.angle);
        set_value(flyer, Flyer::player_relative, c.relative);
        put_player(c.player_x, c.player_y);
        game->pass();
        ASSERT_EQ(string_of(flyer, Flyer::state), "Action") << c.name;
        // The sine and cosine of a right angle are not exact in floating point, hence the
        // tolerance.
        EXPECT_NEAR(value(flyer, Flyer::action_x), c.centre_x, 1e-9) << c.name;
        EXPECT_NEAR(value(flyer, Flyer::action_y), c.centre_y, 1e-9) << c.name;
        // With an area of 0 nothing random is added to the centre, so the target must match it
        // exactly.
        EXPECT_EQ(value(flyer, Flyer::target_x), value(flyer, Flyer::action_x)) << c.name;
        EXPECT_EQ(value(flyer, Flyer::target_y), value(flyer, Flyer::action_y)) << c.name;
        flyer->destroy();
        game->pass();
    }
}

TEST_F(FlyerTest, ARestingFlyerDrawsItsTargetsInTheSquareAboutHome)
{
    // The corner is 500 pixels from home (400 across, 300 up), which keeps the flyer at rest.
    put_player(0, 0);
    auto* flyer = flyer_at_home();
    // The area reaches 20 to each side of home, so x lies in 380 to 420 and y in 280 to 320.
    set_value(flyer, Flyer::rest_area, 20);
    set_value(flyer, Flyer::interval_min, 0);
    set_value(flyer, Flyer::interval_max, 0);
    bool seen_left = false, seen_right = false;
    for (int draw = 0; draw < 60; ++draw) {
        // An interval of 0 leaves the timer at -1 after a draw, so each further draw needs it put
        // back to 0.
        set_value(flyer, Flyer::target_timer, 0);
        game->pass();
        const double x = value(flyer, Flyer::target_x), y = value(flyer, Flyer::target_y);
        EXPECT_GE(x, 380);
        EXPECT_LE(x, 420);
        EXPECT_GE(y, 280);
        EXPECT_LE(y, 320);
        // If the draws are even, about a quarter fall beyond each of these marks, so 60 draws
        // missing one side is far less likely than one in a million.
        seen_left |= x < 390;
        seen_right |= x > 410;
    }
    EXPECT_TRUE(seen_left && seen_right) << "the targets spread over the square";
}

TEST_F(FlyerTest, AFlyerEasesAShareOfItsWayAndOnlyATimerOfExactlyZeroDrawsAgain)
{
    put_player(0, 0);
    auto* flyer = flyer_at_home();
    set_value(flyer, Flyer::exact_x, 200);
    // The ease counts in thousandths: 500 covers half of the way, from 200 to 300 toward 400, and
    // in the next tick from 300 back to 200 toward 100.
    set_value(flyer, Flyer::ease, 500);
    set_value(flyer, Flyer::interval_min, 0);
    set_value(flyer, Flyer::interval_max, 0);
    game->pass();
    // The target is home; half of the way from 200 is covered.
    EXPECT_EQ(value(flyer, Flyer::exact_x), 300);
    EXPECT_EQ(flyer->x, 300);
    EXPECT_EQ(flyer->y, 300);
    EXPECT_EQ(value(flyer, Flyer::heading), 1);
    EXPECT_EQ(value(flyer, Flyer::target_timer), -1) << "an interval of 0 runs below 0 at once";
    // The timer never meets 0 again: the target stays where the test puts it.
    set_value(flyer, Flyer::target_x, 100);
    game->pass();
    EXPECT_EQ(value(flyer, Flyer::target_x), 100);
    EXPECT_EQ(value(flyer, Flyer::exact_x), 200);
    EXPECT_EQ(value(flyer, Flyer::heading), -1);
    EXPECT_EQ(value(flyer, Flyer::target_timer), -2);
}

TEST_F(FlyerTest, AFlippingFlyerShowsItsPoseMirroredWhileItHeadsLeft)
{
    // The mirrored direction is 16 minus the pose: 16 at rest, 15 in action. Only a target
    // strictly to the right counts as heading right, however large its x is.
    struct Case {
        const char* name;
        double flip, pose;
        double target_x;  // from x 400
        int direction;
    } cases[] = {
        {"no flip, at rest", 0, 0, 300, 0},
        {"no flip, in action, heading left", 0, 1, 300, 1},
        {"flip, at rest, heading right", 1, 0, 500, 0},
        {"flip, at rest, heading left", 1, 0, 300, 16},
        {"flip, in action, heading left", 1, 1, 300, 15},
        {"flip, level with its target: left", 1, 1, 400, 15},
        {"flip, in action, its target far to the right", 1, 1, 1e20, 1},
        {"flip, in action, its target beyond any float to the right", 1, 1, 1e300, 1},
        {"an unknown flip setting keeps the direction", 2, 1, 300, 7},
    };
    put_player(0, 0);
    for (const Case& c : cases) {
        auto* flyer = flyer_at_home();
        // No pose gives 7, so finding it afterwards proves that the direction was not touched.
        flyer->set_direction(7);
        set_value(flyer, Flyer::flip, c.flip);
        set_value(flyer, Flyer::pose, c.pose);
        // A draw in this tick would replace the target set below with one at home.
        set_value(flyer, Flyer::target_timer, 5);
        set_value(flyer, Flyer::target_x, c.target_x);
        set_value(flyer, Flyer::target_y, 300);
        game->pass();
        EXPECT_EQ(flyer->get_direction(), c.direction) << c.name;
        flyer->destroy();
        game->pass();
    }
}

TEST_F(FlyerTest, TheGroupRunsOnlyWhileAFlyerIsInTheRoom)
{
    put_player(0, 0);
    game->pass();
    EXPECT_FALSE(frame().flag_is_set(group_flyers));
    auto* flyer = flyer_at_home();
    // The timer counts down only when the group runs, so 2 shows that it ran although its flag is
    // off again afterwards.
    set_value(flyer, Flyer::target_timer, 3);
    game->pass();
    EXPECT_EQ(value(flyer, Flyer::target_timer), 2);
    EXPECT_FALSE(frame().flag_is_set(group_flyers)) << "off again at the end of the tick";
}

}  // namespace
