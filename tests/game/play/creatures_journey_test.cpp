// The creatures of the switchworks and the cascade, met on foot from a save in the switchworks:
// the keeper (an NPC) greets the player and turns after it; the wader (a walker) patrols the
// basin and turns at its walls; the greeter (an interact walker) walks up to the player and stands
// beside it facing it; the watcher (a shape shifter) changes shape and shoots at the player, who
// knocks the shot back. Each check is made where it happens, on the real frames.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_grid.h"

namespace {

using testing::IsEmpty;

// Where the journey starts: the switchworks, right of the step, facing right, seven cells left of
// the keeper.
constexpr int start_room_x = 2, start_column = 20, floor_row = 15;

template <typename Type>
FrameObject* the_only(PlaySession& play)
{
    const SelectionList& all = type_instances<Type>(play.game_frame());
    return all.size() == 1 ? all.front() : nullptr;
}

int frame_of(FrameObject* creature)
{
    return static_cast<Active*>(creature)->current_frame_index();
}

class CreaturesJourney : public testing::Test {
protected:
    void journey(PlaySession& play);
    void meet_the_keeper(PlaySession& play);
    void watch_the_wader(PlaySession& play);
    void jump_over_the_basin(PlaySession& play);
    void meet_the_greeter(PlaySession& play);
    void meet_the_watcher(PlaySession& play);
};

void CreaturesJourney::journey(PlaySession& play)
{
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the saved room never became playable";
    ASSERT_EQ(play.room(), "2,0");
    meet_the_keeper(play);
    if (HasFatalFailure())
        return;
    watch_the_wader(play);
    if (HasFatalFailure())
        return;
    jump_over_the_basin(play);
    if (HasFatalFailure())
        return;
    meet_the_greeter(play);
    if (HasFatalFailure())
        return;
    meet_the_watcher(play);
}

// Seven cells away the player counts as gone; walking up to the keeper it plays its opening
// again, and once passed it turns to face right.
void CreaturesJourney::meet_the_keeper(PlaySession& play)
{
    FrameObject* keeper = the_only<NPC_143>(play);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->get_direction(), 16) << "facing the player on its left";
    EXPECT_EQ(value_of(keeper, NPC_143::player_gone), 1) << "the player is farther than 130 pixels";
    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return value_of(keeper, NPC_143::player_gone) == 0; }, 300))
        << "the keeper never greeted the player";
    EXPECT_LT(frame_of(keeper), 33) << "the greeting plays the frames before the loop";
    EXPECT_EQ(keeper->get_direction(), 16);
    ASSERT_TRUE(play.tick_until([&] { return play.player()->x > keeper->x; }, 300));
    play.tick();
    EXPECT_EQ(keeper->get_direction(), 0) << "turned after the player";
    ASSERT_TRUE(play.tick_until([&] { return play.room() == "3,0" && play.playing(); }, 600));
    play.release(right);
}

// The wader walks the basin and turns where a wall touches the side it faces; nothing else turns
// it (its timers never turn it, and the frame's sides are far away).
void CreaturesJourney::watch_the_wader(PlaySession& play)
{
    FrameObject* wader = the_only<Walker_144>(play);
    ASSERT_NE(wader, nullptr);
    double facing = value_of(wader, Walker_144::facing);
    int turns = 0;
    for (int tick = 0; tick < 600 && turns < 2; ++tick) {
        play.tick();
        const double now = value_of(wader, Walker_144::facing);
        if (now == facing)
            continue;
        ++turns;
        EXPECT_EQ(string_of(wader, Walker_144::wall_side), facing == 1 ? "Right" : "Left")
            << "turned without a wall on the side it faced";
        facing = now;
    }
    EXPECT_EQ(turns, 2) << "the wader should turn at both walls of the basin";
    const int x = wader->x;
    play.tick_until([&] { return wader->x != x; }, 120);
    EXPECT_EQ(wader->x > x ? 1 : -1, facing) << "it walks on the way it turned";
}

// A jump (Up in the simple layout of the keys) with Right held takes the player over the basin.
void CreaturesJourney::jump_over_the_basin(PlaySession& play)
{
    const int right = play.control_key("Right"), jump = play.control_key("Up");
    play.hold(right);
    for (int attempt = 0; attempt < 6 && play.player()->x < room_grid::middle_x(12); ++attempt) {
        play.hold(jump);
        play.ticks(20);
        play.release(jump);
        play.ticks(20);
    }
    ASSERT_GE(play.player()->x, room_grid::middle_x(12)) << "still in the basin";
}

// Inside its area the greeter walks up to the player, and stops within half its stop width,
// facing it.
void CreaturesJourney::meet_the_greeter(PlaySession& play)
{
    FrameObject* greeter = the_only<InteractWalker_182>(play);
    ASSERT_NE(greeter, nullptr);
    ASSERT_TRUE(play.tick_until([&] { return value_of(greeter, InteractWalker_182::speed_x) != 0; }, 300))
        << "the greeter never set off";
    play.release(play.control_key("Right"));
    EXPECT_LT(value_of(greeter, InteractWalker_182::speed_x), 0) << "towards the player on its left";
    EXPECT_EQ(greeter->get_direction(), 31) << "the walking pose with the player on the left";
    const int set_off_at = greeter->x;
    ASSERT_TRUE(play.tick_until([&] { return value_of(greeter, InteractWalker_182::speed_x) == 0; }, 300))
        << "the greeter never stopped";
    play.tick();
    EXPECT_LT(greeter->x, set_off_at);
    EXPECT_LE(std::abs(greeter->x - play.player()->x), 32) << "within half of its stop width of 64";
    EXPECT_EQ(greeter->get_direction(), 15) << "standing, facing the player on its left";
}

// Within 200 pixels the watcher turns to its alert frames and shoots towards its face; the
// player knocks the shot back. The shot names no cause of death, so the player lives.
void CreaturesJourney::meet_the_watcher(PlaySession& play)
{
    const std::size_t from = play.trace().size();
    FrameObject* watcher = the_only<ShapeShifter_145>(play);
    ASSERT_NE(watcher, nullptr);
    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return value_of(watcher, ShapeShifter_145::detected) == 1; }, 300))
        << "the watcher never noticed the player";
    play.release(right);
    EXPECT_EQ(watcher->get_direction(), 16) << "facing the player on its left";
    const auto shot = [&]() -> FrameObject* {
        for (FrameObject* bullet : type_instances<DropAndShapeShifterBullet_98>(play.game_frame()))
            if (value_of(bullet, DropAndShapeShifterBullet_98::bullet_kind) == 1)
                return bullet;
        return nullptr;
    };
    ASSERT_TRUE(play.tick_until([&] { return shot() != nullptr; }, 60)) << "no shot";
    EXPECT_LT(value_of(shot(), DropAndShapeShifterBullet_98::velocity_x), 0) << "flying left, towards the player";
    ASSERT_TRUE(
        play.tick_until([&] { return shot() && value_of(shot(), DropAndShapeShifterBullet_98::knocked_back) == 1; },
                        120))
        << "the shot never reached the player";
    EXPECT_GE(frame_of(watcher), 20) << "changed from the idle frames towards the alert ones";
    EXPECT_THAT(play.lines_with("hook death", from), IsEmpty());
}

TEST_F(CreaturesJourney, FromTheSwitchworksPastTheKeeperTheWaderTheGreeterAndTheWatcher)
{
    WorldFolder world;
    resume_game_at(world, start_room_x, 0, start_column, floor_row);
    PlaySession play(world.root());
    journey(play);
    report_trace(play.trace());
}

}  // namespace
