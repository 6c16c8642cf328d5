// A fixture for the game frame's script functions and loop bodies: the generated world copied
// afresh, the game run until its game frame has started and the game start has run (the first
// room loads from the next pass on), the functions called as the scripts call them, and objects
// of the generated types placed as event code places them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/ini_object.h"
#include "game/frames/frame3.h"
#include "tests/support/game_run.h"

class GameFrameTest : public testing::Test {
protected:
    void SetUp() override;

    Frame3& frame() { return static_cast<Frame3&>(*game->manager().current_frame); }
    // The repr() of a Python expression evaluated in the scripts' namespace, in which f is
    // "interface.functions": call("f.room_x()") gives "0", a text result comes quoted.
    std::string call(const std::string& expression);
    // The text form (str()) of the expression's value: "None", "True", "['a', 'b']", a text bare.
    static std::string result_text(const std::string& expression);
    // From now on the script hooks that the game calls are recorded as texts ("room_loaded
    // Startup") before the scripts hear them.
    void spy_on_script_hooks();
    std::vector<std::string> script_hooks();
    // The first instance of an object type of the game frame.
    FrameObject& first(int type_id);
    INI& ini(int type_id) { return static_cast<INI&>(first(type_id)); }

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
