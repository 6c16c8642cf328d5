/*
 * Parses the text files that Linux shows for a process under /proc. The process may end between
 * any two calls, so a file or folder that does not open gives nothing, an empty list or 0.
 */
#include "engine/audio/ogg_check/shown_process.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace TarnokAudio {

namespace fs = std::filesystem;

std::optional<ShownStat> shown_stat(const fs::path& file)
{
    std::ifstream stat(file);
    std::string line;
    std::getline(stat, line);
    // The name stands in parentheses and may itself hold spaces or a ")", so only the last one
    // ends it: in "7 (a) b) S 1" the state is the S two places after it.
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= line.size())
        return std::nullopt;
    // After the name: the state, then fields 4 to 13, then the user and system time in clock ticks.
    std::istringstream fields(line.substr(name_end + 2));
    ShownStat shown;
    fields >> shown.state;
    std::string skipped;
    for (int field = 4; field <= 13; ++field)
        fields >> skipped;
    unsigned long long user = 0, system = 0;
    fields >> user >> system;
    // At 100 ticks a second, 250 ticks make 2,500 ms.
    shown.cpu_ms = static_cast<double>(user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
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

std::size_t peak_resident_bytes(const fs::path& process)
{
    std::ifstream status(process / "status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

}  // namespace TarnokAudio
