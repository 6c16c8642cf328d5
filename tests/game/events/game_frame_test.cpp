#include "tests/game/events/game_frame_test.h"

#include <stdexcept>

#include "engine/data/python_interpreter.h"
#include "engine/data/script_values.h"

void GameFrameTest::SetUp()
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    game = std::make_unique<GameRun>(world.root());
    ASSERT_TRUE(game->run_until_frame(2, 30)) << game->output();
    // The game start runs as in the game's first pass; the room loading waits for the next pass.
    frame().group_flags[group_room_loading] = 0;
    game->pass();
    frame().group_flags[group_room_loading] = 1;
    ASSERT_TRUE(exec_python("import interface.functions as f\n"));
}

std::string GameFrameTest::call(const std::string& expression)
{
    PyObject* value = eval_python("repr(" + expression + ")");
    std::string text = value ? PythonInterpreter::to_std_string(value) : "<error>";
    release_script_value(value);
    return text;
}

std::string GameFrameTest::result_text(const std::string& expression)
{
    PyObject* value = eval_python(expression);
    std::string text = value ? PythonInterpreter::to_std_string(value) : "<error>";
    release_script_value(value);
    return text;
}

void GameFrameTest::spy_on_script_hooks()
{
    ASSERT_TRUE(exec_python("spied_hooks = []\n"
                            "def spy_on(hook):\n"
                            "    def spy(*arguments):\n"
                            "        spied_hooks.append(' '.join(str(a) for a in arguments))\n"
                            "        return hook(*arguments)\n"
                            "    return spy\n"
                            "script_call = spy_on(script_call)\n"));
}

std::vector<std::string> GameFrameTest::script_hooks()
{
    std::vector<std::string> hooks;
    const int count = std::stoi(result_text("len(spied_hooks)"));
    for (int i = 0; i < count; ++i)
        hooks.push_back(result_text("spied_hooks[" + std::to_string(i) + "]"));
    return hooks;
}

FrameObject& GameFrameTest::first(int type_id)
{
    SelectionList& instances = frame().instances_of(type_id);
    if (instances.empty())
        throw std::runtime_error("the game frame holds no instance of type " + std::to_string(type_id));
    return *instances.front();
}
