// A fixture for the game frame's script functions and loop bodies: the game run up to its game
// frame on the generated world, with helpers to call the functions as scripts do and to place
// objects of the generated types.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/frame.h"
#include "engine/data/python_interpreter.h"
#include "engine/data/script_values.h"
#include "game/frames/frame3.h"
#include "tests/support/game_run.h"

class GameFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
        game = std::make_unique<GameRun>(world.root());
        ASSERT_TRUE(game->run_until_frame(2, 30)) << game->output();
        ASSERT_TRUE(exec_python("import interface.functions as f\n"));
    }

    Frame3& frame() { return static_cast<Frame3&>(*game->manager().current_frame); }

    // Runs the script expression (the functions are "f.name") and gives the text form of its
    // value: "None", "True", "['a', 'b']" ...
    static std::string call(const std::string& expression)
    {
        PyObject* value = eval_python(expression);
        std::string text = value ? PythonInterpreter::to_std_string(value) : "<error>";
        release_script_value(value);
        return text;
    }

    // A new instance of a generated type, added as event code adds the objects it creates.
    template <typename Type>
    Type* place(int x, int y, int layer = 2)
    {
        auto* object = new Type(x, y);
        frame().add_created_instance(object, layer);
        return object;
    }

    WorldFolder world;
    std::unique_ptr<GameRun> game;
};
