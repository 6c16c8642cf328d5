#include "engine/audio/ogg_check/ogg_check_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "engine/audio/ogg_check/ogg_trial.h"

extern char** environ;

namespace TarnokAudio {

namespace {

constexpr const char* checker_name = "tarnok-ogg-check";
// How often the game looks at the checker's memory and at the time while it waits for it.
constexpr int watch_period_ms = 5;
// Besides its standard input (the file's bytes) the checker holds this descriptor open until it
// ends, so that its end wakes the game at once.
constexpr int running_descriptor = 3;

class FileDescriptor {
public:
    // Moved above the checker's own descriptors (0 to 3), so that setting those never meets it.
    explicit FileDescriptor(int fd)
        : fd_(fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, running_descriptor + 1))
    {
        if (fd >= 0)
            ::close(fd);
    }
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Writes the bytes into the file (one in memory), to be read from its start.
bool write_memory_file(const FileDescriptor& file, const std::string& bytes)
{
    if (file.get() < 0)
        return false;
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            return false;
    }
    return ::lseek(file.get(), 0, SEEK_SET) == 0;
}

// Starts the checker on the bytes of `input`; the system's error, or 0.
int spawn_checker(const std::string& program, std::size_t stack_bytes, int input, int running, pid_t& pid)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, running, running_descriptor);
    posix_spawn_file_actions_addclosefrom_np(&actions, running_descriptor + 1);
    // The checker starts with no signal blocked or ignored, whatever the calling thread had.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string stack = std::to_string(stack_bytes);
    char* arguments[] = {const_cast<char*>(program.c_str()), stack.data(), nullptr};
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// The most memory the process has held so far (resident), or 0 once it has ended. The usage that
// the system reports when the checker is reaped counts the game's own memory too (the two shared
// it until the checker's program was loaded).
std::size_t peak_resident_bytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// How long the threads of the process have waited for a processor so far, as the scheduler counts
// it (0 where it does not).
std::chrono::nanoseconds time_waiting_for_processor(pid_t pid)
{
    long long waited = 0;
    std::error_code error;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(thread.path() / "schedstat");
        long long running = 0, waiting = 0;
        if (schedstat >> running >> waiting)
            waited += waiting;
    }
    return std::chrono::nanoseconds(waited);
}

OggCheckVerdict verdict_of(int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == ogg_trial_passed)
        return OggCheckVerdict::passed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == ogg_trial_refused)
        return OggCheckVerdict::refused;
    return OggCheckVerdict::failed;
}

double milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

// Waits for the checker to end, stopping it at the limits, and reaps it.
void watch(pid_t pid, int running, std::chrono::steady_clock::time_point started, const OggCheckLimits& limits,
           OggCheckReport& report)
{
    pollfd ending{running, POLLIN, 0};
    std::chrono::nanoseconds waited{0};
    int status = 0;
    rusage usage{};
    std::optional<OggCheckVerdict> stopped;
    while (!stopped) {
        ::poll(&ending, 1, watch_period_ms);
        if (ending.revents != 0)
            ending.fd = -1;  // let go by the checker: it has ended or is about to
        const pid_t reaped = ::wait4(pid, &status, WNOHANG, &usage);
        if (reaped == pid || (reaped < 0 && errno != EINTR)) {
            report.verdict = reaped == pid ? verdict_of(status) : OggCheckVerdict::failed;
            break;
        }
        report.peak_memory_bytes = std::max(report.peak_memory_bytes, peak_resident_bytes(pid));
        waited = std::max(waited, time_waiting_for_processor(pid));
        if (report.peak_memory_bytes > limits.memory_bytes)
            stopped = OggCheckVerdict::out_of_memory;
        else if (std::chrono::steady_clock::now() - started - waited >= limits.time)
            stopped = OggCheckVerdict::out_of_time;
    }
    if (stopped) {
        ::kill(pid, SIGKILL);
        while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        report.verdict = *stopped;
    }
    report.cpu_ms = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    report.waited_ms = std::chrono::duration<double, std::milli>(waited).count();
}

std::mutex program_mutex;
std::string chosen_program;

}  // namespace

OggCheckReport run_ogg_checker(const std::string& bytes, const OggCheckLimits& limits)
{
    OggCheckReport report;
    const auto started = std::chrono::steady_clock::now();
    FileDescriptor input(::memfd_create("ogg-check-input", MFD_CLOEXEC));
    int ends[2] = {-1, -1};
    if (!write_memory_file(input, bytes) || ::pipe2(ends, O_CLOEXEC) != 0) {
        report.why_not_started = std::strerror(errno);
        return report;
    }
    FileDescriptor ended(ends[0]), running(ends[1]);
    pid_t pid = 0;
    const int error = spawn_checker(ogg_checker_program(), limits.stack_bytes, input.get(), running.get(), pid);
    running.close();
    if (error != 0) {
        report.why_not_started = std::strerror(error);
        return report;
    }
    watch(pid, ended.get(), started, limits, report);
    report.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return report;
}

std::string ogg_checker_program()
{
    {
        std::lock_guard<std::mutex> guard(program_mutex);
        if (!chosen_program.empty())
            return chosen_program;
    }
    static const std::string found = [] {
        std::error_code error;
        const auto beside = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / checker_name;
        if (!error && std::filesystem::exists(beside, error))
            return beside.string();
        return std::string(TARNOK_BUILT_OGG_CHECKER);
    }();
    return found;
}

void use_ogg_checker_program(const std::string& path)
{
    std::lock_guard<std::mutex> guard(program_mutex);
    chosen_program = path;
}

}  // namespace TarnokAudio
