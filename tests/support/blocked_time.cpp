#include "tests/support/blocked_time.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// The second field of the thread's schedstat: its nanoseconds on a run queue; -1 when the system
// shows none.
long long run_queue_nanoseconds()
{
    const int file = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char text[128];
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (got <= 0)
        return -1;
    text[got] = '\0';
    unsigned long long ran = 0, waited = 0;
    return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? static_cast<long long>(waited) : -1;
}

}  // namespace

bool run_queue_time_shown()
{
    return run_queue_nanoseconds() >= 0;
}

ThreadTimes this_thread_times()
{
    ThreadTimes times;
    times.clock = std::chrono::steady_clock::now();
    times.run_queue_seconds = static_cast<double>(run_queue_nanoseconds()) / 1e9;
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    times.cpu_seconds = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
    return times;
}

double clock_seconds(const ThreadTimes& from, const ThreadTimes& to)
{
    return std::chrono::duration<double>(to.clock - from.clock).count();
}

double blocked_seconds(const ThreadTimes& from, const ThreadTimes& to)
{
    const double ran = to.cpu_seconds - from.cpu_seconds;
    const double waited_for_a_processor = to.run_queue_seconds - from.run_queue_seconds;
    return clock_seconds(from, to) - ran - waited_for_a_processor;
}

void BlockedTicks::add(const ThreadTimes& before, const ThreadTimes& after)
{
    const double blocked = blocked_seconds(before, after);
    ++ticks_;
    longest_ = std::max(longest_, blocked);
    total_ += blocked;
    clock_ += clock_seconds(before, after);
}
