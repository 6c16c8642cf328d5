// Walkers fall, stop where their last move was blocked, turn, stop, walk and jump by their timers,
// turn back at the frame's margins and at walls, and show the pose of their activity.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

using W = Walker_144;
using Settings = std::vector<std::pair<int, double>>;

// Each test places a walker, writes its values by index, runs passes of the game and reads the
// values back. Settings are written in list order, so a later entry for the same index wins. What
// a case leaves out keeps the value the walker starts with.
class WalkerTest : public CreatureTest {
protected:
    // A walker of the first creature (animation 12) standing at (x, y), its timers idle.
    W* walker_at(int x, int y, const Settings& settings = {})
    {
        auto* walker = place<W>(x, y);
        walker->set_animation(12);
        for (auto [index, v] : settings)
            set_value(walker, index, v);
        return walker;
    }
    // A floor under a walker's feet, the width of the frame.
    void floor_under(W* walker) { wall({0, probe_box(walker).bottom(), 930, 40}); }
};

// One tick as a table row: the values written before it and those expected after it. Only the
// values listed in after are checked, so a row says nothing about the others.
struct Step {
    const char* name;
    Settings before;
    Settings after;
};

// GoogleTest puts this name into the test's full name, so a row's name has to be unique within its
// suite and hold only letters, digits and underscores.
std::string step_name(const testing::TestParamInfo<Step>& info)
{
    return info.param.name;
}

class WalkerStep : public WalkerTest, public testing::WithParamInterface<Step> {};

// In free space, where nothing blocks its move of this tick.
TEST_P(WalkerStep, OneTick)
{
    const Step& c = GetParam();
    W* walker = walker_at(400, 300, c.before);
    game->pass();
    // The message names a value by letter, index 0 as A and index 3 as D. The comparison is exact,
    // which works because the rows use whole numbers.
    for (auto [index, expected] : c.after)
        EXPECT_EQ(value_of(walker, index), expected) << "value " << char('A' + index);
}

// The blocked value adds 1 for a horizontal block and 2 for a vertical one, so 3 stops both
// speeds, and the tick clears it again. The fall limit cuts the sum: 60 + 10 would be 70, but 65
// remains.
INSTANTIATE_TEST_SUITE_P(
    Falling, WalkerStep,
    testing::Values(
        Step{"GravityAdds", {{W::gravity, 10}}, {{W::speed_y, 10}}},
        Step{"TheFallLimitCaps", {{W::speed_y, 60}, {W::gravity, 10}, {W::fall_limit, 65}}, {{W::speed_y, 65}}},
        Step{"AHorizontalBlockStopsWalking", {{W::blocked, 1}, {W::speed_x, 50}}, {{W::speed_x, 0}, {W::blocked, 0}}},
        Step{"BothBlocksStopBoth",
             {{W::blocked, 3}, {W::speed_x, 50}, {W::speed_y, 40}},
             {{W::speed_x, 0}, {W::speed_y, 0}, {W::blocked, 0}}},
        Step{"AVerticalBlockStopsTheFall",
             {{W::blocked, 2}, {W::speed_x, 50}, {W::speed_y, 40}},
             {{W::speed_x, 50}, {W::speed_y, 0}, {W::blocked, 0}}}),
    step_name);

// A countdown of 1 fires in this tick and restarts from its interval, while 3 only drops to 2 and
// -1 stays idle. Equal ends of an interval, such as 5 and 5, fix the restart value so that it can
// be checked. The jump leaves exactly -500 in spite of a gravity of 10, so that gravity must not
// show in the tick of the jump.
INSTANTIATE_TEST_SUITE_P(
    Timers, WalkerStep,
    testing::Values(
        Step{"IdleStaysIdle", {}, {{W::turn_countdown, -1}, {W::stop_countdown, -1}, {W::jump_countdown, -1}}},
        Step{"CountsDown", {{W::turn_countdown, 3}}, {{W::turn_countdown, 2}, {W::facing, -1}}},
        Step{"TurnsWhenItsCountdownRunsOut",
             {{W::turn_countdown, 1}, {W::turn_interval_min, 5}, {W::turn_interval_max, 5}, {W::speed_x, -30}},
             {{W::facing, 1}, {W::speed_x, 30}, {W::turn_countdown, 5}}},
        Step{"AnIntervalOfZeroFiresOnceAndGoesIdle", {{W::turn_countdown, 1}}, {{W::facing, 1}, {W::turn_countdown, 0}}},
        Step{"Stops",
             {{W::stop_countdown, 1}, {W::stop_interval_min, 7}, {W::stop_interval_max, 7}, {W::speed_x, 30}},
             {{W::speed_x, 0}, {W::stop_countdown, 7}}},
        Step{"WalksTheWayItFaces",
             {{W::walk_countdown, 1}, {W::walk_interval_min, 9}, {W::walk_interval_max, 9}, {W::walk_speed, 40}},
             {{W::speed_x, -40}, {W::walk_countdown, 9}}},
        Step{"JumpsWithoutGround",
             {{W::jump_countdown, 1}, {W::jump_interval_min, 11}, {W::jump_interval_max, 11}, {W::jump_strength, 500},
              {W::gravity, 10}},
             {{W::speed_y, -500}, {W::jump_countdown, 11}}}),
    step_name);

