// How long threads waited for a processor, from the system's run-queue tally. On a busy machine a
// thread that is ready to run waits its turn, and whatever it does takes that much longer by the
// clock: a test whose bound is the game's own doing takes that wait off the clock, so that its
// verdict is the same at any load.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// The seconds that a thread of a process has waited, ready to run, so far; 0 once it is gone.
double seconds_waiting_for_a_processor(pid_t process, pid_t thread);
// The same for the calling thread.
double seconds_waiting_for_a_processor();

// The thread of this process that bears the name, when there is one.
std::optional<pid_t> own_thread_named(const std::string& name);

// The clock's time of what runs on the calling thread between start and seconds(), less the time
// the thread waited for a processor meanwhile.
class TimeNotWaitingForAProcessor {
public:
    TimeNotWaitingForAProcessor() { start(); }
    void start();
    double seconds() const;

private:
    double clock_ = 0, waited_ = 0;
};
