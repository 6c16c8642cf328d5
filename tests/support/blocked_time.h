// The time the calling thread was blocked for something other than a processor: neither running
// on one, nor ready to run and waiting for one, nor waiting for a party that itself waited for one;
// but asleep, or waiting for the game's own work, the disk, another process or a lock held outside.
//
// The system keeps a thread's processor time (its CPU clock) and its time ready to run on a run
// queue (/proc/thread-self/schedstat); what is left of the clock's time is the time the thread was
// blocked. A tick that waits shows there by whatever path it came to wait, where its processor time
// cannot. But a thread blocked on another thread of the game (a lock the other holds, a join) or on
// the display server (the answer to a call) waits as long as that party takes, and on a busy
// machine the party takes longer by the time it waits for a processor. So the time that the threads
// the calling thread may wait for spent on a run queue meanwhile is taken off (run_queue_time.h).
// What is left does not grow with the machine's load: the game's own work that the thread waited
// for, and its waits for what is outside the game, a sleep, the disk, another process (an Ogg
// checker), a lock another program holds.
//
// What is taken off bounds what the waits can owe to a busy machine from above: a thread of the
// game that waits for a processor while the calling thread runs, or waits for something else, is
// taken off too, and so is the display server's wait while it serves other programs. The blocked
// time is then short of the wait by that much; a wait for a process outside the game is made longer
// by the load in its own right, and the game's threads are idle through it. The test's own threads
// (the load it makes, a watcher) are counted out: the game never waits for them.
#pragma once

#include <chrono>

// What the calling thread has done with the time so far.
struct ThreadTimes {
    std::chrono::steady_clock::time_point clock;
    double cpu_seconds = 0;
    double run_queue_seconds = 0;
    // That of the threads it may wait for, as run_queue_time.h counts them.
    double waited_for_run_queue_seconds = 0;
};

// False where the system keeps no tally of a thread's time on a run queue (a kernel without
// scheduler statistics): there no blocked time can be told from the clock's.
bool run_queue_time_shown();

ThreadTimes this_thread_times();

// Between two readings of the calling thread's times: the clock's seconds, and those in which the
// thread was blocked, less the waited-for threads' time on a run queue meanwhile (never below 0).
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
