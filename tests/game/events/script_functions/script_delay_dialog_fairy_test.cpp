// The delayed call-back, the twilight, opening dialogs, and fairies.
#include <gmock/gmock.h>

#include "engine/graphics/shaders.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

namespace {

// A room in play, the character standing on its floor at x 300.
class DelayDialogFairy : public RoomPlayTest {
protected:
    // Set in the constructor because the test framework runs it before SetUp, where the room is
    // put in play from these start values.
    DelayDialogFairy() { start.x = 300; }
    // Reads the ticks left from the frame variables; -1 stands for no pending delay, while 0 is
    // still a pending one.
    double delay()
    {
        return value_of(first_instance<FrameVariables_57>(frame()), FrameVariables_57::script_delay_ticks);
    }
};

// A second request while one is pending returns False and leaves the first one's 30 ticks as they
// are. Cancelling returns whether there was something to cancel and puts the value back to -1.
TEST_F(DelayDialogFairy, OnlyOneDelayIsPendingAtATime)
{
    EXPECT_EQ(delay(), -1);  // none pending at the start
    EXPECT_EQ(result_text("f.utility_delay_cancel()"), "False");
    EXPECT_EQ(result_text("f.utility_delay(30)"), "True");
    EXPECT_EQ(delay(), 30);
    EXPECT_EQ(result_text("f.utility_delay(5)"), "False");
    EXPECT_EQ(delay(), 30);
    EXPECT_EQ(result_text("f.utility_delay_cancel()"), "True");
    EXPECT_EQ(delay(), -1);
    EXPECT_EQ(result_text("f.utility_delay_cancel()"), "False");
    EXPECT_EQ(result_text("f.utility_delay(0)"), "True");  // calls back at the next run of the delay events
    EXPECT_EQ(delay(), 0);
}

// The given number is stored as it is, and -1 is also the mark for no delay. The call therefore
// reports True, yet nothing is pending and the cancel that follows finds nothing.
TEST_F(DelayDialogFairy, ANegativeDelayIsAcceptedAndNeverPending)
{
    EXPECT_EQ(result_text("f.utility_delay(-1)"), "True");
    EXPECT_EQ(delay(), -1);
    EXPECT_EQ(result_text("f.utility_delay_cancel()"), "False");
}

TEST_F(DelayDialogFairy, TheTwilightCountsTicksAndPausesWithTheRoom)
{
    // The character leaves the room: the next room loads, and the game does not run until it has.
    ASSERT_TRUE(leave_by_the_right());
    // A copy, so that it keeps the state from before the call for the comparison below.
    const auto armed_before = frame().activation_pending;
    EXPECT_EQ(result_text("f.twilight_is_active()"), "False");
    EXPECT_EQ(result_text("f.twilight_enter(2)"), "None");
    auto* variables = first_instance<FrameVariables_57>(frame());
    // Seconds become ticks at 60 a second: 2 * 60 = 120, stored both as the ticks left and as the
    // full length.
    EXPECT_EQ(value_of(variables, FrameVariables_57::twilight_ticks_left), 120);
    EXPECT_EQ(value_of(variables, FrameVariables_57::twilight_ticks), 120);
    EXPECT_TRUE(frame().flag_is_set(group_twilight));
    EXPECT_EQ(frame().activation_pending, armed_before) << "the twilight arms no events";
    EXPECT_EQ(result_text("f.twilight_is_active()"), "False");  // the game is not running yet
    ASSERT_TRUE(play());
    EXPECT_EQ(result_text("f.twilight_is_active()"), "True");
    // The dialog turns in-room play off, so the twilight reads as not active although its group
    // stays switched on; being active needs both.
    result_text("f.dialog_display('Hermit', 'Greeting')");
    EXPECT_EQ(result_text("f.twilight_is_active()"), "False");
    EXPECT_TRUE(frame().flag_is_set(group_twilight));
    // Long twilights are stored exactly.
    result_text("f.twilight_enter(100000000)");
    // 100000000 * 60 is 6e9, more than a 32-bit integer can hold, so the value has to stay a
    // double all the way.
    EXPECT_EQ(value_of(variables, FrameVariables_57::twilight_ticks_left), 6e9);
    EXPECT_EQ(value_of(variables, FrameVariables_57::twilight_ticks), 6e9);
    // A time given as a fraction is cut to whole seconds before the multiplication.
    result_text("f.twilight_enter(2.99)");
    // 2.99 is cut to 2 and gives 120; multiplying first would give 179.
    EXPECT_EQ(value_of(variables, FrameVariables_57::twilight_ticks_left), 120);
    EXPECT_EQ(value_of(variables, FrameVariables_57::twilight_ticks), 120);
}

TEST_F(DelayDialogFairy, ADialogPausesTheRoomAndArmsTheDialogEvents)
{
    const auto armed_before = frame().activation_pending;
    ASSERT_TRUE(frame().flag_is_set(group_in_room_play));
    EXPECT_EQ(result_text("f.dialog_display('Hermit', 'Greeting')"), "None");
    auto* dialogs = first_instance<DialogIni_10>(frame());
    EXPECT_EQ(string_of(dialogs, DialogIni_10::dialog_group), "Hermit");
    EXPECT_EQ(dialogs->current_group, "Hermit");
    EXPECT_EQ(string_of(dialogs, DialogIni_10::dialog_key), "Greeting");
    EXPECT_FALSE(frame().flag_is_set(group_in_room_play));
    EXPECT_TRUE(frame().flag_is_set(group_dialog));
    // Activations from 40 upwards are armed with 1, and those below keep the state they had before
    // the call.
    for (int shot = 0; shot < Frame3::activation_count; ++shot)
        EXPECT_EQ(frame().activation_pending[shot], shot >= 40 ? 1 : armed_before[shot]) << shot;
    // A number given as the key arrives as its text.
    result_text("f.dialog_display('Hermit', 2)");
    EXPECT_EQ(string_of(dialogs, DialogIni_10::dialog_key), "2");
}

// The frame is limited to 0 through 12: 99 becomes 12 and -5 becomes 0. The last three arguments
// are all different, so a mix-up between attraction, speed_kept and jolt would show.
TEST_F(DelayDialogFairy, AFairyAppearsAtThePlayerWithItsFrameKeptInRange)
{
    ASSERT_EQ(player()->x, 300);
    ASSERT_EQ(player()->y, floor_standing_y);
    struct Case {
        int frame;
        int shown;
    } cases[] = {{4, 4}, {99, 12}, {-5, 0}};
    for (const Case& c : cases) {
        result_text("f.fairy_create('glimmer', " + std::to_string(c.frame) + ", 7, 8, 9)");
        // Fairies from earlier cases are still in the room; the newest is at the back of the list.
        auto* fairy = as_active(type_instances<Fairy_115>(frame()).back());
        EXPECT_EQ(fairy->x, 300);
        EXPECT_EQ(fairy->y, floor_standing_y);
        EXPECT_EQ(fairy->layer_index, 2);
        EXPECT_EQ(fairy->get_animation(), 12);
        EXPECT_EQ(fairy->shader, &additive_shader);
        EXPECT_EQ(string_of(fairy, Fairy_115::identifier), "glimmer");
        EXPECT_EQ(fairy->forced_frame, c.shown) << c.frame;
        EXPECT_EQ(value_of(fairy, Fairy_115::attraction), 7);
        EXPECT_EQ(value_of(fairy, Fairy_115::speed_kept), 8);
        EXPECT_EQ(value_of(fairy, Fairy_115::jolt), 9);
    }
}

TEST_F(DelayDialogFairy, DeletingRemovesEveryFairyOfTheIdentifier)
{
    result_text("f.fairy_create('twin', 0, 0, 0, 0)");
    result_text("f.fairy_create('twin', 0, 0, 0, 0)");
    result_text("f.fairy_create('other', 0, 0, 0, 0)");
    // A copy of the list, taken so that the three fairies can still be looked at after the
    // deletion. Its first two pointers are of no use once the pass below has removed their
    // objects.
    const SelectionList fairies = type_instances<Fairy_115>(frame());
    EXPECT_EQ(result_text("f.fairy_delete('nobody')"), "False");
    // One call marks both fairies named 'twin' and leaves 'other' alone. The result tells whether
    // a fairy of that name was found, which includes one already being destroyed.
    EXPECT_EQ(result_text("f.fairy_delete('twin')"), "True");
    EXPECT_TRUE(fairies[0]->destroying);
    EXPECT_TRUE(fairies[1]->destroying);
    EXPECT_FALSE(fairies[2]->destroying);
    EXPECT_EQ(result_text("f.fairy_delete('twin')"), "True");  // still there until the tick ends
    game->pass();
    EXPECT_EQ(result_text("f.fairy_delete('twin')"), "False");
    EXPECT_EQ(type_instances<Fairy_115>(frame()).size(), 1u);
}

// A new game whose start names neither body: the room has no player.
class DelayDialogFairyWithoutPlayer : public DelayDialogFairy {
protected:
    // Runs after the base constructor, so the start at x 300 is still set; only the body is
    // changed, before SetUp uses it.
    DelayDialogFairyWithoutPlayer() { start.body = "Nobody"; }
};

// Looking up the position without a player prints an error but does not stop the function: the
// fairy is still created and stays at x 0.
TEST_F(DelayDialogFairyWithoutPlayer, AFairyWithoutAPlayerStaysAtTheOrigin)
{
    ASSERT_EQ(player(), nullptr);
    // Capturing has to begin before the script call, because the message is printed during it.
    testing::internal::CaptureStdout();
    result_text("f.fairy_create('lost', 0, 0, 0, 0)");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("Fatal error: invalid instance count"));
    ASSERT_EQ(type_instances<Fairy_115>(frame()).size(), 1u);
    EXPECT_EQ(type_instances<Fairy_115>(frame())[0]->x, 0);
}

}  // namespace