TEST_F(WalkerTest, AnIdleCountdownAfterAZeroIntervalNeverFiresAgain)
{
    W* walker = walker_at(400, 300, {{W::turn_countdown, 1}});
    game->pass();
    // The first pass turned the walker and left the countdown at 0. These ticks take it to -1,
    // where it has to stay; one more turn would bring the facing back to -1.
    ticks(3);
    EXPECT_EQ(value_of(walker, W::turn_countdown), -1);
    EXPECT_EQ(value_of(walker, W::facing), 1) << "turned once";
}

// A walker's walk speed or gravity of any size carries it the way of its sign: in the tick after
// its speed is set it has gone as far as positions go, on that side.
TEST_F(WalkerTest, AWalkSpeedOrGravityOfAnySizeCarriesItTheWayOfItsSign)
{
    constexpr int limit = FrameObject::position_limit;
    // Rows are 32 pixels high, so the lower edge of the row the walker stands in is the top of the
    // floor. That is where its y must end up, however fast it falls.
    constexpr int floor_top = tile_grid_y + (floor_standing_row + 1) * 32;
    struct Case {
        const char* name;
        Settings settings;
        int x, y;  // where it is after the tick that moves it
    } cases[] = {
        {"walking, 1e300", {{W::walk_countdown, 1}, {W::walk_speed, 1e300}}, limit, 300},
        {"walking, -1e300", {{W::walk_countdown, 1}, {W::walk_speed, -1e300}}, -limit, 300},
        {"walking, 1e20", {{W::walk_countdown, 1}, {W::walk_speed, 1e20}}, limit, 300},
        {"falling, 1e300: onto the floor", {{W::gravity, 1e300}, {W::fall_limit, 1e300}}, 400, floor_top},
        {"rising, -1e300", {{W::gravity, -1e300}}, 400, -limit},
    };
    for (const Case& c : cases) {
        W* walker = walker_at(400, 300, c.settings);
        // A walk goes by speed times facing, and a walker starts out facing -1. Facing 1 makes the
        // sign of the walk speed the sign of the movement.
        set_value(walker, W::facing, 1);
        game->pass();  // the walker's events set its speed
        game->pass();  // the tick's first events move it
        EXPECT_EQ(walker->x, c.x) << c.name;
        EXPECT_EQ(walker->y, c.y) << c.name;
        // The walker is removed and a pass run before the next case places its own, so the cases
        // do not meet in the frame.
        walker->destroy();
        game->pass();
    }
}

struct Margin {
    const char* name;
    int x;
    double facing, speed_x;
};

class WalkerMargins : public WalkerTest, public testing::WithParamInterface<Margin> {};

TEST_P(WalkerMargins, TurnsBackIntoTheFrame)
{
    const Margin& c = GetParam();
    // The walker heads for the nearer margin; 465 is the middle of the 930-pixel frame. At x 12 it
    // starts with speed -30 and facing -1.
    W* walker = walker_at(c.x, 300, {{W::speed_x, c.x < 465 ? -30 : 30}, {W::facing, c.x < 465 ? -1 : 1}});
    game->pass();
    EXPECT_EQ(value_of(walker, W::facing), c.facing);
    EXPECT_EQ(value_of(walker, W::speed_x), c.speed_x);
}

