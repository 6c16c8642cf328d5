// Shape shifters notice the player inside their window of distances unless its looks veto it;
// their frames step backwards through the idle loop or forwards through the alert loop, one
// every second tick; while they notice the player they shoot at their rhythm.
#include <gmock/gmock.h>

#include <set>
#include <vector>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

using Shifter = ShapeShifter_145;

class ShapeShifterTest : public CreatureTest {
protected:
    Shifter* shifter_at(int x, int y)
    {
        auto* shifter = place<Shifter>(x, y);
        shifter->set_animation(12);
        return shifter;
    }
    // Whether the shifter notices a player placed from it by (dx, dy), looking that way, after
    // one tick, with the shifter's settings changed as given.
    double noticed(int player_dx, int player_dy, double player_facing, const std::vector<std::pair<int, double>>& settings)
    {
        Shifter* shifter = shifter_at(400, 300);
        for (auto [index, v] : settings)
            set_value(shifter, index, v);
        put_player(400 + player_dx, 300 + player_dy);
        set_player_facing(player_facing);
        game->pass();
        return value_of(shifter, Shifter::detected);
    }
    std::size_t bullets() { return type_instances<DropAndShapeShifterBullet_98>(frame()).size(); }
    // The bullets made since the last call (those that fly off the screen may go in the tick).
    std::size_t new_bullets()
    {
        std::size_t count = 0;
        for (FrameObject* bullet : type_instances<DropAndShapeShifterBullet_98>(frame()))
            count += seen_.insert(bullet).second;
        return count;
    }

private:
    std::set<FrameObject*> seen_;
};

struct Noticing {
    const char* name;
    int player_dx, player_dy;  // the player's place from the shifter's
    double player_facing;
    std::vector<std::pair<int, double>> settings;
    double detected;
};

class ShapeShifterNoticing : public ShapeShifterTest, public testing::WithParamInterface<Noticing> {};

