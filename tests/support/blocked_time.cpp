/*
 * Splits a stretch of the calling thread's time into running, queueing for a processor and being
 * blocked. Callers take a ThreadTimes before and after the stretch, both on the same thread, and
 * the other functions work on the differences. BlockedTicks sums such pairs.
 */
#include "tests/support/blocked_time.h"

#include <time.h>

#include <algorithm>

#include "tests/support/run_queue_time.h"

bool run_queue_time_shown()
{
    return run_queue_seconds_of_this_thread() >= 0;
}

ThreadTimes this_thread_times()
{
    ThreadTimes times;
    // Read first, so that gathering the other threads' tally does not come between the clock and
    // the two readings that blocked_seconds subtracts from it.
    times.waited_for_run_queue_seconds = run_queue_seconds_of_waited_for_threads();
    times.clock = std::chrono::steady_clock::now();
    times.run_queue_seconds = run_queue_seconds_of_this_thread();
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
    const double blocked = clock_seconds(from, to) - ran - waited_for_a_processor;
    const double waited_for_ones_waiting =
        to.waited_for_run_queue_seconds - from.waited_for_run_queue_seconds;
    // With 1.0 s on the clock, 0.3 run and 0.2 queued, 0.5 is blocked; if the waited-for threads
    // queued 0.6 between them, the difference of -0.1 becomes 0.
    return std::max(0.0, blocked - waited_for_ones_waiting);
}

void BlockedTicks::add(const ThreadTimes& before, const ThreadTimes& after)
{
    const double blocked = blocked_seconds(before, after);
    ++ticks_;
    longest_ = std::max(longest_, blocked);
    total_ += blocked;
    clock_ += clock_seconds(before, after);
}