// The pairs stand on both sides of the limit. At 12 pixels from an edge (x 12, or 930 - 12 = 918)
// facing and speed are reversed, and at 13 pixels (13 or 917) they are kept.
INSTANTIATE_TEST_SUITE_P(Frame, WalkerMargins,
                         testing::Values(Margin{"TwelveFromTheLeft", 12, 1, 30}, Margin{"ThirteenFromTheLeft", 13, -1, -30},
                                         Margin{"TwelveFromTheRight", 918, -1, -30},
                                         Margin{"ThirteenFromTheRight", 917, 1, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WallCase {
    const char* name;
    bool wall_left;
    double facing;
    double facing_after, speed_x_after;
};

class WalkerWalls : public WalkerTest, public testing::WithParamInterface<WallCase> {};

TEST_P(WalkerWalls, TurnsStandingAtAWallItFaces)
{
    const WallCase& c = GetParam();
    // The speed points the way the walker faces: -40 for facing -1, 40 for facing 1.
    W* walker = walker_at(400, 300,
                          {{W::facing, c.facing}, {W::speed_x, 40 * c.facing}, {W::turn_interval_min, 6},
                           {W::turn_interval_max, 6}});
    floor_under(walker);
    const Box box = probe_box(walker);
    // The wall is 10 pixels wide and touches the side of the probe box without overlapping it.
    // With a left side at 380 it would cover 370 to 380. It reaches from the top of the frame down
    // to the feet.
    wall(c.wall_left ? Box{box.left - 10, 0, 10, box.bottom()} : Box{box.right(), 0, 10, box.bottom()});
    game->pass();
    // The side is noted even when the walker has its back to the wall; only the turn depends on
    // the facing.
    EXPECT_EQ(string_of(walker, W::wall_side), c.wall_left ? "Left" : "Right");
    EXPECT_EQ(value_of(walker, W::facing), c.facing_after);
    EXPECT_EQ(value_of(walker, W::speed_x), c.speed_x_after);
    // A turn at a wall restarts the turn countdown too, here at 6 as both ends of the interval are
    // 6. Without a turn the countdown is not checked.
    if (c.facing_after != c.facing) {
        EXPECT_EQ(value_of(walker, W::turn_countdown), 6);
    }
}

// Unlike a turn at a margin, which reverses the speed, a turn at a wall leaves it at 0. The walker
// facing away keeps its 40.
INSTANTIATE_TEST_SUITE_P(Sides, WalkerWalls,
                         testing::Values(WallCase{"FacingAWallOnTheLeft", true, -1, 1, 0},
                                         WallCase{"FacingAWallOnTheRight", false, 1, -1, 0},
                                         WallCase{"WithItsBackToAWall", true, 1, 1, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Pose {
    const char* name;
    bool on_floor;
    double speed_x, speed_y, facing;
    const char* activity_before;
    int direction_before;
    const char* activity;
    int direction;
    bool restarted;
};

class WalkerPoses : public WalkerTest, public testing::WithParamInterface<Pose> {};

TEST_P(WalkerPoses, ShowsItsActivityFacingItsWay)
{
    const Pose& c = GetParam();
    W* walker = walker_at(400, 300, {{W::speed_x, c.speed_x}, {W::speed_y, c.speed_y}, {W::facing, c.facing}});
    if (c.on_floor)
        floor_under(walker);
    set_string(walker, W::activity, c.activity_before);
    walker->set_direction(c.direction_before);
    // The animation is put on frame 3 first, so that index 0 after the pass tells a restart from
    // an animation that simply carried on.
    walker->force_frame(3);
    walker->restore_frame();
    game->pass();
    EXPECT_EQ(string_of(walker, W::activity), c.activity);
    EXPECT_EQ(walker->get_direction(), c.direction);
    EXPECT_EQ(walker->current_frame_index() == 0, c.restarted);
}

// A left direction mirrors the right one as 16 minus it, modulo 32: walking is 1 and 15, falling
// 31 and 17. A new activity restarts the animation, while a turn within the same activity changes
// only the direction. Off the floor, a speed_y of 0 already counts as falling; jumping needs an
// upward speed.
INSTANTIATE_TEST_SUITE_P(
    Activities, WalkerPoses,
    testing::Values(Pose{"StandsFacingLeft", true, 0, 0, -1, "", 0, "Stopped", 16, true},
                    Pose{"WalksFacingRight", true, 100, 0, 1, "", 16, "Walking", 1, true},
                    Pose{"JumpsFacingLeft", false, 0, -500, -1, "", 0, "Jumping", 14, true},
                    Pose{"FallsFacingRight", false, 0, 0, 1, "Jumping", 2, "Falling", 31, true},
                    Pose{"TurnedWhileWalking", true, -100, 0, -1, "Walking", 1, "Walking", 15, false},
                    Pose{"TurnedWhileStanding", true, 0, 0, 1, "Stopped", 16, "Stopped", 0, false},
                    Pose{"KeepsFallingFacingLeft", false, 0, 200, -1, "Falling", 17, "Falling", 17, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, TheGroupRunsOnlyWhileAWalkerExists)
{
    game->pass();
    EXPECT_FALSE(frame().flag_is_set(group_walkers));
    W* walker = walker_at(400, 300, {{W::gravity, 10}});
    game->pass();
    // The flag is off after the pass with or without a walker, so the speed gained from gravity is
    // what proves that the group ran.
    EXPECT_EQ(value_of(walker, W::speed_y), 10);
    EXPECT_FALSE(frame().flag_is_set(group_walkers)) << "it switches itself off at its end";
}

}  // namespace
