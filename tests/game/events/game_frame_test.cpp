/*
 * Starts a generated world up to the game frame's first pass and gives tests their ways to steer
 * and observe it. Passes are run in bounded loops, so that a load that never arrives gives false
 * instead of hanging the test. Python expressions are evaluated in the scripts' namespace and come
 * back as text. Sounds are gathered from two places, the audio channels and the emitters still
 * waiting, and the state kept between calls makes repeated questions give a growing list until it
 * is forgotten.
 */
#include "tests/game/events/game_frame_test.h"

#include <algorithm>
#include <stdexcept>

#include "engine/data/python_interpreter.h"
#include "engine/data/script_values.h"
#include "game/events/event_list/event_objects.h"
#include "tests/support/test_world.h"

void GameFrameTest::SetUp()
{
    if (start_in_set_up)
        start_game();
}

void GameFrameTest::start_game()
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    write_world();
    // A failed ASSERT in write_world returns only from write_world, so the failure has to be
    // looked for here before the game starts on a half-written world.
    if (HasFatalFailure())
        return;
    give_sounds_their_own_files(world, listened_sounds);
    heard_ = std::make_unique<HeardSounds>(listened_sounds);
    game = std::make_unique<GameRun>(world.root());
    ASSERT_TRUE(pause_audio_device());
    // frame() casts the current frame to Frame3 without a check, so the helpers below rely on this
    // wait having succeeded.
    ASSERT_TRUE(game->run_until_frame(2, 30)) << game->output();
    // The game frame's first pass: the game start, and the first step of the first room's load.
    game->pass();
    ASSERT_TRUE(exec_python("import interface.functions as f\n"));
}

bool GameFrameTest::play()
{
    // Runs no pass at all when the game is already running, and at most 12 otherwise.
    for (int pass = 0; pass < 12 && !frame().group_is_on(group_running_game); ++pass)
        game->pass();
    return frame().group_is_on(group_running_game) && !frame().flag_is_set(group_room_loading);
}

bool GameFrameTest::leave_by_the_right()
{
    auto* character = first_instance<Quobb_52>(frame());
    if (!character)
        return false;
    character->set_position(929, character->y);
    set_value(character, Quobb_52::speed_x, 200);
    game->pass();
    return frame().flag_is_set(group_room_loading) && !frame().flag_is_set(group_running_game);
}

bool GameFrameTest::load_through(Frame3Group step)
{
    for (int pass = 0; pass < 10; ++pass) {
        game->pass();
        // A step's flag counts only while the room loading is on too; the blackout below is the
        // one exception.
        if (frame().flag_is_set(step) && frame().flag_is_set(group_room_loading))
            return true;
        if (step == group_blackout && frame().flag_is_set(step))
            return true;  // the blackout ends the load, switching the loading off
    }
    return false;
}

std::vector<std::string> GameFrameTest::sounds_asked_for()
{
    // new_sounds reports a start only once, so its names are kept in played_ for later calls.
    for (std::string& name : heard_->new_sounds(frame()))
        played_.push_back(std::move(name));
    // Waiting requests go into a copy only. Stored in played_, a request would be listed a second
    // time once its sound had started.
    std::vector<std::string> asked = played_;
    for (FrameObject* request : type_instances<SFXEmitter_153>(frame())) {
        const std::string name = string_of(request, SFXEmitter_153::sound);
        if (value_of(request, SFXEmitter_153::fetch_request) == 1 && !request->destroying &&
            !forgotten_requests_.count(request->handle) &&
            std::find(listened_sounds.begin(), listened_sounds.end(), name) != listened_sounds.end())
            asked.push_back(name);
    }
    return asked;
}

void GameFrameTest::forget_sounds()
{
    // Called for its effect: it marks what the channels play now as already reported.
    heard_->new_sounds(frame());
    played_.clear();
    // Requests that exist now are remembered by handle, so that those still waiting are not listed
    // as waiting later.
    for (FrameObject* request : type_instances<SFXEmitter_153>(frame()))
        forgotten_requests_.insert(request->handle);
}

std::string GameFrameTest::call(const std::string& expression)
{
    // The repr is taken in Python, so a text keeps its quotes: the text a gives 'a' here and a
    // bare a in result_text.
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
    // The spy keeps the real hook in its closure and passes on its result, so the scripts behave
    // as before. Call this once per test: a second call would wrap the spy itself and record each
    // hook twice.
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
    // Needs spy_on_script_hooks to have run, since the count is parsed from the length of the list
    // that it creates.
    const int count = std::stoi(result_text("len(spied_hooks)"));
    for (int i = 0; i < count; ++i)
        hooks.push_back(result_text("spied_hooks[" + std::to_string(i) + "]"));
    return hooks;
}

FrameObject& GameFrameTest::first(int type_id)
{
    SelectionList& instances = frame().instances_of(type_id);
    // A reference cannot stand for "none", so a missing instance throws, which ends the test as a
    // failure.
    if (instances.empty())
        throw std::runtime_error("the game frame holds no instance of type " + std::to_string(type_id));
    return *instances.front();
}
