// What the system shows of a process and of its threads (proc(5)), read in the folder where it
// shows them (/proc/PID).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace TarnokAudio {

// What a process, or one of its threads, shows in its stat file: its state ('R' running or ready
// to run, 'S' sleeping, 'D' waiting in the system, 'T' stopped …) and its processor time (of a
// process: its ended threads' too); nothing once it has ended.
struct ShownStat {
    char state = 0;
    double cpu_ms = 0;
};
std::optional<ShownStat> shown_stat(const std::filesystem::path& stat_file);

// The folders of the process's threads.
std::vector<std::filesystem::path> shown_threads(const std::filesystem::path& process);

// The most memory the process has held so far (resident), or 0 once it has ended. The usage that
// the system reports when the checker is reaped counts the game's own memory too (the two shared
// it until the checker's program was loaded).
std::size_t peak_resident_bytes(const std::filesystem::path& process);

}  // namespace TarnokAudio
