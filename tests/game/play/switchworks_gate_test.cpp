// The switchworks' gate (room 2,0) and the stone post above it, played by keys from games resumed
// on the switchworks' floor. Right with Up, which climbs a wall, takes Quobb up the shut gate and
// its post and over the top; once the lever has sunk the gate, Right with Up twice takes Quobb out
// of the gate's slot. Nowhere is Quobb held on a wall: climbing, it always reaches a top or lets
// go, and never hangs still under an overhang while the keys say climb on.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_grid.h"

namespace {

// The lever stands in column 5: a game resumed left of it walks onto it, one resumed right of it
// finds the gate shut.
constexpr int switchworks_x = 2, before_the_lever_column = 3, past_the_lever_column = 6, floor_row = 15;
// The gate sinks into its slot in column 9 under the post; the floor left of it ends at column 8.
constexpr int gate_column = 9;
// A climber that has not moved for this many ticks with Up held is held on the wall.
constexpr int held_ticks = 30;

class SwitchworksGate : public ResumedPlay {
protected:
    // The game resumed on the switchworks' floor in the column, playing.
    void start_at(int column)
    {
        ASSERT_NO_FATAL_FAILURE(play_at(switchworks_x, column, floor_row));
        play_->after_each_tick([this] { watch_the_climb(); });
        floor_y_ = play_->player()->y;
    }

    // While Up is held, the longest time Quobb clung to a wall without moving.
    void watch_the_climb()
    {
        FrameObject* player = play_->player();
        const bool clinging = climbing_ && player && value_of(player, Quobb_52::on_wall) == 1;
        still_ = clinging && player->x == last_x_ && player->y == last_y_ ? still_ + 1 : 0;
        longest_still_ = std::max(longest_still_, still_);
        if (player) {
            last_x_ = player->x;
            last_y_ = player->y;
        }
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
    FrameObject* gate() const { return first_instance<Door_119>(play_->game_frame()); }

    bool climbing_ = false;
    int floor_y_ = 0, still_ = 0, longest_still_ = 0, last_x_ = 0, last_y_ = 0;
};

// At the shut gate, Right with Up climbs the gate and the post above it, and goes over the top.
TEST_F(SwitchworksGate, RightAndUpAtTheShutGateClimbOverItsPost)
{
    ASSERT_NO_FATAL_FAILURE(start_at(past_the_lever_column));
    PlaySession& play = *play_;
    play.hold(play.control_key("Right"));
    ASSERT_TRUE(play.tick_until([&] { return value_of(play.player(), Quobb_52::blocked_right) == 1; }, 120));
    EXPECT_EQ(string_of(gate(), Door_119::state), "Not Triggered");
    const bool over = climb_right(
        [&] { return play.player()->x >= room_grid::left_x(gate_column + 1) && play.player()->y == floor_y_; }, 300);
    EXPECT_LT(longest_still_, held_ticks) << "held on the post's wall";
    EXPECT_TRUE(over) << "not over the post and down on the floor beyond it";
}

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
    for (int time = 0; time < 2; ++time) {
        climb_right([] { return false; }, 30);
        play.ticks(10);
    }
    EXPECT_LT(longest_still_, held_ticks) << "held in the slot";
    play.ticks(30);
    EXPECT_LE(play.player()->y, floor_y_) << "not out of the slot";
    EXPECT_GE(play.player()->x, room_grid::left_x(gate_column + 1));
    EXPECT_THAT(play.lines_with("hook death"), testing::IsEmpty());
}

}  // namespace
