// The room in play with the groups of a room object switched on, scripts that record the hooks
// they hear, and helpers to run a room object's group as the event list runs it.
#pragma once

#include <string>
#include <vector>

#include "engine/data/python_bridge.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/game_frame_test.h"

class RoomObjectsTest : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        frame().group_flags.fill(0);
        frame().sound_events_on = false;  // the sound requests stay to be read
        for (Frame3Group group : {group_running_game, group_in_room_play, group_character})
            frame().group_flags[group] = 1;
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(' '.join([name] + [str(a) for a in arguments]))\n"));
    }
    // One tick of a room object's group: switched on, then run inside the list.
    void run(Frame3Group group, void (Frame3::*events)())
    {
        frame().group_flags[group] = 1;
        frame().run_group(group, events);
    }
    std::string heard() { return result_text("'; '.join(heard)"); }
    FrameObject* record() { return &first(CommonPlayerVariablesResettedOnDeath_69::type_id); }
    void press_select(bool pressed)
    {
        set_value(&first(InputVariables_50::type_id), InputVariables_50::select_pressed, pressed ? 1 : 0);
    }
    std::vector<std::string> sounds()
    {
        std::vector<std::string> names;
        for (FrameObject* emitter : type_instances<SFXEmitter_153>(frame()))
            names.push_back(string_of(emitter, SFXEmitter_153::sound));
        return names;
    }
};
