// Function triggers tell the scripts when the player enters and leaves their boxes.
#include <gmock/gmock.h>

#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_name.h"

namespace {

// A room in play with the character in it; the triggers are checked as the character's every
// pixel of movement checks them.
class FunctionTriggers : public RoomPlayTest {
protected:
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so without
        // this check the lines below would run scripts and look up objects in a room that was not
        // set up.
        if (HasFatalFailure())
            return;
        // The scripts' hook, recording what it hears.
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(name + ' ' + ' '.join(arguments))\n"));
        // Looked up once and kept as a plain pointer, so it serves a test only as long as this
        // instance stays in the frame; TheFirstPlayerFormCounts ends with it gone.
        character = first_instance<Quobb_52>(frame());
    }
    // The half sizes are distances from the centre (x, y), so 16 and 16 around (100, 100) reach
    // towards 84 and 116 on both axes. The mode is left as placement gives it, and with that mode
    // the tests hear the script calls; a test for another mode sets it afterwards.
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
        // Selects by the stored player_inside flag, not by position: 0 gives the candidates for
        // entering, 1 those for leaving. The position is compared later, in the loop body.
        auto with_a = [&](double a) {
            return kept(type_instances<Function_139>(frame()),
                        [a](FrameObject* t) { return value_of(t, Function_139::player_inside) == a; });
        };
        // The two selections are built one after the other, so a trigger entered by the first walk
        // is already part of the second. It stays entered because the character has not moved
        // between the walks and is still within the box.
        frame().run_foreach_loop(loop_check_function_enter, with_a(0));
        frame().run_foreach_loop(loop_check_function_leave, with_a(1));
    }
    // Each entry is the hook's name and its arguments joined by spaces, as in "function_enter
    // gate"; several entries are joined by "; ", and an empty list gives an empty text.
    std::string heard() { return result_text("'; '.join(heard)"); }
    Quobb_52* character = nullptr;
};

