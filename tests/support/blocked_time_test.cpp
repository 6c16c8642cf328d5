// The blocked time of a thread beside eight times as many busy threads as the machine has
// processors: what the thread waited for counts, a sleep or another thread's work, whether that
// thread still lives or has ended; the time the other thread, or the thread itself, waited for a
// processor does not. Without the other thread's time on a run queue taken off, a wait for a tenth
// of a second of its work counts nine times that beside the busy threads, more on a busy machine.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "tests/support/blocked_time.h"
#include "tests/support/busy_threads.h"
#include "tests/support/test_name.h"

namespace {

constexpr double work_seconds = 0.1, sleep_seconds = 0.25;

// No display server is a party to these waits: its time on a run queue, which is taken off a
// wait's as a party's may be, would be its start's or another program's. Unset before main, before
// the display is first looked for.
[[maybe_unused]] const bool without_a_display = ::unsetenv("DISPLAY") == 0;

// Spins until the calling thread has taken the seconds of processor time.
void work_for(double seconds)
{
    timespec taken{};
    do
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &taken);
    while (static_cast<double>(taken.tv_sec) + static_cast<double>(taken.tv_nsec) / 1e9 < seconds);
}

void sleep_a_while()
{
    std::this_thread::sleep_for(std::chrono::duration<double>(sleep_seconds));
}

void join_a_sleeping_thread()
{
    std::thread(sleep_a_while).join();
}

void join_a_working_thread()
{
    std::thread([] { work_for(work_seconds); }).join();
}

// The lock is taken once the other thread holds it, and had when that thread's work is done.
void wait_for_a_lock_held_while_working()
{
    std::mutex lock, said;
    std::condition_variable holding;
    bool held = false;
    std::thread worker([&] {
        const std::lock_guard<std::mutex> working(lock);
        {
            const std::lock_guard<std::mutex> saying(said);
            held = true;
        }
        holding.notify_one();
        work_for(work_seconds);
    });
    {
        std::unique_lock<std::mutex> hearing(said);
        holding.wait(hearing, [&] { return held; });
    }
    lock.lock();
    lock.unlock();
    worker.join();
}

struct WaitCase {
    const char* what;
    void (*wait)();
    double least, most;  // seconds blocked
};

void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.what;
}

// The upper bounds leave a margin for what a wait pays beyond its cause: being woken, a thread's
// last steps after its tally is read as it ends. The lower bounds leave one for the other thread's
// time on a run queue while the calling thread waited for a processor too, which is taken off
// though it held nothing up.
const WaitCase wait_cases[] = {
    {"sleeps", sleep_a_while, 0.9 * sleep_seconds, 2 * sleep_seconds},
    {"joins a thread that sleeps", join_a_sleeping_thread, 0.9 * sleep_seconds, 2 * sleep_seconds},
    {"joins a thread that works", join_a_working_thread, 0.5 * work_seconds, 2.5 * work_seconds},
    {"waits for a lock held by a thread that works", wait_for_a_lock_held_while_working, 0.5 * work_seconds,
     2.5 * work_seconds},
};

class BlockedTimeBesideBusyThreads : public testing::TestWithParam<WaitCase> {};

TEST_P(BlockedTimeBesideBusyThreads, CountsWhatTheThreadWaitedForAndNoWaitForAProcessor)
{
    ASSERT_TRUE(run_queue_time_shown()) << "no thread's time on a run queue is shown (/proc/thread-self/schedstat)";
    const BusyThreads busy(8 * std::max(1u, std::thread::hardware_concurrency()));
    const ThreadTimes before = this_thread_times();
    GetParam().wait();
    const ThreadTimes after = this_thread_times();
    const double blocked = blocked_seconds(before, after);
    EXPECT_GE(blocked, GetParam().least) << clock_seconds(before, after) << " s by the clock";
    EXPECT_LE(blocked, GetParam().most) << clock_seconds(before, after) << " s by the clock";
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedTimeBesideBusyThreads, testing::ValuesIn(wait_cases),
                         [](const auto& info) { return test_name(info.param.what); });

}  // namespace