TEST_P(ShapeShifterNoticing, NoticesThePlayerInItsWindow)
{
    const Noticing& c = GetParam();
    EXPECT_EQ(noticed(c.player_dx, c.player_dy, c.player_facing, c.settings), c.detected);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ShapeShifterNoticing,
    testing::Values(Noticing{"InReach", 100, 0, 1, {}, 1}, Noticing{"AtTheHorizontalReach", 200, 0, 1, {}, 0},
                    Noticing{"AtTheVerticalReach", 0, -150, 1, {}, 0}, Noticing{"JustInsideBothReaches", -199, 149, 1, {}, 1},
                    Noticing{"LookedAtWhileFacedIsVetoed", -100, 0, 1, {{Shifter::detect_while_faced, 0}}, 0},
                    Noticing{"LookedAwayFromWhileFacedIsNoticed", -100, 0, -1, {{Shifter::detect_while_faced, 0}}, 1},
                    Noticing{"LookedAwayFromWhileNotFacedIsVetoed", 100, 0, 1, {{Shifter::detect_while_not_faced, 0}}, 0},
                    Noticing{"LookedAtWhileNotFaced", 100, 0, -1, {{Shifter::detect_while_not_faced, 0}}, 1},
                    Noticing{"LevelWithThePlayerIsNeverVetoed", 0, 40, 1,
                             {{Shifter::detect_while_faced, 0}, {Shifter::detect_while_not_faced, 0}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class ShapeShifterDeadZone : public ShapeShifterTest, public testing::WithParamInterface<Noticing> {};

// A player inside the dead zone on either axis is not noticed: being far enough on the other axis
// does not make up for it.
TEST_P(ShapeShifterDeadZone, APlayerInsideTheDeadZoneOnEitherAxisIsNotNoticed)
{
    const Noticing& c = GetParam();
    EXPECT_EQ(noticed(c.player_dx, c.player_dy, c.player_facing, c.settings), c.detected);
}

INSTANTIATE_TEST_SUITE_P(
    EitherAxis, ShapeShifterDeadZone,
    testing::Values(Noticing{"InTheHorizontalDeadZone", 30, 0, 1, {{Shifter::reach_x_min, 50}}, 0},
                    Noticing{"PastTheHorizontalDeadZone", 60, 0, 1, {{Shifter::reach_x_min, 50}}, 1},
                    Noticing{"InTheVerticalDeadZoneOnly", 100, 10, 1, {{Shifter::reach_y_min, 20}}, 0},
                    Noticing{"InTheHorizontalOnePastTheVerticalOne", 30, 40, 1,
                             {{Shifter::reach_x_min, 50}, {Shifter::reach_y_min, 20}}, 0},
                    Noticing{"InTheVerticalOnePastTheHorizontalOne", 60, 10, 1,
                             {{Shifter::reach_x_min, 50}, {Shifter::reach_y_min, 20}}, 0},
                    Noticing{"PastBoth", 60, 40, 1, {{Shifter::reach_x_min, 50}, {Shifter::reach_y_min, 20}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeShifterTest, FacesThePlayer)
{
    Shifter* left = shifter_at(300, 300);
    Shifter* right = shifter_at(500, 300);
    put_player(400, 300);
    game->pass();
    EXPECT_EQ(left->get_direction(), 0);
    EXPECT_EQ(right->get_direction(), 16);
}

struct FrameStep {
    const char* name;
    bool noticed;
    bool even_tick;
    int frame_before, frame_after;
};

class ShapeShifterFrames : public ShapeShifterTest, public testing::WithParamInterface<FrameStep> {};

// Idle loop over frames 0 to 3, alert loop from 5 to 8.
TEST_P(ShapeShifterFrames, StepsOneFrameEverySecondTick)
{
    const FrameStep& c = GetParam();
    Shifter* shifter = shifter_at(400, 300);
    set_value(shifter, Shifter::idle_loop_end, 3);
    set_value(shifter, Shifter::alert_loop_start, 5);
    set_value(shifter, Shifter::alert_loop_end, 8);
    put_player(c.noticed ? 450 : 900, 300);
    shifter->force_frame(c.frame_before);
    set_room_tick(c.even_tick ? 10 : 11);
    game->pass();
    EXPECT_EQ(shifter->current_frame_index(), c.frame_after);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, ShapeShifterFrames,
    testing::Values(FrameStep{"IdleOddTickFallsBackToTheAlertLoopsStart", false, false, 7, 5},
                    FrameStep{"IdleEvenTickStepsBack", false, true, 7, 4},
                    FrameStep{"IdleInsideItsLoop", false, true, 2, 1},
                    FrameStep{"IdleWrapsFromFrameZeroToItsLastFrame", false, true, 0, 3},
                    FrameStep{"IdleOddTickHolds", false, false, 2, 2},
                    FrameStep{"AlertOddTickRisesToTheIdleLoopsEnd", true, false, 1, 3},
                    FrameStep{"AlertEvenTickRisesAndSteps", true, true, 1, 4},
                    FrameStep{"AlertStepsForward", true, true, 6, 7},
                    FrameStep{"AlertWrapsToItsLoopsStart", true, true, 8, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct Rhythm {
    const char* name;
    double first_delay, interval;
    std::vector<int> shots;  // the ticks of noticing, from 1, in which it shoots
};

class ShapeShifterRhythm : public ShapeShifterTest, public testing::WithParamInterface<Rhythm> {};

TEST_P(ShapeShifterRhythm, ShootsWhileItNoticesThePlayer)
{
    const Rhythm& c = GetParam();
    Shifter* shifter = shifter_at(400, 300);
    set_value(shifter, Shifter::first_shot_delay, c.first_delay);
    set_value(shifter, Shifter::shot_interval, c.interval);
    FrameObject* player = put_player(900, 300);
    game->pass();  // not noticed: the countdown holds the first delay
    put_player(450, player->y);
    std::vector<int> shots;
    for (int tick = 1; tick <= 7; ++tick) {
        game->pass();
        if (new_bullets() > 0)
            shots.push_back(tick);
    }
    EXPECT_EQ(shots, c.shots);
}

INSTANTIATE_TEST_SUITE_P(
    Countdown, ShapeShifterRhythm,
    testing::Values(Rhythm{"FirstDelayOneShootsAtOnce", 1, 3, {1, 4, 7}},
                    Rhythm{"FirstDelayZeroWaitsAWholeInterval", 0, 3, {3, 6}},
                    Rhythm{"FirstDelayTwo", 2, 3, {2, 5}}, Rhythm{"IntervalMinusOneNeverShoots", 1, -1, {}},
                    Rhythm{"IntervalZeroNeverShoots", 1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class ShapeShifterSilence : public ShapeShifterTest, public testing::WithParamInterface<Noticing> {};

// A shape shifter shoots only while it notices the player: while it does not, its countdown rests
// at the first delay, and a first delay of 0 does not make it shoot.
TEST_P(ShapeShifterSilence, ShootsOnlyWhileItNoticesThePlayer)
{
    const Noticing& c = GetParam();
    Shifter* shifter = shifter_at(400, 300);
    set_value(shifter, Shifter::first_shot_delay, 0);
    set_value(shifter, Shifter::shot_interval, 3);
    for (auto [index, v] : c.settings)
        set_value(shifter, index, v);
    put_player(400 + c.player_dx, 300 + c.player_dy);
    set_player_facing(c.player_facing);
    ticks(5);
    EXPECT_EQ(value_of(shifter, Shifter::detected), 0);
    EXPECT_EQ(value_of(shifter, Shifter::shot_countdown), 0);
    EXPECT_EQ(bullets(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    NotNoticed, ShapeShifterSilence,
    testing::Values(Noticing{"OutOfReach", 500, 0, 1, {}, 0},
                    Noticing{"InTheDeadZone", 30, 0, 1, {{Shifter::reach_x_min, 50}}, 0},
                    Noticing{"VetoedByItsLooks", -100, 0, 1, {{Shifter::detect_while_faced, 0}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Shooting only while it notices the player, it stops in the tick the player leaves its reach.
TEST_F(ShapeShifterTest, StopsShootingWhenItNoLongerNoticesThePlayer)
{
    Shifter* shifter = shifter_at(400, 300);
    set_value(shifter, Shifter::first_shot_delay, 0);
    set_value(shifter, Shifter::shot_interval, 2);
    FrameObject* player = put_player(450, 300);
    ticks(4);
    ASSERT_GT(new_bullets(), 0u) << "it shoots while it notices the player";
    put_player(900, player->y);
    ticks(6);
    EXPECT_EQ(new_bullets(), 0u);
}

TEST_F(ShapeShifterTest, ItsBulletLeavesAwayFromItsFace)
{
    struct Case {
        int player_x;
        double speed_x;
    } cases[] = {{450, 300}, {350, -300}};
    for (const Case& c : cases) {
        Shifter* shifter = shifter_at(400, 300);
        set_value(shifter, Shifter::first_shot_delay, 1);
        set_value(shifter, Shifter::shot_interval, 50);
        set_value(shifter, Shifter::bullet_speed_x, 300);
        set_value(shifter, Shifter::bullet_speed_y, -40);
        set_value(shifter, Shifter::bullet_gravity, 5);
        set_value(shifter, Shifter::bullet_look, 2.7);
        // A tick without noticing the player loads the first delay; it shoots in the first
        // tick of noticing.
        FrameObject* player = put_player(900, 300);
        game->pass();
        ASSERT_EQ(bullets(), 0u);
        put_player(c.player_x, player->y);
        game->pass();
        ASSERT_EQ(bullets(), 1u) << c.player_x;
        FrameObject* bullet = type_instances<DropAndShapeShifterBullet_98>(frame()).front();
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::velocity_x), c.speed_x);
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::velocity_y), -40);
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::gravity), 5);
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::bullet_kind), 1) << "a bullet, not a drop";
        EXPECT_EQ(bullet->get_direction(), 2);
        EXPECT_EQ(string_of(bullet, DropAndShapeShifterBullet_98::cause), "") << "harmless to the player";
        destroy_all(type_instances<DropAndShapeShifterBullet_98>(frame()));
        shifter->destroy();
        game->pass();
    }
}

}  // namespace
