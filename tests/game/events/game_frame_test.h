// A fixture for the game frame's script functions: the generated world copied afresh, the game
// run until its game frame has started, with the INI objects in the current groups that the game
// start leaves them in, and the functions called as the scripts call them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    // The first instance of an object type of the game frame.
    FrameObject& first(int type_id);
    INI& ini(int type_id) { return static_cast<INI&>(first(type_id)); }

    WorldFolder world;
    std::unique_ptr<GameRun> game;
};
