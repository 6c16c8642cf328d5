// The error frame and the frame that returns to the game.
#include <gtest/gtest.h>

#include "engine/core/frame.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame5.h"
#include "tests/support/game_run.h"

namespace {

TEST(ErrorFrame, ShowsTheErrorMessageInAnOpenWindow)
{
    ASSERT_FALSE(pristine_world().empty());
    WorldFolder world;
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    // Must come before the switch to frame 3, because that frame reads the message only as it
    // starts.
    game.strings().set(GlobalString::error_message, "Something went wrong");
    game.manager().set_frame(3);
    auto* message = static_cast<Text*>(game.manager().current_frame->instance_of_type(242));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "Something went wrong");
    EXPECT_EQ(message->alignment, 6);
    game.strings().set(GlobalString::error_message, "later");  // the text was taken at the start
    game.pass();
    EXPECT_EQ(message->text, "Something went wrong");
    EXPECT_EQ(game.manager().exit_code, 0);
    EXPECT_EQ(game.manager().current_frame->index, 3);
}

TEST(ReturnFrame, AsksForTheGameFrameOnceHalfASecondHasPassed)
{
    struct Case {
        // Reaching exactly half a second is enough: 4 * 0.125 = 0.5 asks on tick 4, and a single
        // step of 0.5 or 0.75 asks on tick 1.
        float step;
        int ticks;  // the tick that asks for the game frame
    } cases[] = {{0.125f, 4}, {0.5f, 1}, {0.75f, 1}, {0.1f, 5}};
    for (const Case& c : cases) {
        Frame5 frame(nullptr);
        frame.on_start();
        // 0 means no request yet. The loop ends at the first tick that asks for frame 2, and its
        // limit of 10 turns a request that never comes into a failed comparison instead of an
        // endless loop.
        int asked = 0;
        for (int tick = 1; tick <= 10 && !asked; ++tick) {
            frame.update(c.step);
            if (frame.next_frame == 2)
                asked = tick;
        }
        EXPECT_EQ(asked, c.ticks) << "step " << c.step;
        frame.reset();
    }
}

}  // namespace
