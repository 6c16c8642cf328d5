#include "tests/game/events/game_frame_test.h"

#include <stdexcept>

#include "engine/data/python_interpreter.h"
#include "engine/data/script_values.h"

namespace {

constexpr int world_ini_type = 1;
constexpr int achievements_savedata_type = 9;
constexpr int savedata_type = 74;
constexpr int music_list_type = 145;

}  // namespace

void GameFrameTest::SetUp()
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    game = std::make_unique<GameRun>(world.root());
    ASSERT_TRUE(game->run_until_frame(2, 30)) << game->output();
    ASSERT_TRUE(exec_python("import interface.functions as f\n"));
    // The current groups that the game start chooses.
    for (int type_id : {world_ini_type, achievements_savedata_type, savedata_type})
        ini(type_id).set_group("General");
    ini(music_list_type).set_group("Music List");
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

FrameObject& GameFrameTest::first(int type_id)
{
    SelectionList& instances = frame().instances_of(type_id);
    if (instances.empty())
        throw std::runtime_error("the game frame holds no instance of type " + std::to_string(type_id));
    return *instances.front();
}
