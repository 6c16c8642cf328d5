#include "engine/audio/sound_file_report.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <tuple>

namespace TarnokAudio {

namespace {

// Sounds may be opened on any thread.
std::mutex reported_mutex;
std::set<std::tuple<std::string, std::string, std::string>> reported;  // before, file, after

}  // namespace

std::string sound_file_key(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

void report_sound_file(std::ostream& out, const std::string& before, const std::string& path, const std::string& after)
{
    {
        std::lock_guard<std::mutex> guard(reported_mutex);
        if (!reported.emplace(before, sound_file_key(path), after).second)
            return;
    }
    out << before << path << after << std::endl;
}

void report_once(std::ostream& out, const std::string& line)
{
    {
        std::lock_guard<std::mutex> guard(reported_mutex);
        if (!reported.emplace(line, "", "").second)
            return;
    }
    out << line << std::endl;
}

}  // namespace TarnokAudio
