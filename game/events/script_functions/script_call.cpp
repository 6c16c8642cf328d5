// How a script's call reaches the game frame: the callback registered for each name takes the
// current frame, starts the call (the argument tuple stored, the result None), runs the game
// frame's method of the same name and hands its result back as a new reference.
#include "engine/core/game_manager.h"
#include "engine/data/script_values.h"
#include "game/frames/frame3.h"

namespace {

using ScriptBody = void (Frame3::*)(PyObject* args);

template <ScriptBody body>
PyObject* call_script_function(PyObject*, PyObject* args)
{
    // Scripts run only from the game frame's own events, so the current frame is the game frame.
    auto* game = global_manager ? dynamic_cast<Frame3*>(global_manager->current_frame) : nullptr;
    if (!game)
        return script_none();
    game->script_args = args;
    game->set_script_result(script_none());
    (game->*body)(args);
    PyObject* result = game->script_result;
    game->script_result = nullptr;
    return result ? result : script_none();
}

}  // namespace

void Frame3::set_script_result(PyObject* value)
{
    release_script_value(script_result);
    script_result = value;
}

void register_script_functions()
{
#define TARNOK_REGISTER_SCRIPT_FUNCTION(name) register_script_function(#name, call_script_function<&Frame3::name>);
    TARNOK_SCRIPT_FUNCTIONS(TARNOK_REGISTER_SCRIPT_FUNCTION)
#undef TARNOK_REGISTER_SCRIPT_FUNCTION
}
