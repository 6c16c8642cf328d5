#include "engine/audio/ogg_check/shown_process.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace TarnokAudio {

namespace fs = std::filesystem;

std::optional<ShownStat> shown_stat(const fs::path& file)
{
    std::ifstream stat(file);
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= line.size())
        return std::nullopt;
    // After the name: the state, the parent, fields 5 to 13, then the user and system time and the
    // waited-for children's, in clock ticks.
    std::istringstream fields(line.substr(name_end + 2));
    ShownStat shown;
    fields >> shown.state >> shown.parent;
    std::string skipped;
    for (int field = 5; field <= 13; ++field)
        fields >> skipped;
    unsigned long long user = 0, system = 0, children_user = 0, children_system = 0;
    fields >> user >> system >> children_user >> children_system;
    const double tick_ms = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    shown.cpu_ms = static_cast<double>(user + system) * tick_ms;
    shown.waited_children_cpu_ms = static_cast<double>(children_user + children_system) * tick_ms;
    return shown;
}

std::vector<fs::path> shown_threads(const fs::path& process)
{
    std::vector<fs::path> threads;
    std::error_code error;
    for (const auto& thread : fs::directory_iterator(process / "task", error))
        threads.push_back(thread.path());
    return threads;
}

std::vector<pid_t> shown_descendants(const fs::path& all_processes, pid_t process)
{
    std::multimap<pid_t, pid_t> children;  // by parent
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(all_processes, error)) {
        const std::string name = entry.path().filename().string();
        pid_t pid = 0;
        const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (failure != std::errc() || end != name.data() + name.size())
            continue;
        if (const auto stat = shown_stat(entry.path() / "stat"))
            children.emplace(stat->parent, pid);
    }
    // Each process is taken from the list as it is reached, so that a list read while processes
    // ended and their numbers were given again cannot lead round in a circle.
    std::vector<pid_t> descendants;
    for (std::size_t next = 0;; ++next) {
        const pid_t parent = next == 0 ? process : descendants[next - 1];
        const auto [first, last] = children.equal_range(parent);
        for (auto child = first; child != last; ++child)
            descendants.push_back(child->second);
        children.erase(first, last);
        if (next == descendants.size())
            return descendants;
    }
}

std::size_t peak_resident_bytes(const fs::path& process)
{
    std::ifstream status(process / "status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

}  // namespace TarnokAudio
