// A fixture for the game frame's script functions and loop bodies: the generated world copied
// afresh (with what the test writes into it first), the game run until its game frame has started
// and run its first pass (the game start, and the first step of the first room's load), the
// functions called as the scripts call them, and objects of the generated types placed as event
// code places them. The audio device is paused, so that no sound ends in real time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/data/ini_object.h"
#include "game/events/event_list/room_projectiles.h"
#include "game/frames/frame3.h"
#include "tests/game/events/heard_sounds.h"
#include "tests/support/game_run.h"

class GameFrameTest : public testing::Test {
protected:
    void SetUp() override;
    // Starts the game (SetUp does, unless the fixture starts it later): the world is written, the
    // game runs until its game frame has run its first pass. Check HasFatalFailure() after it.
    void start_game();
    // Changes to the copied world before the game starts (rooms, the start of a new game).
    virtual void write_world() {}

    Frame3& frame() { return static_cast<Frame3&>(*game->manager().current_frame); }
    // Passes until the room loading has handed over to running play; false when that has not
    // happened within a room load's passes and a few more.
    bool play();
    // The character walks out of the room by its right edge in the next tick: the movement
    // leaves the room, and the room leaving that follows in the same tick starts the load of the
    // room that the scripts choose (a room without a neighbour on the right loads again). Runs
    // that tick; false when the load did not start.
    bool leave_by_the_right();
    // Runs at least one pass, and then passes until the room load's step group has run (its flag
    // stays on until the next pass of the load); false when it has not come within ten passes.
    bool load_through(Frame3Group step);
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

    // A new instance of a generated type, added as event code adds the objects it creates: a
    // projectile under the room's bounds of projectiles.
    template <typename Type>
    Type* place(int x, int y, int layer = 2)
    {
        if constexpr (is_room_projectile_type(Type::type_id)) {
            Type* projectile = create_projectile<Type>(frame(), x, y, layer);
            EXPECT_NE(projectile, nullptr) << "the room holds no more projectiles";
            return projectile;
        } else {
            auto* object = new Type(x, y);
            frame().add_created_instance(object, layer);
            return object;
        }
    }

    // The listened sounds asked for since the test began or since forget_sounds, oldest first:
    // those that the sound chain has played (read from the audio layer, see heard_sounds.h),
    // then the requests that wait for its next run (the emitters that have not read their
    // definition yet).
    std::vector<std::string> sounds_asked_for();
    void forget_sounds();

    WorldFolder world;
    std::unique_ptr<GameRun> game;
    // A fixture that writes its world from the test's own steps starts the game itself.
    bool start_in_set_up = true;
    // The sound definitions whose requests the test reads (set before SetUp): each plays a sound
    // file of its own, so that the channels tell them apart.
    std::vector<std::string> listened_sounds;

private:
    std::unique_ptr<HeardSounds> heard_;
    std::vector<std::string> played_;
    std::set<double> forgotten_requests_;  // the handles of requests that forget_sounds dropped
};
