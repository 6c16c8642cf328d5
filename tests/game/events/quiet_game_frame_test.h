// The game frame after its game start, with the room loading switched off, so that a pass runs
// only the groups a test switches on, over the objects it places.
#pragma once

#include "tests/game/events/game_frame_test.h"

class QuietGameFrameTest : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        frame().group_flags[group_room_loading] = 0;
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            game->pass();
    }
};
