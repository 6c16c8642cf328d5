// Interact walkers react to the player inside their area: they walk away from it or up to it,
// stand facing it or turning away, stop at walls, and turn round now and then while idle; their
// animation goes on at the frame it had across every change of pose.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

using IW = InteractWalker_182;
using Settings = std::vector<std::pair<int, double>>;

// The tests place a walker with a common set of values, change the few that matter to them, and
// judge its reaction by speed, direction and frame after a tick.
class InteractWalkerTest : public CreatureTest {
protected:
    // The first variant (animation 12), its area 200 by 100, walking at 60, with a turn due in
    // a while.
    IW* walker_at(int x, int y, const Settings& settings = {})
    {
        auto* walker = place<IW>(x, y);
        walker->set_animation(12);
        for (auto [index, v] : Settings{{IW::area_width, 200}, {IW::area_height, 100}, {IW::walk_speed, 60},
                                        {IW::turn_countdown, 50}})
            set_value(walker, index, v);
        // These come second so that a test's value replaces the common one: a turn_countdown of 0
        // given here wins over the 50 above.
        for (auto [index, v] : settings)
            set_value(walker, index, v);
        return walker;
    }
};

struct Area {
    const char* name;
    int player_dx, player_dy;  // the player's place from the walker's
    double in_area;
};

class InteractWalkerArea : public InteractWalkerTest, public testing::WithParamInterface<Area> {};

// The area is centred on the walker, so 200 by 100 reaches 100 to the sides and 50 up and down. A
// player at exactly that distance is outside.
TEST_P(InteractWalkerArea, NoticesThePlayerStrictlyInsideItsArea)
{
    const Area& c = GetParam();
    IW* walker = walker_at(400, 300);
    put_player(400 + c.player_dx, 300 + c.player_dy);
    game->pass();
    EXPECT_EQ(value_of(walker, IW::in_area), c.in_area);
}

