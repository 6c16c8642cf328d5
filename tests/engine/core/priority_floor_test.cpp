// The floor under the priority of the game's threads, in a program that links and exports it as
// the game's program does. A thread that the graphics driver lowers keeps the program's priority;
// one that any other library lowers (an interpreter's foreign calls, a C extension), or that the
// program itself lowers, is set as the system sets it. The libraries are one stand-in built under
// two file names.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <string>
#include <thread>

#include "tests/support/test_name.h"

namespace {

constexpr int lowered_by = 5;

struct Lowering {
    const char* by;
    const char* library;  // the stand-in's file; none for the program's own call
    bool held;            // at the program's priority
};

void PrintTo(const Lowering& c, std::ostream* out)
{
    *out << c.by;
}

class PriorityFloor : public testing::TestWithParam<Lowering> {};

TEST_P(PriorityFloor, HoldsOnlyTheGraphicsDriversThreadsAtTheProgramsPriority)
{
    const Lowering& c = GetParam();
    // Lowers the calling thread's priority and reads it back; INT_MIN when the system refused.
    int (*lower)(int) = [](int by) {
        if (::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) + by) != 0)
            return INT_MIN;
        return ::getpriority(PRIO_PROCESS, 0);
    };
    if (c.library) {
        void* library = ::dlopen(c.library, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        lower = reinterpret_cast<int (*)(int)>(::dlsym(library, "lower_this_thread"));
        ASSERT_NE(lower, nullptr) << ::dlerror();
    }
    // A thread starts at the priority of the thread that starts it, the program's main thread.
    const int program = ::getpriority(PRIO_PROCESS, 0);
    ASSERT_LT(program, 19) << "the test runs at the least priority: no thread can be set below it";
    int lowered = 0;
    std::thread([&] { lowered = lower(lowered_by); }).join();
    EXPECT_EQ(lowered, c.held ? program : std::min(program + lowered_by, 19));
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), program);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriorityFloor,
    testing::Values(Lowering{"the graphics driver", PRIORITY_LOWERING_DRIVER, true},
                    Lowering{"another library", PRIORITY_LOWERING_LIBRARY, false},
                    Lowering{"the program itself", nullptr, false}),
    [](const auto& info) { return test_name(info.param.by); });

}  // namespace
