// Popcorn probe the floor and the walls beside them while they do not rise, count down on the
// floor and jump (or escape from a player near them) toward the free side, fall under their
// gravity, and show the pose of standing, rising or falling on the side they face.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <utility>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

using Popcorn = Popcorn_202;

// Places a popcorn, runs single ticks on it and compares the values, pose and frame that come out.
// Each test starts from popcorn_at, whose settings have equal lower and upper bounds, so the drawn
// numbers are known in advance; surround adds walls where needed, a few values are changed, and
// events() or game->pass() runs the tick. Cases of one test share a room: each ends by destroying
// its popcorn and running a pass, and cases with walls first clear layer 2. The last fixture
// repeats this without a player.
class PopcornTest : public CreatureTest {
protected:
    // A popcorn of the first variant facing right, far from its next jump, whose jumps go 5
    // pixels a tick up and 3 sideways (escapes 7 and 4) and which falls by 20 a tick up to 900.
    Popcorn* popcorn_at(int x, int y)
    {
        auto* popcorn = place<Popcorn>(x, y);
        popcorn->set_animation(12);
        // Speeds count in hundredths of a pixel a tick, so 500 is 5 pixels. A timer of 10 cannot
        // run out in a one-tick test. The record of blocked moves must be set to 0 here, as a new
        // popcorn starts with 1 and would lose its sideways speed in the first tick.
        const std::pair<int, double> settings[] = {
            {Popcorn::jump_min, 500},   {Popcorn::jump_max, 500},   {Popcorn::jump_x_min, 300},
            {Popcorn::jump_x_max, 300}, {Popcorn::escape_min, 700}, {Popcorn::escape_max, 700},
            {Popcorn::escape_x_min, 400}, {Popcorn::escape_x_max, 400}, {Popcorn::gravity, 20},
            {Popcorn::fall_limit, 900}, {Popcorn::interval_min, 30}, {Popcorn::interval_max, 30},
            {Popcorn::jump_timer, 10},  {Popcorn::facing, 1},       {Popcorn::blocked, 0}};
        for (auto [index, amount] : settings)
            set_value(popcorn, index, amount);
        popcorn->set_direction(0);
        return popcorn;
    }
    // The floor under the popcorn's probe picture, and walls touching it on the sides asked for.
    void surround(Popcorn* popcorn, bool floor, bool left_wall, bool right_wall)
    {
        const CollisionBox box = box_in_direction(popcorn, 8);
        // The floor starts at the box's lower edge and reaches 40 pixels past it on both sides, so
        // a popcorn that drifts a little still stands on it.
        if (floor)
            wall({box.x1 - 40, box.y2, box.x2 - box.x1 + 80, 10});
        // A side wall abuts the box without overlapping it and ends one pixel above the floor's
        // top, so it cannot pass for a floor. For a box from y 290 to 310 it starts at 270, is 39
        // high and ends at 309.
        if (left_wall)
            wall({box.x1 - 10, box.y1 - 20, 10, box.y2 - box.y1 + 19});
        if (right_wall)
            wall({box.x2, box.y1 - 20, 10, box.y2 - box.y1 + 19});
    }
    void events() { frame().handle_events(); }
    static double value(const FrameObject* popcorn, int index) { return value_of(popcorn, index); }
};

