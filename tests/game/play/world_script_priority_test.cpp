// The game's own program on a world whose global script lowers the priority of the thread it runs
// on and reads it back: by os.setpriority, by os.nice, and through ctypes, which calls the C
// library's setpriority as the program exports it (a C extension calls it so too). Each acts as
// the system's call does. Only the graphics driver's own calls are held at the game's priority
// (game_end_test.cpp).
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/game_run.h"
#include "tests/support/test_name.h"

namespace {

struct Lowering {
    const char* how;
    // The script's expression that lowers its thread's priority by 5 from `before`.
    const char* expression;
};

void PrintTo(const Lowering& c, std::ostream* out)
{
    *out << c.how;
}

// Added to the demo world's global script: at the first room's load, the thread's priority
// before the expression and after it.
std::string priority_script(const std::string& expression)
{
    return R"(
import os
import threading

demo_room_loaded = room_loaded
priority_set = False


def room_loaded(state):
    global priority_set
    demo_room_loaded(state)
    if not priority_set:
        priority_set = True
        before = os.getpriority(os.PRIO_PROCESS, 0)
        )" + expression + R"(
        debug_console("priority %d, lowered to %d, read back" % (before, os.getpriority(os.PRIO_PROCESS, 0)))
)";
}

class WorldScriptPriority : public testing::TestWithParam<Lowering> {};

TEST_P(WorldScriptPriority, IsSetAsTheSystemSetsIt)
{
    WorldFolder world;
    const std::string global_script = "World/Global Script.py";
    world.write(global_script, world.read(global_script) + priority_script(GetParam().expression));
    // The game starts at the test's priority; a thread's nice value goes no higher than 19.
    const int own = ::getpriority(PRIO_PROCESS, 0);
    ASSERT_LT(own, 19) << "the test runs at the least priority: no thread can be set below it";
    const int lowered = std::min(own + 5, 19);
    GameProcess game(world.root());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.wait_for_output(", read back\n")) << game.output();
    EXPECT_THAT(game.output(), testing::HasSubstr("[Python] priority " + std::to_string(own) + ", lowered to " +
                                                  std::to_string(lowered) + ", read back\n"));
    // The scripts run on the main thread, which the system shows so.
    const std::vector<ThreadListed> threads = threads_of(game.pid());
    const auto main_thread = std::find_if(threads.begin(), threads.end(),
                                          [&](const ThreadListed& thread) { return thread.id == game.pid(); });
    ASSERT_NE(main_thread, threads.end());
    EXPECT_EQ(main_thread->nice, lowered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldScriptPriority,
    testing::Values(Lowering{"os.setpriority", "os.setpriority(os.PRIO_PROCESS, 0, before + 5)"},
                    Lowering{"os.nice", "os.nice(5)"},
                    Lowering{"ctypes", "__import__('ctypes').CDLL(None).setpriority(0, 0, before + 5)"},
                    Lowering{"ctypes, naming the thread by its id",
                             "__import__('ctypes').CDLL(None).setpriority(0, threading.get_native_id(), before + 5)"}),
    [](const auto& info) { return test_name(info.param.how); });

}  // namespace
