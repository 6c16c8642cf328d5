// The game's own program on a world whose global script lowers the priority of the thread it runs
// on, with os.setpriority and with os.nice, and reads it back. The game holds the threads that the
// libraries it loads start at its own priority (game_end_test.cpp); a script's calls act as the
// system's do.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/game_run.h"

namespace {

// Added to the demo world's global script: at the first room's load, the thread's priority before,
// after os.setpriority and after os.nice.
const char* const priority_script = R"(
import os

demo_room_loaded = room_loaded
priority_set = False


def room_loaded(state):
    global priority_set
    demo_room_loaded(state)
    if not priority_set:
        priority_set = True
        before = os.getpriority(os.PRIO_PROCESS, 0)
        os.setpriority(os.PRIO_PROCESS, 0, before + 5)
        after = os.getpriority(os.PRIO_PROCESS, 0)
        debug_console("priority %d, set %d, niced %d, read back" % (before, after, os.nice(2)))
)";

TEST(WorldScriptPriority, IsSetAsTheSystemSetsIt)
{
    WorldFolder world;
    world.write("World/Global Script.py", world.read("World/Global Script.py") + priority_script);
    // The game starts at the test's priority; a thread's nice value goes no higher than 19.
    const int own = ::getpriority(PRIO_PROCESS, 0);
    const int set = std::min(own + 5, 19), niced = std::min(own + 7, 19);
    GameProcess game(world.root());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.wait_for_output(", read back\n")) << game.output();
    EXPECT_THAT(game.output(), testing::HasSubstr("[Python] priority " + std::to_string(own) + ", set " +
                                                  std::to_string(set) + ", niced " + std::to_string(niced) +
                                                  ", read back\n"));
    // The scripts run on the main thread, which the system shows so.
    const std::vector<ThreadListed> threads = threads_of(game.pid());
    const auto main_thread =
        std::find_if(threads.begin(), threads.end(), [&](const ThreadListed& thread) { return thread.id == game.pid(); });
    ASSERT_NE(main_thread, threads.end());
    EXPECT_EQ(main_thread->nice, niced);
}

}  // namespace