// A position counts as inside when its distance from the centre is less than the half size on both
// axes. At x 116 the distance is 16, which is not less than 16, so it is outside; at 115 it is 15
// and inside. The case (85, 115) is 15 away on both axes and still inside.
TEST_F(FunctionTriggers, TheBoxIsStrictlyWithinItsHalfSizes)
{
    Function_139* box = trigger("box", 100, 100, 16, 16);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{116, 100, false}, {115, 100, true}, {100, 84, false}, {100, 85, true},
                 {84, 100, false},  {85, 115, true},  {100, 116, false}, {100, 100, true}};
    for (const Case& c : cases) {
        // Every case starts from outside, so a 1 left by an earlier case cannot pass for an entry.
        set_value(box, Function_139::player_inside, 0);
        character->set_position(c.x, c.y);
        // Calls the loop body directly, without the selection that player_moved() makes. It
        // returns true whether or not the box was entered, so the outcome has to be read from
        // player_inside.
        EXPECT_TRUE(frame().foreach_check_function_enter(box));
        EXPECT_EQ(value_of(box, Function_139::player_inside), c.inside ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(FunctionTriggers, WalkingThroughABoxEntersAtTheFirstPixelInsideAndLeavesAtTheFirstOutside)
{
    trigger("gate", 100, 100, 16, 16);
    std::vector<int> entered, left;
    for (int x = 80; x <= 120; ++x) {
        character->set_position(x, 100);
        // Emptied before each step so that heard() holds just this pixel's calls. The comparisons
        // below are with the whole text, so a step that reported two calls would match neither.
        result_text("heard.clear()");
        player_moved();
        if (heard() == "function_enter gate")
            entered.push_back(x);
        if (heard() == "function_leave gate")
            left.push_back(x);
    }
    // One element each also shows that nothing is repeated: the character spends the 31 pixels
    // from 85 to 115 inside, yet the entry is reported at 85 alone and the leaving at 116 alone.
    EXPECT_THAT(entered, testing::ElementsAre(85));
    EXPECT_THAT(left, testing::ElementsAre(116));
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 1);  // the last check found the player outside
}

TEST_F(FunctionTriggers, OnlyTheEnterModeCallsTheScripts)
{
    Function_139* silent = trigger("quiet", 100, 100, 16, 16);
    // Any difference from the enter mode matters for the script call, not for the tracking:
    // player_inside still goes to 1 and back to 0, while the hook hears nothing.
    set_string(silent, Function_139::mode, "Touch");
    character->set_position(100, 100);
    player_moved();
    EXPECT_EQ(value_of(silent, Function_139::player_inside), 1);
    character->set_position(300, 100);
    player_moved();
    EXPECT_EQ(value_of(silent, Function_139::player_inside), 0);
    EXPECT_EQ(heard(), "");
}

TEST_F(FunctionTriggers, OverlappingBoxesAreEnteredInTheOrderOfTheTriggers)
{
    trigger("first", 100, 100, 20, 20);
    trigger("second", 110, 100, 20, 20);
    // x 105 is 5 pixels from both centres, so one step enters both boxes, and the calls come in
    // the order in which the triggers were placed.
    character->set_position(105, 100);
    player_moved();
    EXPECT_EQ(heard(), "function_enter first; function_enter second");
}

// The ways the game closes one of the groups around the checks: a death ends the triggers' group,
// an open overlay pauses in-room play, leaving the room ends running play.
struct ClosedGate {
    const char* name;
    // Takes the base fixture because ClosedTriggers is declared further down. The lambdas in
    // closed_gates cast back to it, which is valid because the caller,
    // NothingHappensWhileTheTriggersAreOff, runs on a ClosedTriggers.
    void (*close)(FunctionTriggers&);
};

// The actions are public because the lambdas in closed_gates call them from outside the class.
// Each one just sets up its cause; the test runs a tick afterwards before it expects the triggers'
// group to be off.
class ClosedTriggers : public FunctionTriggers, public testing::WithParamInterface<ClosedGate> {
public:
    void die() { call("f.game_trigger_death('Lava', 100)"); }
    void press_inventory() { set_value(first_instance<InputVariables_50>(frame()), InputVariables_50::inventory_pressed, 1); }
    // Gives a position and a speed to the right and keeps the height; the leaving itself is left
    // to the tick that follows.
    void leave_by_the_right()
    {
        character->set_position(929, character->y);
        set_value(character, Quobb_52::speed_x, 200);
    }
    void tick() { game->pass(); }
};

const ClosedGate closed_gates[] = {
    {"a death", [](FunctionTriggers& t) { static_cast<ClosedTriggers&>(t).die(); }},
    {"an open inventory", [](FunctionTriggers& t) { static_cast<ClosedTriggers&>(t).press_inventory(); }},
    {"a room left", [](FunctionTriggers& t) { static_cast<ClosedTriggers&>(t).leave_by_the_right(); }},
};

TEST_P(ClosedTriggers, NothingHappensWhileTheTriggersAreOff)
{
    GetParam().close(*this);
    tick();
    ASSERT_FALSE(frame().group_is_on(group_function_triggers));
    // Drops whatever the hook heard while the gate was closing, so the final check covers the two
    // moves below alone.
    result_text("heard.clear()");
    // Placed after the tick, so the closing itself cannot have changed its player_inside.
    Function_139* box = trigger("box", 100, 100, 16, 16);
    character->set_position(100, 100);
    player_moved();
    EXPECT_EQ(value_of(box, Function_139::player_inside), 0);
    // The flag is forced to 1 and the character moved away, which would count as leaving if the
    // checks ran. The 1 that remains shows that the leave walk is off as well as the enter walk.
    set_value(box, Function_139::player_inside, 1);
    character->set_position(300, 100);
    player_moved();
    EXPECT_EQ(value_of(box, Function_139::player_inside), 1);
    EXPECT_EQ(heard(), "");
}

INSTANTIATE_TEST_SUITE_P(Gates, ClosedTriggers, testing::ValuesIn(closed_gates),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_F(FunctionTriggers, AHookThatPausesTheRoomStopsTheRestOfTheWalk)
{
    // Redefines the hook from SetUp under the same name; the heard list stays in use. Opening a
    // dialog turns in-room play off in the middle of the enter walk.
    ASSERT_TRUE(exec_python("def script_call(name, *arguments):\n"
                            "    heard.append(name + ' ' + ' '.join(arguments))\n"
                            "    f.dialog_display('Hermit', 'Greeting')\n"));
    Function_139* first = trigger("first", 100, 100, 20, 20);
    Function_139* second = trigger("second", 110, 100, 20, 20);
    character->set_position(105, 100);
    player_moved();
    EXPECT_EQ(heard(), "function_enter first");
    // The first trigger keeps its entry although its own call paused the room; the second, equally
    // close to the character, is not reached and stays at 0.
    EXPECT_EQ(value_of(first, Function_139::player_inside), 1);
    EXPECT_EQ(value_of(second, Function_139::player_inside), 0);
}

TEST_F(FunctionTriggers, AHookThatFailsLetsTheWalkGoOn)
{
    // The exception stays within the script call: an error is printed, and both triggers are still
    // marked as entered.
    ASSERT_TRUE(exec_python("def script_call(name, *arguments):\n"
                            "    raise ValueError(name)\n"));
    Function_139* first = trigger("first", 100, 100, 20, 20);
    Function_139* second = trigger("second", 110, 100, 20, 20);
    character->set_position(105, 100);
    testing::internal::CaptureStdout();
    player_moved();
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("Error!"));
    EXPECT_EQ(value_of(first, Function_139::player_inside), 1);
    EXPECT_EQ(value_of(second, Function_139::player_inside), 1);
}

TEST_F(FunctionTriggers, TheFirstPlayerFormCounts)
{
    Function_139* box = trigger("box", 100, 100, 16, 16);
    character->set_position(300, 300);
    set_value(first_instance<InputVariables_50>(frame()), InputVariables_50::transform_pressed, 1);
    // Runs the events alone instead of a whole pass, which leaves both player forms in the frame
    // at once.
    frame().handle_events();  // the tick of a transformation: the ball comes after the walking player
    ASSERT_EQ(type_instances<Ball_53>(frame()).size(), 1u);
    first_instance<Ball_53>(frame())->set_position(100, 100);
    // The ball is at the centre of the box, but the walking player at (300, 300) comes first and
    // is the one compared, so nothing is entered.
    player_moved();
    EXPECT_EQ(value_of(box, Function_139::player_inside), 0);
    game->pass();  // the character goes
    ASSERT_TRUE(type_instances<Quobb_52>(frame()).empty());
    player_moved();
    EXPECT_EQ(value_of(box, Function_139::player_inside), 1);
}

}  // namespace
