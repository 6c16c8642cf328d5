/*
 * Reads a thread's processor time, from the thread's own CPU clock or from its stat file in /proc.
 */
#include "tests/support/processor_time.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

double own_thread_processor_seconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double thread_processor_seconds(pid_t process, pid_t thread)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/stat");
    std::string line;
    // The name stands in parentheses and may itself hold spaces or parentheses, so counting fields
    // starts after the last one.
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return 0;
    // After the name: the state, then ten fields, then the user and system time.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skipped;
    for (int field = 0; field < 11; ++field)
        fields >> skipped;
    unsigned long long user = 0, system = 0;
    fields >> user >> system;
    // Both times are in clock ticks: at 100 ticks a second, 250 ticks give 2.5 seconds.
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}
