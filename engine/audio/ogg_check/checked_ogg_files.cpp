#include "engine/audio/ogg_check/checked_ogg_files.h"

#include <iostream>
#include <mutex>
#include <set>
#include <utility>

#include "engine/audio/keyed_hash.h"
#include "engine/audio/libvorbis_calls.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/ogg_check/ogg_header_walk.h"
#include "engine/audio/sound_file_report.h"
#include "engine/data/file_io.h"

namespace TarnokAudio {

namespace {

// Files may be opened on any thread.
std::mutex verdicts_mutex;
std::set<std::string> refused_files;                        // by sound_file_key
std::set<std::pair<std::size_t, std::uint64_t>> passed_bytes;  // size and keyed hash

// Writes the line once for the run.
void say_once(std::once_flag& said, const std::string& line)
{
    std::call_once(said, [&] { std::cout << line << std::endl; });
}

bool refused(const std::string& key)
{
    std::lock_guard<std::mutex> guard(verdicts_mutex);
    return refused_files.count(key) > 0;
}

}  // namespace

bool ogg_bytes_pass_check(const std::string& bytes)
{
    const std::pair<std::size_t, std::uint64_t> known(bytes.size(), keyed_hash(bytes));
    {
        std::lock_guard<std::mutex> guard(verdicts_mutex);
        if (passed_bytes.count(known))
            return true;
    }
    if (!ogg_headers_pass(bytes))
        return false;
    const OggCheckReport report = run_ogg_checker(bytes);
    if (report.verdict == OggCheckVerdict::not_started) {
        static std::once_flag said;
        say_once(said, "No Ogg file checker (" + ogg_checker_program() + ": " + report.why_not_started +
                           "): Ogg files stay silent");
    }
    if (report.verdict != OggCheckVerdict::passed)
        return false;
    std::lock_guard<std::mutex> guard(verdicts_mutex);
    passed_bytes.insert(known);
    return true;
}

std::shared_ptr<const std::string> checked_ogg_file(const std::string& path)
{
    const std::string key = sound_file_key(path);
    if (refused(key))
        return nullptr;
    if (!libvorbis_reached_through_program()) {
        static std::once_flag said;
        say_once(said, "libvorbis is not reached through the program's own functions: Ogg files stay silent");
        return nullptr;
    }
    auto bytes = std::make_shared<std::string>();
    if (!read_file_bytes(path, *bytes))
        return nullptr;  // missing or unreadable: tried again at the next open
    if (ogg_bytes_pass_check(*bytes))
        return bytes;
    std::lock_guard<std::mutex> guard(verdicts_mutex);
    refused_files.insert(key);
    return nullptr;
}

}  // namespace TarnokAudio
