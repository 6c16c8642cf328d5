/*
 * Finds a thread of this process by comparing the name with each comm file under /proc/self/task,
 * where the folder names are the thread ids.
 */
#include "tests/support/own_threads.h"

#include <filesystem>
#include <fstream>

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
