// The time the calling thread was blocked: neither running on a processor nor ready to run and
// waiting for one, but asleep, or waiting for a lock, a condition, another process or the disk.
// The system keeps a thread's processor time (its CPU clock) and its time ready to run on a run
// queue (/proc/thread-self/schedstat); what is left of the clock's time is the blocked time. A
// tick that waits for something shows there by whatever path it came to wait, where its processor
// time cannot; and a thread that only waits its turn for a processor on a busy machine shows
// nothing there.
#pragma once

#include <chrono>

// What the calling thread has done with the time so far.
struct ThreadTimes {
    std::chrono::steady_clock::time_point clock;
    double cpu_seconds = 0;
    double run_queue_seconds = 0;
};

// False where the system keeps no tally of a thread's time on a run queue (a kernel without
// scheduler statistics): there no blocked time can be told from the clock's.
bool run_queue_time_shown();

ThreadTimes this_thread_times();

// Between two readings of the calling thread's times: the clock's seconds, and those in which the
// thread was blocked.
double clock_seconds(const ThreadTimes& from, const ThreadTimes& to);
double blocked_seconds(const ThreadTimes& from, const ThreadTimes& to);

// The calling thread's blocked time since this was made.
class BlockedTime {
public:
    BlockedTime() : start_(this_thread_times()) {}
    double seconds() const { return blocked_seconds(start_, this_thread_times()); }

private:
    ThreadTimes start_;
};

// The blocked time of a stretch of ticks, each read from the times before and after it.
class BlockedTicks {
public:
    void add(const ThreadTimes& before, const ThreadTimes& after);

    int ticks() const { return ticks_; }
    double longest() const { return longest_; }
    double total() const { return total_; }
    // The ticks' time on the clock, in all.
    double clock() const { return clock_; }

private:
    int ticks_ = 0;
    double longest_ = 0, total_ = 0, clock_ = 0;
};
