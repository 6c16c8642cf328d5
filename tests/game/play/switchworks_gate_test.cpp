// The switchworks' gate (room 2,0), two doors under a wall that runs up to the room's top, played
// by keys from games resumed on the switchworks' floor. Without the lever nothing takes Quobb past
// the shut gate: walking, jumping and climbing end on the side Quobb came from (a climber goes up
// the wall, out of the room's top, and comes back in at the bottom before the gate). Once the lever
// has sunk the gate, Right with Up twice takes Quobb out of the gate's slot. Nowhere is Quobb held
// on a wall: climbing, it always reaches a top or lets go, and never hangs still under an overhang
// while the keys say climb on.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_grid.h"

namespace {

// The lever stands in column 5: a game resumed left of it walks onto it, one resumed right of it
// finds the gate shut.
constexpr int switchworks_x = 2, before_the_lever_column = 3, past_the_lever_column = 6, floor_row = 15;
// The gate's doors stand in columns 9 and 10 and sink into their slot; the floor left of it ends
// at column 8.
constexpr int gate_column = 9, beyond_the_gate_column = 11;
// A climber that has not moved for this many ticks with Up held is held on the wall.
constexpr int held_ticks = 30;
// Long enough to climb the wall twice, out of the room's top and back.
constexpr int trying_ticks = 500;

class SwitchworksGate : public ResumedPlay {
protected:
    // The game resumed on the switchworks' floor in the column, playing.
    void start_at(int column)
    {
        ASSERT_NO_FATAL_FAILURE(play_at(switchworks_x, column, floor_row));
        play_->after_each_tick([this] { watch(); });
        floor_y_ = play_->player()->y;
    }

    // While Up is held, the longest time Quobb clung to a wall without moving; and the farthest
    // right that Quobb came.
    void watch()
    {
        FrameObject* player = play_->player();
        if (!player)
            return;
        const bool clinging = climbing_ && value_of(player, Quobb_52::on_wall) == 1;
        still_ = clinging && player->x == last_x_ && player->y == last_y_ ? still_ + 1 : 0;
        longest_still_ = std::max(longest_still_, still_);
        last_x_ = player->x;
        last_y_ = player->y;
        if (play_->group_on(group_in_room_play))
            farthest_x_ = std::max(farthest_x_, player->x);
    }
    // Right and Up held together until the condition holds after a tick, at most `limit` ticks;
    // true when it held.
    bool climb_right(const std::function<bool()>& condition, int limit)
    {
        const int right = play_->control_key("Right"), up = play_->control_key("Up");
        play_->hold(right);
        play_->hold(up);
        climbing_ = true;
        const bool held = play_->tick_until(condition, limit);
        climbing_ = false;
        play_->release(up);
        play_->release(right);
        return held;
    }
    std::vector<FrameObject*> shut_doors() const
    {
        std::vector<FrameObject*> shut;
        for (FrameObject* door : type_instances<Door_119>(play_->game_frame()))
            if (string_of(door, Door_119::state) == "Not Triggered")
                shut.push_back(door);
        return shut;
    }

    bool climbing_ = false;
    int floor_y_ = 0, still_ = 0, longest_still_ = 0, last_x_ = 0, last_y_ = 0, farthest_x_ = 0;
};

// The keys of one way to try the shut gate: Right held throughout, Up held throughout or tapped
// every `tap_every` ticks.
struct Try {
    const char* name;
    bool up_held;
    int tap_every;
};

class SwitchworksGateShut : public SwitchworksGate, public testing::WithParamInterface<Try> {};

TEST_P(SwitchworksGateShut, NothingButTheLeverTakesQuobbPastIt)
{
    ASSERT_NO_FATAL_FAILURE(start_at(past_the_lever_column));
    PlaySession& play = *play_;
    ASSERT_EQ(shut_doors().size(), 2u);
    const int right = play.control_key("Right"), up = play.control_key("Up");
    const std::size_t from = play.trace().size();
    play.hold(right);
    if (GetParam().up_held) {
        play.hold(up);
        climbing_ = true;
    }
    for (int tick = 0; tick < trying_ticks; ++tick) {
        if (GetParam().tap_every && tick % GetParam().tap_every == 0)
            play.tap(up);
        play.tick();
    }
    play.release(up);
    play.release(right);
    climbing_ = false;

    // Down, held, slides Quobb down the wall it clings to, to the floor.
    const int down = play.control_key("Down");
    play.hold(down);
    play.tick_until([&] { return play.playing() && play.player()->y == floor_y_; }, 300);
    play.release(down);
    play.ticks(30);

    EXPECT_EQ(shut_doors().size(), 2u);
    EXPECT_LT(farthest_x_, room_grid::left_x(gate_column)) << "past the shut gate";
    EXPECT_TRUE(play.playing());
    EXPECT_EQ(play.room(), "2,0");
    EXPECT_EQ(play.player()->y, floor_y_) << "not down on the floor before the gate";
    EXPECT_LT(longest_still_, held_ticks) << "held on the wall";
    EXPECT_THAT(play.lines_with("hook death", from), testing::IsEmpty());
    if (GetParam().up_held) {
        EXPECT_THAT(play.lines_with("hook room_leaving Top", from), testing::Not(testing::IsEmpty()))
            << "never climbed out of the room's top";
    }
}

INSTANTIATE_TEST_SUITE_P(DemoWorld, SwitchworksGateShut,
                         testing::Values(Try{"Walking", false, 0}, Try{"Jumping", false, 40},
                                         Try{"Climbing", true, 0}),
                         [](const testing::TestParamInfo<Try>& info) { return std::string(info.param.name); });

// Walking onto the lever sinks the gate; Quobb drops into its slot, and Right with Up, twice,
// climbs out of it onto the floor beyond.
TEST_F(SwitchworksGate, RightAndUpTwiceClimbOutOfTheGatesSlot)
{
    ASSERT_NO_FATAL_FAILURE(start_at(before_the_lever_column));
    PlaySession& play = *play_;
    play.hold(play.control_key("Right"));
    ASSERT_TRUE(play.tick_until([&] { return !play.lines_with("hook sprite_greyswitch_pressed Lever").empty(); }, 120));
    ASSERT_TRUE(play.tick_until([&] { return play.player()->y > floor_y_; }, 300)) << "never dropped into the slot";
    play.release(play.control_key("Right"));
    play.ticks(20);
    EXPECT_THAT(shut_doors(), testing::IsEmpty());
    for (int time = 0; time < 2; ++time) {
        climb_right([] { return false; }, 30);
        play.ticks(10);
    }
    EXPECT_LT(longest_still_, held_ticks) << "held in the slot";
    play.ticks(30);
    EXPECT_LE(play.player()->y, floor_y_) << "not out of the slot";
    EXPECT_GE(play.player()->x, room_grid::left_x(beyond_the_gate_column));
    EXPECT_THAT(play.lines_with("hook death"), testing::IsEmpty());
}

}  // namespace
