/*
 * Reads from /proc how long a thread stood ready without a processor, and subtracts that wait from
 * elapsed clock time. start() stores both readings and seconds() takes the differences, so both
 * must run on the same thread.
 */
#include "tests/support/processor_wait.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// The second field of schedstat: the nanoseconds spent on a run queue, waiting to run.
double waited_seconds(const std::filesystem::path& schedstat)
{
    std::ifstream file(schedstat);
    unsigned long long ran = 0, waited = 0;
    if (!(file >> ran >> waited))
        return 0;
    return static_cast<double>(waited) / 1e9;
}

double clock_seconds()
{
    // The steady clock never goes backwards, so a change of the system's date cannot distort a
    // difference.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double seconds_waiting_for_a_processor(pid_t process, pid_t thread)
{
    return waited_seconds("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/schedstat");
}

double seconds_waiting_for_a_processor()
{
    // The kernel resolves thread-self to whichever thread opens the path.
    return waited_seconds("/proc/thread-self/schedstat");
}

std::optional<pid_t> own_thread_named(const std::string& name)
{
    std::error_code error;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string comm;
        std::getline(std::ifstream(thread.path() / "comm"), comm);
        if (comm == name)
            return static_cast<pid_t>(std::stol(thread.path().filename().string()));
    }
    return std::nullopt;
}

void TimeNotWaitingForAProcessor::start()
{
    clock_ = clock_seconds();
    waited_ = seconds_waiting_for_a_processor();
}

double TimeNotWaitingForAProcessor::seconds() const
{
    // With 5 seconds gone by the clock and 2 of them spent waiting, the result is 3.
    return (clock_seconds() - clock_) - (seconds_waiting_for_a_processor() - waited_);
}
