// How scripts reach the game frame: the registered functions, the values that cross, and the
// for-each dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/frame.h"
#include "engine/data/python_interpreter.h"
#include "engine/data/script_values.h"
#include "engine/objects/layer_background.h"
#include "game/frames/frame3.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/test_picture.h"

namespace {

using ScriptCall = GameFrameTest;

TEST_F(ScriptCall, TheGameFrameRegistersExactlyTheEightyFiveFunctions)
{
    exec_python("import interface.functions as _f\n"
                "_names = sorted(n for n in dir(_f) if not n.startswith('__'))\n");
    EXPECT_EQ(result_text("len(_names)"), "85");
    EXPECT_EQ(result_text("'savegame_save' in _names and 'twilight_is_active' in _names"), "True");
    // A second start binds new function objects; one looked up before still reaches the frame.
    exec_python("_old = _f.game_mode\n");
    game->manager().set_frame(2);
    EXPECT_EQ(result_text("_f.game_mode is _old"), "False");
    EXPECT_EQ(result_text("len([n for n in dir(_f) if not n.startswith('__')])"), "85");
}

TEST_F(ScriptCall, AFunctionThatStoresNothingReturnsNoneEveryTime)
{
    // A function whose body stores no result hands back None; calling it many times never
    // uses the interpreter's None up. (Showing the map cursor by a text other than "True" or
    // "False" does nothing.)
    EXPECT_EQ(result_text("[__import__('interface.functions').functions.map_player_set_visibility('Neither') "
                       "for _ in range(200000)][-1]"),
              "None");
    EXPECT_EQ(frame().script_result, nullptr);
}

TEST(ScriptValues, ArgumentsAreReadInTheKindTheFunctionExpects)
{
    ASSERT_TRUE(init_python());
    PyObject* args = eval_python("('text', 3, True, 2.7, -2.7, '12abc', 'True', 'False', 'true')");
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(script_arg_text(args, 0), "text");
    EXPECT_EQ(script_arg_text(args, 1), "3");     // an integer arrives as its decimal text
    EXPECT_EQ(script_arg_text(args, 2), "True");  // a truth value as "True"
    EXPECT_EQ(script_arg_integer(args, 1), 3);
    EXPECT_EQ(script_arg_integer(args, 3), 2);   // truncated toward zero
    EXPECT_EQ(script_arg_integer(args, 4), -2);
    EXPECT_EQ(script_arg_integer(args, 0), 0);   // not a number
    EXPECT_EQ(script_arg_number(args, 5), 12.0);
    EXPECT_EQ(script_arg_number(args, 0), 0.0);
    EXPECT_TRUE(script_arg_is_true(args, 6));
    EXPECT_TRUE(script_arg_is_false(args, 7));
    EXPECT_FALSE(script_arg_is_true(args, 8));
    EXPECT_FALSE(script_arg_is_false(args, 8));
    // Positions the script did not pass.
    EXPECT_EQ(script_arg_text(args, 20), "");
    EXPECT_EQ(script_arg_integer(args, -1), 0);
    release_script_value(args);
}

TEST(ScriptValues, ResultsAreMadeWholeByTruncation)
{
    ASSERT_TRUE(init_python());
    struct Case {
        double value;
        const char* text;
    } cases[] = {{-2.7, "-2"}, {2.7, "2"}, {-17.0 / 16, "-1"}, {1e300, "2147483647"}, {NAN, "0"}};
    for (const Case& c : cases) {
        PyObject* result = script_integer(c.value);
        EXPECT_EQ(PythonInterpreter::to_std_string(result), c.text) << c.value;
        release_script_value(result);
    }
    PyObject* truth = script_truth(false);
    EXPECT_EQ(PythonInterpreter::to_std_string(truth), "False");
    release_script_value(truth);
}

TEST_F(ScriptCall, TheDispatcherMatchesNamesExactly)
{
    FrameObject* object = frame().instances.front();
    EXPECT_FALSE(frame().run_named_foreach_loop("apply modifiers", object));
    EXPECT_FALSE(frame().run_named_foreach_loop("No Such Loop", object));
    EXPECT_TRUE(frame().run_named_foreach_loop("Apply Modifiers", object));
    EXPECT_EQ(frame().foreach_object(loop_apply_modifiers), object);
}

TEST_F(ScriptCall, RemoveDoorTakesThePastesUnderTheObjectFromLayerTwo)
{
    TestPicture picture(40, 40);
    Layer& layer = *frame().layers[2];
    layer.create_background();
    layer.background->paste(&picture.image, 100, 100, 0, 0, 40, 40, 1, true);
    layer.background->paste(&picture.image, 300, 100, 0, 0, 40, 40, 1, true);
    FrameObject* door = frame().instances.front();
    door->set_position(120, 120);
    EXPECT_TRUE(frame().run_named_foreach_loop("Remove Door", door));
    ASSERT_EQ(layer.background->pastes().size(), 1u);
    EXPECT_EQ(layer.background->pastes()[0].dest_x, 300);
}

TEST_F(ScriptCall, AForEachWalkVisitsACopyOfTheSelection)
{
    SelectionList selection(frame().instances.begin(), frame().instances.begin() + 3);
    frame().run_foreach_loop(loop_sprite_layering, selection);
    EXPECT_EQ(frame().foreach_object(loop_sprite_layering), selection[2]);
    FrameObject* kept = frame().foreach_object(loop_sprite_layering);
    frame().run_foreach_loop(loop_sprite_layering, {});
    EXPECT_EQ(frame().foreach_object(loop_sprite_layering), kept);  // an empty walk changes nothing
}

}  // namespace
