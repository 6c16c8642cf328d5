/*
 * Writes messages about sound files to the stream the caller picks and drops repeats. They all
 * pass through one mutex-guarded set of report and file key pairs that is never emptied, so a line
 * written once stays suppressed. The lock covers the set alone, not the writing that follows.
 */
#include "engine/audio/sound_file_report.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace TarnokAudio {

namespace {

// Sounds may be opened on any thread.
std::mutex reported_mutex;
std::set<std::pair<std::string, std::string>> reported;  // the report, the file's key (none: a line alone)

bool first_time(const std::string& report, const std::string& key)
{
    std::lock_guard<std::mutex> guard(reported_mutex);
    return reported.emplace(report, key).second;
}

}  // namespace

std::string sound_file_key(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Normalising works on the text alone: "a/../b.wav" and "b.wav" share a key, a symbolic link
    // and its target do not.
    return error ? path : absolute.lexically_normal().string();
}

bool first_report_of(const std::string& report, const std::string& path)
{
    return first_time(report, sound_file_key(path));
}

void report_sound_file(std::ostream& out, const std::string& before, const std::string& path, const std::string& after)
{
    // The newline keeps "ab" + "c" apart from "a" + "bc".
    if (first_report_of(before + '\n' + after, path))
        out << before << path << after << std::endl;
}

void report_once(std::ostream& out, const std::string& line)
{
    if (first_time(line, ""))
        out << line << std::endl;
}

void report_file_that_plays_in_part(std::ostream& out, const std::string& kind, const std::string& path,
                                    const std::string& fault, double seconds_that_play)
{
    // Keyed by a fixed text, so a second fault or another figure for the file adds no line.
    if (!first_report_of("a fault that cuts what plays", path))
        return;
    // For example, 2.3149 becomes 231.49, rounds to 231 and prints as 2.31.
    out << kind << " file '" << path << "' is " << fault << ": "
        << std::round(std::max(seconds_that_play, 0.0) * 100.0) / 100.0 << " s of it play" << std::endl;
}

void report_faulty_ogg_file(std::ostream& out, const std::string& path, OggFileFault fault, double seconds_that_play)
{
    if (fault != OggFileFault::none)
        report_file_that_plays_in_part(out, "Ogg", path, fault == OggFileFault::cut_short ? "cut short" : "damaged",
                                       seconds_that_play);
}

}  // namespace TarnokAudio
