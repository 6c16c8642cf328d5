// Green switches fill the timer, the countdown shows it, and time blocks turn solid or passable
// by its state, pasting and removing their obstacles.
#include <gmock/gmock.h>

#include "tests/game/events/blocks/block_fixture.h"

namespace {

class TimeBlockTest : public BlockTest {};

// Each case runs one tick with the player offset from a fresh switch at 300, 200, then moves the
// player away and checks the release. Direction 2 is the pressed switch and 1 the released one.
TEST_F(TimeBlockTest, StandingOnAGreenSwitchPressesItAndFillsTheTimer)
{
    // The figures amount to a gain of 3 in a pressed tick, capped at 580 before the tick takes its
    // one off: 0 + 3 - 1 = 2, while 579 and 580 both reach 580 and end at 579. An untouched timer
    // at 0 stays there and does not go to -1.
    struct Case {
        const char* name;
        int dx, dy;     // the player from the switch
        bool ball_too;  // two player bodies in the room
        double timer;   // before the tick
        int direction;  // of the switch after the tick
        double timer_after;
        std::size_t down_sounds;
    } cases[] = {
        // The timer after the tick: in-room play takes one off at the end of every tick.
        {"on it", 0, 0, false, 0, 2, 2, 1},
        {"at the box corner", 9, 13, false, 0, 2, 2, 1},
        {"just outside", 10, 0, false, 0, 1, 0, 0},
        {"below, outside", 0, -14, false, 0, 1, 0, 0},
        {"near the top", 0, 0, false, 579, 2, 579, 1},
        {"timer full", 0, 0, false, 580, 2, 579, 1},
        {"two bodies", 0, 0, true, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto* green = place<TimeBlockSwitch_110>(300, 200);
        put_player(300 + c.dx, 200 + c.dy);
        set_value(timer(), CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks, c.timer);
        // With two bodies the switch stays released and the timer empty. This case stands last
        // because the loop does not turn the ball back into the character before another case
        // would place the player.
        if (c.ball_too)
            transform_tick();
        else
            game->pass();
        EXPECT_EQ(green->get_direction(), c.direction) << c.name;
        EXPECT_EQ(value_of(timer(), CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks),
                  c.timer_after)
            << c.name;
        EXPECT_EQ(sounds("Switch Down"), c.down_sounds) << c.name;
        // Stepping off releases it with its sound.
        if (!c.ball_too) {
            put_player(600, 300);
            game->pass();
            EXPECT_EQ(green->get_direction(), 1) << c.name;
            // The count of press sounds serves again: a switch that went down makes one release
            // sound, and one that never went down makes none.
            EXPECT_EQ(sounds("Switch Up"), c.down_sounds) << c.name;
        }
        green->destroy();
        forget_sounds();
        game->pass();
    }
}

TEST_F(TimeBlockTest, TheCountdownShowsTheTimerInSteps)
{
    auto* countdown = place<TimeBlockCountdown_111>(100, 100);
    struct Step {
        double timer;
        bool visible;
        int frame;  // shown, when visible
        const char* sound;
    } steps[] = {
        {0, false, 0, nullptr},
        {0.5, false, 0, nullptr},
        {290, true, 4, "Countdown Reverse"},
        {580, true, 7, "Countdown Reverse"},  // the ninth step is held at the last frame
        {100, true, 1, "Countdown"},
        {100, true, 1, nullptr},
    };
    for (const Step& s : steps) {
        set_value(timer(), CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks, s.timer);
        game->pass();
        EXPECT_EQ(countdown->visible, s.visible) << s.timer;
        if (s.visible) {
            EXPECT_EQ(countdown->current_frame_index(), s.frame) << s.timer;
            EXPECT_GE(countdown->blend_color.a, 156) << s.timer;
        }
        // The sum catches a step that plays both sounds or an unexpected one; the check below then
        // tells which of the two it was.
        EXPECT_EQ(sounds("Countdown Reverse") + sounds("Countdown"), s.sound ? 1u : 0u) << s.timer;
        if (s.sound) {
            EXPECT_EQ(sounds(s.sound), 1u) << s.timer;
        }
        forget_sounds();
    }
}

// One block goes through all the steps, so each row starts from the state the row before left. A
// paste stays counted while the block is solid and is gone once it turns passable.
TEST_F(TimeBlockTest, ABlockFollowsTheTimerStateTickByTick)
{
    auto* block = place<TimeBlock_109>(400, 300);
    set_value(block, TimeBlock_109::solid_state, 1);  // solid while the timer is on
    // Frame 1 is the passable picture and 0 the solid one. Forcing the frame leaves the alpha at
    // 255, so the first step expects 255, while a block that turned passable by itself shows 63.
    block->force_frame(1);
    struct Step {
        const char* name;
        // Set anew before each tick, so the one taken off by the last tick does not matter. A
        // timer of 1 counts as on, 0.5 as off.
        double timer;
        int player_x, player_y;
        int frame;
        int alpha;
        std::size_t pastes, switch_block_sounds, glows;
    } steps[] = {
        {"off: stays passable", 0, 100, 100, 1, 255, 0, 0, 0},
        {"on: turns solid", 1, 100, 100, 0, 255, 1, 1, 1},
        {"on: stays solid", 1, 100, 100, 0, 255, 1, 0, 0},
        {"off: turns passable", 0.5, 100, 100, 1, 63, 0, 2, 0},
        {"on, player inside: waits", 400, 400, 300, 1, 63, 0, 0, 0},
        {"on, player gone: solid", 400, 100, 100, 0, 255, 1, 1, 1},
    };
    for (const Step& s : steps) {
        set_value(timer(), CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks, s.timer);
        put_player(s.player_x, s.player_y);
        // Glows of earlier steps may still be there, so only the difference over this tick is
        // compared.
        const std::size_t glows_before = type_instances<GlowSmokeEffect_55>(frame()).size();
        game->pass();
        EXPECT_EQ(block->current_frame_index(), s.frame) << s.name;
        EXPECT_EQ(block->blend_color.a, s.alpha) << s.name;
        EXPECT_EQ(pastes(), s.pastes) << s.name;
        EXPECT_EQ(sounds("Switch Block"), s.switch_block_sounds) << s.name;
        EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size() - glows_before, s.glows) << s.name;
        forget_sounds();
    }
}

TEST_F(TimeBlockTest, BlocksOfTheTwoPolaritiesSwapTogether)
{
    auto* on_block = place<TimeBlock_109>(200, 300);
    auto* off_block = place<TimeBlock_109>(500, 300);
    set_value(on_block, TimeBlock_109::solid_state, 1);
    set_value(off_block, TimeBlock_109::solid_state, 0);
    on_block->force_frame(1);
    // Clear of both blocks: a block with the player inside would wait instead of turning solid.
    put_player(100, 100);
    game->pass();  // timer 0: the polarity-0 block is solid already
    EXPECT_EQ(on_block->current_frame_index(), 1);
    EXPECT_EQ(off_block->current_frame_index(), 0);
    set_value(timer(), CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks, 580);
    game->pass();
    EXPECT_EQ(on_block->current_frame_index(), 0);
    EXPECT_EQ(off_block->current_frame_index(), 1);
    EXPECT_EQ(off_block->blend_color.a, 63);
    // Only the block at 200 is solid now, so the one paste left must be its own. The assertion
    // stops the test before paste(0) is read from an empty list.
    ASSERT_EQ(pastes(), 1u);
    Image* picture = on_block->get_image();
    EXPECT_EQ(paste(0).dest_x, 200 - picture->hot_x);
}

}  // namespace