// Each edge case leaves the other offset at 0, so only the edge it names can decide. The names
// become part of the test names, where googletest accepts no spaces.
INSTANTIATE_TEST_SUITE_P(Edges, InteractWalkerArea,
                         testing::Values(Area{"Inside", 99, 49, 1}, Area{"AtTheSide", 100, 0, 0},
                                         Area{"AtTheOtherSide", -100, 0, 0}, Area{"AtTheTop", 0, -50, 0},
                                         Area{"AtTheBottom", 0, 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Reaction {
    const char* name;
    Settings settings;
    int player_dx;
    double speed_x;
    int direction;
};

class InteractWalkerReaction : public InteractWalkerTest, public testing::WithParamInterface<Reaction> {};

// While walking, the direction follows the side the player is on and not the way the walker goes:
// 17 for a player on the right, 31 for one on the left or level. Standing, it is 1 to the right
// and 15 to the left, and a level player counts as on the left.
TEST_P(InteractWalkerReaction, WalksOrStandsByTheSettings)
{
    const Reaction& c = GetParam();
    IW* walker = walker_at(400, 300, c.settings);
    put_player(400 + c.player_dx, 300);
    game->pass();
    EXPECT_EQ(value_of(walker, IW::speed_x), c.speed_x);
    EXPECT_EQ(walker->get_direction(), c.direction);
}

// With a stop_width of 40 a player 20 pixels away makes the walker stand and one 50 away does not.
// The cases leave open where exactly between them the limit lies.
INSTANTIATE_TEST_SUITE_P(
    Settings, InteractWalkerReaction,
    testing::Values(
        Reaction{"FleesRightFromAPlayerOnItsLeft", {}, -50, 60, 31},
        Reaction{"FleesLeftFromAPlayerOnItsRight", {}, 50, -60, 17},
        Reaction{"FleesLeftFromAPlayerLevelWithIt", {}, 0, -60, 31},
        Reaction{"ApproachesAPlayerOnItsRight", {{IW::approach_player, 1}, {IW::stop_width, 40}}, 50, 60, 17},
        Reaction{"ApproachesAPlayerOnItsLeft", {{IW::approach_player, 1}, {IW::stop_width, 40}}, -50, -60, 31},
        Reaction{"StopsNearThePlayerFacingIt", {{IW::approach_player, 1}, {IW::stop_width, 40}, {IW::face_player, 1}},
                 20, 0, 1},
        Reaction{"StopsNearThePlayerTurningAway", {{IW::approach_player, 1}, {IW::stop_width, 40}}, 20, 0, 15},
        Reaction{"StandsFacingAPlayerLevelWithIt", {{IW::approach_player, 1}, {IW::face_player, 1}}, 0, 0, 15},
        Reaction{"AnyOtherApproachStands", {{IW::approach_player, 2}}, 50, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractWalkerTest, AWallOnTheSideItWalksToStopsIt)
{
    // The third case has its wall behind the walker's back: fleeing left, it is not held by a wall
    // on the right.
    struct Case {
        int player_dx;  // the player on the other side than the wall: the walker flees towards it
        bool wall_left;
        double speed_x;
        int direction;
    } cases[] = {{50, true, 0, 1}, {-50, false, 0, 15}, {50, false, -60, 17}};
    for (const Case& c : cases) {
        // Facing the player makes the direction of a stopped walker tell the player's side, 1 for
        // right and 15 for left.
        IW* walker = walker_at(400, 300, {{IW::face_player, 1}});
        const Box box = probe_box(walker);
        // The wall touches the walker's box without overlapping it, so it is found only by looking
        // a step ahead.
        wall(c.wall_left ? Box{box.left - 10, box.top, 10, box.height} : Box{box.right(), box.top, 10, box.height});
        put_player(400 + c.player_dx, 300);
        game->pass();
        EXPECT_EQ(value_of(walker, IW::speed_x), c.speed_x) << c.player_dx;
        EXPECT_EQ(walker->get_direction(), c.direction) << c.player_dx;
        EXPECT_EQ(walker->x, 400) << "the probe leaves it in place";
        walker->destroy();
        // A wall left standing would also stop the walker of the next case.
        frame().layers[2]->clear_background();
        game->pass();
    }
}

TEST_F(InteractWalkerTest, IdleItTurnsRoundAtItsIntervals)
{
    // A countdown of 0 turns the walker in the first tick, and equal bounds make every later
    // interval 3 ticks.
    IW* walker = walker_at(400, 300, {{IW::turn_countdown, 0}, {IW::turn_interval_min, 3}, {IW::turn_interval_max, 3}});
    // At 500 pixels the player is far outside the area, which leaves the walker idle.
    put_player(900, 300);
    // The facing and pose after each tick: a turn in the first, then every third.
    const int poses[] = {16, 16, 16, 0, 0, 0, 16};
    for (int pose : poses) {
        game->pass();
        EXPECT_EQ(walker->get_direction(), pose);
    }
}

TEST_F(InteractWalkerTest, AnIntervalOfZeroTurnsItOnceOnly)
{
    // Only a countdown of exactly 0 turns the walker. With an interval of 0 it drops below 0 after
    // the first turn and does not come back, so the facing changes from 1 to 0 and stays.
    IW* walker = walker_at(400, 300, {{IW::turn_countdown, 0}, {IW::idle_facing, 1}});
    put_player(900, 300);
    ticks(5);
    EXPECT_EQ(value_of(walker, IW::idle_facing), 0);
    EXPECT_EQ(walker->get_direction(), 0);
    EXPECT_LT(value_of(walker, IW::turn_countdown), 0);
}

TEST_F(InteractWalkerTest, ItsFrameGoesOnAcrossAChangeOfPose)
{
    // Frame 20 of the idle pose becomes 9 because the walking pose ends there, while frame 5
    // exists in both and is kept.
    struct Case {
        int player_dx;
        int frame_before;
        int direction;
        int frame_after;  // clamped to the frames of the new pose
    } cases[] = {{900, 20, 0, 20}, {50, 20, 17, 9}, {-50, 5, 31, 5}};
    for (const Case& c : cases) {
        IW* walker = walker_at(400, 300, {{IW::idle_facing, 0}});
        // The direction comes first, so that the frame is forced within the idle pose, which has a
        // frame 20.
        walker->set_direction(0);
        walker->force_frame(c.frame_before);
        put_player(400 + c.player_dx, 300);
        game->pass();
        EXPECT_EQ(walker->get_direction(), c.direction) << c.player_dx;
        EXPECT_EQ(walker->current_frame_index(), c.frame_after) << c.player_dx;
        // A frame still forced would hold the animation still after the change.
        EXPECT_EQ(walker->forced_frame, -1) << c.player_dx;
        walker->destroy();
        game->pass();
    }
}

TEST_F(InteractWalkerTest, FallsUpToItsLimitAndStopsOnABlockedStep)
{
    // 40 plus a gravity of 30 would be 70, which the limit cuts to 50.
    IW* walker = walker_at(400, 300, {{IW::gravity, 30}, {IW::fall_limit, 50}, {IW::speed_y, 40}});
    put_player(900, 300);
    game->pass();
    EXPECT_EQ(value_of(walker, IW::speed_y), 50);
    // 3 holds both block bits. The vertical one, 2, is used up and stops the fall, even against
    // the gravity of the same tick, and 1 remains.
    set_value(walker, IW::blocked, 3);
    game->pass();
    EXPECT_EQ(value_of(walker, IW::speed_y), 0);
    EXPECT_EQ(value_of(walker, IW::blocked), 1) << "a horizontal block is left for later";
}

}  // namespace