TEST_F(PopcornTest, TheProbeFindsTheFloorAndSendsJumpsAwayFromTheWalls)
{
    // The side is the free one, opposite the wall. Between two walls the right wall's answer
    // replaces the left one's, which gives "Left" although that side is closed too.
    struct Case {
        const char* name;
        bool floor, left_wall, right_wall;
        double on_floor;
        const char* side;
    } cases[] = {
        {"free space", false, false, false, 0, "Both"},
        {"on the floor", true, false, false, 1, "Both"},
        {"a wall on the left", true, true, false, 1, "Right"},
        {"a wall on the right", true, false, true, 1, "Left"},
        {"walls on both sides: the right one is looked at last", true, true, true, 1, "Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Walls outlive the popcorn they were built around; uncleared, the case with a wall on the
        // right would still have the left wall of the case before.
        frame().layers[2]->clear_background();
        auto* popcorn = popcorn_at(400, 300);
        surround(popcorn, c.floor, c.left_wall, c.right_wall);
        popcorn->force_frame(5);  // after the surround's look at direction 8, which has one frame
        // With gravity the popcorn in free space would gain speed downwards, and its place and
        // pose could no longer be expected to stay.
        set_value(popcorn, Popcorn::gravity, 0);
        events();
        EXPECT_EQ(value(popcorn, Popcorn::on_floor), c.on_floor);
        EXPECT_EQ(string_of(popcorn, Popcorn::jump_side), c.side);
        EXPECT_EQ(popcorn->x, 400);
        EXPECT_EQ(popcorn->y, 300);
        EXPECT_EQ(popcorn->current_frame_index(), 5) << "the probe puts the frame back";
        EXPECT_EQ(popcorn->get_direction(), 0) << "standing, or keeping its pose in the air";
        popcorn->destroy();
        game->pass();
    }
}

TEST_F(PopcornTest, ARisingPopcornIsNotProbedAndKeepsItsSide)
{
    auto* popcorn = popcorn_at(400, 300);
    surround(popcorn, true, true, false);
    // On this floor beside this wall a probe would give 1 and "Right". Starting from "Left" makes
    // a skipped probe visible.
    set_string(popcorn, Popcorn::jump_side, "Left");
    set_value(popcorn, Popcorn::speed_y, -1);
    // A gravity of 20 would turn the speed of -1 into 19 within the tick, a fall and not a rise.
    set_value(popcorn, Popcorn::gravity, 0);
    events();
    EXPECT_EQ(value(popcorn, Popcorn::on_floor), 0);
    EXPECT_EQ(string_of(popcorn, Popcorn::jump_side), "Left");
    EXPECT_EQ(string_of(popcorn, Popcorn::pose), "Jumping");
    EXPECT_EQ(popcorn->get_direction(), 1);
}

TEST_F(PopcornTest, OnTheFloorItCountsDownAndJumpsTowardTheFreeSide)
{
    struct Case {
        const char* name;
        bool left_wall, right_wall;
        double speed_x;  // 0: either way
    } cases[] = {
        {"both sides free", false, false, 0},
        {"away from a wall on the left", true, false, 300},
        {"away from a wall on the right", false, true, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame().layers[2]->clear_background();
        auto* popcorn = popcorn_at(400, 300);
        surround(popcorn, true, c.left_wall, c.right_wall);
        // From 2, the first tick only counts down to 1; the second ends the count, jumps and draws
        // the next interval.
        set_value(popcorn, Popcorn::jump_timer, 2);
        events();
        EXPECT_EQ(value(popcorn, Popcorn::jump_timer), 1);
        events();
        // The jump: 5 pixels a tick up, less this tick's gravity, and a fresh interval.
        EXPECT_EQ(value(popcorn, Popcorn::speed_y), -480);
        EXPECT_EQ(value(popcorn, Popcorn::jump_timer), 30);
        // With both sides free the sign is left open and only the size is checked.
        if (c.speed_x == 0)
            EXPECT_EQ(std::abs(value(popcorn, Popcorn::speed_x)), 300);
        else
            EXPECT_EQ(value(popcorn, Popcorn::speed_x), c.speed_x);
        // The jump also turns the popcorn: facing takes the sign of the new sideways speed.
        EXPECT_EQ(value(popcorn, Popcorn::facing), value(popcorn, Popcorn::speed_x) > 0 ? 1 : -1);
        EXPECT_EQ(string_of(popcorn, Popcorn::jump_request), "");
        popcorn->destroy();
        game->pass();
    }
}

TEST_F(PopcornTest, APlayerStrictlyInsideTheDetectionBoxMakesItEscape)
{
    struct Case {
        const char* name;
        int player_dx, player_dy;
        bool escapes;
    } cases[] = {
        {"the player on it", 0, 0, true},
        {"just inside across", 49, 0, true},
        {"on the edge across", 50, 0, false},
        {"on the edge down", 0, -30, false},
        {"just inside down", 0, 29, true},
    };
    put_player(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame().layers[2]->clear_background();
        auto* popcorn = popcorn_at(400, 300);
        // Width and height span the whole box with the popcorn at its centre, so 100 reaches 50
        // pixels to either side and 60 reaches 30 up and down. The comparison is strict: 49 across
        // is inside, 50 is not.
        set_value(popcorn, Popcorn::detect_width, 100);
        set_value(popcorn, Popcorn::detect_height, 60);
        // The wall on the left leaves only the right free, so an escape has the one possible
        // sideways speed of 400.
        surround(popcorn, true, true, false);
        put_player(400 + c.player_dx, 300 + c.player_dy);
        events();
        // An escape gives -700 + 20 = -680; a popcorn that stays has just the 20 of gravity.
        EXPECT_EQ(value(popcorn, Popcorn::speed_y), c.escapes ? -680 : 20) << "with this tick's gravity";
        EXPECT_EQ(value(popcorn, Popcorn::speed_x), c.escapes ? 400 : 0);
        // Without an escape the timer goes from 10 to 9; an escape draws a whole new interval of
        // 30, though the old one had not run out.
        EXPECT_EQ(value(popcorn, Popcorn::jump_timer), c.escapes ? 30 : 9) << "an escape restarts the interval";
        popcorn->destroy();
        game->pass();
    }
}

TEST_F(PopcornTest, AJumpIntervalOfZeroJumpsInEveryTickOnTheFloor)
{
    auto* popcorn = popcorn_at(400, 300);
    surround(popcorn, true, false, false);
    set_value(popcorn, Popcorn::interval_min, 0);
    set_value(popcorn, Popcorn::interval_max, 0);
    set_value(popcorn, Popcorn::jump_timer, 0);
    for (int tick = 0; tick < 3; ++tick) {
        // The jump before left the speed at -480, and a rising popcorn is not probed: without this
        // reset it would not find the floor and could not jump again.
        set_value(popcorn, Popcorn::speed_y, 0);
        events();
        EXPECT_EQ(value(popcorn, Popcorn::speed_y), -480) << "tick " << tick;
        // Back to the height at which the probe meets the floor. The sideways drift of 3 pixels a
        // tick may stay, as the floor reaches far enough.
        popcorn->set_y(300);
    }
}

TEST_F(PopcornTest, StoppedMovesClearTheSpeedOfTheirAxis)
{
    // The record works as two bits: 1 clears the sideways speed, 2 the vertical one, 3 both and 0
    // neither.
    struct Case {
        double blocked, speed_x, speed_y;
    } cases[] = {{1, 0, 600}, {2, 500, 0}, {3, 0, 0}, {0, 500, 600}};
    for (const Case& c : cases) {
        auto* popcorn = popcorn_at(400, 100);
        set_value(popcorn, Popcorn::gravity, 0);
        set_value(popcorn, Popcorn::blocked, c.blocked);
        set_value(popcorn, Popcorn::speed_x, 500);
        set_value(popcorn, Popcorn::speed_y, 600);
        events();
        EXPECT_EQ(value(popcorn, Popcorn::speed_x), c.speed_x) << "record " << c.blocked;
        EXPECT_EQ(value(popcorn, Popcorn::speed_y), c.speed_y) << "record " << c.blocked;
        // The record is used up in the tick, so an old stop cannot clear a later speed.
        EXPECT_EQ(value(popcorn, Popcorn::blocked), 0) << "record " << c.blocked;
        popcorn->destroy();
        game->pass();
    }
    // Placed without popcorn_at, which would overwrite the starting record.
    auto* fresh = place<Popcorn>(400, 100);
    EXPECT_EQ(value(fresh, Popcorn::blocked), 1) << "a new popcorn clears its first sideways speed";
}

TEST_F(PopcornTest, ThePoseFollowsTheVerticalSpeedOnTheSideItFaces)
{
    // The sideways speed decides the side, and facing counts only when that speed is 0: moving
    // left with facing 1 still gives 15. The directions mirror each other, 1 with 15 for rising
    // and 31 with 17 for falling.
    struct Case {
        const char* name;
        double speed_x, speed_y, facing;
        const char* pose;
        int direction;
    } cases[] = {
        {"rising to the right", 100, -300, 1, "Jumping", 1},
        {"rising to the left", -100, -300, 1, "Jumping", 15},
        {"falling, moving left", -100, 300, 1, "Falling", 17},
        {"falling straight down, facing right", 0, 300, 1, "Falling", 31},
        {"falling straight down, facing left", 0, 300, -1, "Falling", 17},
        {"at the top of a jump it keeps its pose", 0, 0, -1, "Standing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popcorn = popcorn_at(400, 100);
        set_value(popcorn, Popcorn::gravity, 0);
        set_value(popcorn, Popcorn::speed_x, c.speed_x);
        set_value(popcorn, Popcorn::speed_y, c.speed_y);
        set_value(popcorn, Popcorn::facing, c.facing);
        // Puts the popcorn on frame 3 without holding it there. A change of pose then shows as
        // frame 0, a kept pose as frame 3.
        popcorn->force_frame(3);
        popcorn->restore_frame();
        events();
        EXPECT_EQ(string_of(popcorn, Popcorn::pose), c.pose);
        EXPECT_EQ(popcorn->get_direction(), c.direction);
        EXPECT_EQ(string_of(popcorn, Popcorn::playing_pose), c.pose);
        // A new pose plays from its first frame.
        EXPECT_EQ(popcorn->current_frame_index(), std::string(c.pose) == "Standing" ? 3 : 0);
        popcorn->destroy();
        game->pass();
    }
}

TEST_F(PopcornTest, TheGroupRunsOnlyWhileAPopcornIsInTheRoom)
{
    game->pass();
    EXPECT_FALSE(frame().flag_is_set(group_popcorn));
    auto* popcorn = popcorn_at(400, 100);
    set_value(popcorn, Popcorn::gravity, 20);
    set_value(popcorn, Popcorn::blocked, 0);
    game->pass();
    // The speed shows that the group ran during the pass, although its flag is off again by the
    // end of it, just as after the pass without a popcorn.
    EXPECT_EQ(value(popcorn, Popcorn::speed_y), 20);
    EXPECT_FALSE(frame().flag_is_set(group_popcorn));
}

// A room whose save names neither body. Only a popcorn on the floor looks for the player: in the
// air nothing is reported in a whole tick, on the floor the missing player is, and no escape
// follows.
class PopcornWithoutAPlayer : public PopcornTest {
protected:
    // Set in the constructor, which runs before SetUp, so the name is in place when the room is
    // prepared.
    PopcornWithoutAPlayer() { start.body = "Nobody"; }
};

TEST_F(PopcornWithoutAPlayer, OnlyAPopcornOnTheFloorLooksForThePlayer)
{
    ASSERT_EQ(player(), nullptr);
    auto* popcorn = popcorn_at(400, 300);
    testing::internal::CaptureStdout();
    events();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Built only after the tick in the air, and measured from the popcorn's present place, so the
    // floor fits even if it has fallen a little.
    surround(popcorn, true, false, false);
    testing::internal::CaptureStdout();
    events();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fatal error: invalid instance count\n");
    // Two ticks have run but the timer only went from 10 to 9: the one in the air did not count.
    EXPECT_EQ(value(popcorn, Popcorn::jump_timer), 9) << "counted down, with no escape";
}

}  // namespace
