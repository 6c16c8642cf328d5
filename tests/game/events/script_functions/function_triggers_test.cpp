// Function triggers tell the scripts when the player enters and leaves their boxes.
#include <gmock/gmock.h>

#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"

namespace {

class FunctionTriggers : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        frame().group_flags[group_running_game] = 1;  // a room is being played, its triggers on
        // The scripts' hook, recording what it hears.
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(name + ' ' + ' '.join(arguments))\n"));
        player = place<Quobb_52>(0, 0);
    }
    Function_139* trigger(const std::string& identifier, int x, int y, int half_width, int half_height)
    {
        auto* made = place<Function_139>(x, y);
        set_string(made, Function_139::identifier, identifier);
        set_value(made, Function_139::half_width, half_width);
        set_value(made, Function_139::half_height, half_height);
        return made;
    }
    // What "Player Moved A Pixel" does after each step: enter the triggers outside, then leave
    // those inside.
    void player_moved()
    {
        auto with_a = [&](double a) {
            return kept(type_instances<Function_139>(frame()),
                        [a](FrameObject* t) { return value_of(t, Function_139::player_inside) == a; });
        };
        frame().run_foreach_loop(loop_check_function_enter, with_a(0));
        frame().run_foreach_loop(loop_check_function_leave, with_a(1));
    }
    std::string heard() { return result_text("'; '.join(heard)"); }
    Quobb_52* player = nullptr;
};

TEST_F(FunctionTriggers, TheBoxIsStrictlyWithinItsHalfSizes)
{
    Function_139* box = trigger("box", 100, 100, 16, 16);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{116, 100, false}, {115, 100, true}, {100, 84, false}, {100, 85, true},
                 {84, 100, false},  {85, 115, true},  {100, 116, false}, {100, 100, true}};
    for (const Case& c : cases) {
        set_value(box, Function_139::player_inside, 0);
        player->set_position(c.x, c.y);
        EXPECT_TRUE(frame().foreach_check_function_enter(box));
        EXPECT_EQ(value_of(box, Function_139::player_inside), c.inside ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(FunctionTriggers, WalkingThroughABoxEntersAtTheFirstPixelInsideAndLeavesAtTheFirstOutside)
{
    trigger("gate", 100, 100, 16, 16);
    std::vector<int> entered, left;
    for (int x = 80; x <= 120; ++x) {
        player->set_position(x, 100);
        result_text("heard.clear()");
        player_moved();
        if (heard() == "function_enter gate")
            entered.push_back(x);
        if (heard() == "function_leave gate")
            left.push_back(x);
    }
    EXPECT_THAT(entered, testing::ElementsAre(85));
    EXPECT_THAT(left, testing::ElementsAre(116));
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 1);  // the last check found the player outside
}

TEST_F(FunctionTriggers, OnlyTheEnterModeCallsTheScripts)
{
    Function_139* silent = trigger("quiet", 100, 100, 16, 16);
    set_string(silent, Function_139::mode, "Touch");
    player->set_position(100, 100);
    player_moved();
    EXPECT_EQ(value_of(silent, Function_139::player_inside), 1);
    player->set_position(300, 100);
    player_moved();
    EXPECT_EQ(value_of(silent, Function_139::player_inside), 0);
    EXPECT_EQ(heard(), "");
}

TEST_F(FunctionTriggers, OverlappingBoxesAreEnteredInTheOrderOfTheTriggers)
{
    trigger("first", 100, 100, 20, 20);
    trigger("second", 110, 100, 20, 20);
    player->set_position(105, 100);
    player_moved();
    EXPECT_EQ(heard(), "function_enter first; function_enter second");
}

TEST_F(FunctionTriggers, NothingHappensWhileTheTriggersAreOff)
{
    Function_139* box = trigger("box", 100, 100, 16, 16);
    for (Frame3Group gate : {group_function_triggers, group_in_room_play, group_running_game}) {
        frame().group_flags[gate] = 0;
        player->set_position(100, 100);
        player_moved();
        EXPECT_EQ(value_of(box, Function_139::player_inside), 0) << gate;
        set_value(box, Function_139::player_inside, 1);
        player->set_position(300, 100);
        player_moved();
        EXPECT_EQ(value_of(box, Function_139::player_inside), 1) << gate;
        set_value(box, Function_139::player_inside, 0);
        frame().group_flags[gate] = 1;
    }
    EXPECT_EQ(heard(), "");
}

TEST_F(FunctionTriggers, AHookThatPausesTheRoomStopsTheRestOfTheWalk)
{
    ASSERT_TRUE(exec_python("def script_call(name, *arguments):\n"
                            "    heard.append(name + ' ' + ' '.join(arguments))\n"
                            "    f.dialog_display('Hermit', 'Greeting')\n"));
    Function_139* first = trigger("first", 100, 100, 20, 20);
    Function_139* second = trigger("second", 110, 100, 20, 20);
    player->set_position(105, 100);
    player_moved();
    EXPECT_EQ(heard(), "function_enter first");
    EXPECT_EQ(value_of(first, Function_139::player_inside), 1);
    EXPECT_EQ(value_of(second, Function_139::player_inside), 0);
}

TEST_F(FunctionTriggers, AHookThatFailsLetsTheWalkGoOn)
{
    ASSERT_TRUE(exec_python("def script_call(name, *arguments):\n"
                            "    raise ValueError(name)\n"));
    Function_139* first = trigger("first", 100, 100, 20, 20);
    Function_139* second = trigger("second", 110, 100, 20, 20);
    player->set_position(105, 100);
    testing::internal::CaptureStdout();
    player_moved();
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("Error!"));
    EXPECT_EQ(value_of(first, Function_139::player_inside), 1);
    EXPECT_EQ(value_of(second, Function_139::player_inside), 1);
}

TEST_F(FunctionTriggers, TheFirstPlayerFormCounts)
{
    Function_139* box = trigger("box", 100, 100, 16, 16);
    player->set_position(300, 300);
    place<Ball_53>(100, 100);  // the ball comes after the walking player
    player_moved();
    EXPECT_EQ(value_of(box, Function_139::player_inside), 0);
    player->destroy();
    game->pass();
    player_moved();
    EXPECT_EQ(value_of(box, Function_139::player_inside), 1);
}

}  // namespace
