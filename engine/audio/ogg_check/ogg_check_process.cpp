#include "engine/audio/ogg_check/ogg_check_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/audio/ogg_check/ogg_checker_protocol.h"
#include "engine/audio/ogg_check/shown_process.h"

extern char** environ;

namespace TarnokAudio {

namespace fs = std::filesystem;

namespace {

constexpr const char* checker_name = "tarnok-ogg-check";
// How often the game looks at a checker while it waits for it.
constexpr int watch_period_ms = 5;
constexpr std::size_t longest_message = 256;
// A check that takes longer than a real file's (a few tens of milliseconds, a hundred or more on a
// busy machine) goes on at a lower priority, so that hostile files checked side by side leave the
// game its processor. Its verdict does not change: processor time counts, not the time on the
// clock.
constexpr double lowered_after_ms = 300.0 * checker_slowdown;
constexpr int lowered_priority = 10;

// A copy of the descriptor above the ones the checker is given (0 to 4), so that setting those
// never meets it; closed when it goes.
class DescriptorCopy {
public:
    explicit DescriptorCopy(int descriptor) : copy_(::fcntl(descriptor, F_DUPFD_CLOEXEC, checker_samples_descriptor + 1))
    {
    }
    ~DescriptorCopy()
    {
        if (copy_ >= 0)
            ::close(copy_);
    }
    DescriptorCopy(const DescriptorCopy&) = delete;
    DescriptorCopy& operator=(const DescriptorCopy&) = delete;

    int get() const { return copy_; }

private:
    int copy_;
};

double milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

// The fault signals that the checker's own code raises, its decoding on the file among it: the
// file's doing. Any other signal comes from outside.
bool is_fault_signal(int signal)
{
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ})
        if (signal == fault)
            return true;
    return false;
}

// "signal 9, SIGKILL"
std::string signal_words(int signal)
{
    const char* name = ::sigabbrev_np(signal);
    return "signal " + std::to_string(signal) + (name ? std::string(", SIG") + name : "");
}

// "5 s", or "300 ms" for a time that is no whole number of seconds.
std::string duration_words(std::chrono::milliseconds time)
{
    if (time.count() % 1000 == 0)
        return std::to_string(time.count() / 1000) + " s";
    return std::to_string(time.count()) + " ms";
}

// How often the game looks at the progress of a checker.
constexpr auto progress_period = std::chrono::milliseconds(100);

std::atomic<int> checkers_waited{0};

// Starts the checker; the system's error, or 0.
int spawn_checker(const std::string& program, SoundUse use, std::size_t stack_bytes, int file, int messages,
                  int samples, pid_t& pid)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, file, checker_file_descriptor);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, messages, checker_message_descriptor);
    if (samples >= 0)
        posix_spawn_file_actions_adddup2(&actions, samples, checker_samples_descriptor);
    posix_spawn_file_actions_addclosefrom_np(&actions, checker_samples_descriptor + 1);
    // The checker starts with no signal blocked or ignored, whatever the calling thread had.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string used = use == SoundUse::decoded_whole ? checker_use_whole : checker_use_streamed;
    std::string stack = std::to_string(stack_bytes);
    std::string game = std::to_string(::getpid());
    char* arguments[] = {const_cast<char*>(program.c_str()), used.data(), stack.data(), game.data(), nullptr};
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

std::mutex program_mutex;
std::string chosen_program;

}  // namespace

OggCheckerProcess::OggCheckerProcess(const std::string& program, const OpenFile& file, SoundUse use,
                                     const OggCheckLimits& limits)
    : limits_(limits), use_(use), started_(std::chrono::steady_clock::now()), progress_looked_at_(started_)
{
    report_.work.file_bytes = file.size();
    report_.time_allowed = processor_time_allowed(report_.work);
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        not_started(errno);
        return;
    }
    messages_ = ends[0];
    ::fcntl(messages_, F_SETFL, O_NONBLOCK);
    const DescriptorCopy said(ends[1]);
    ::close(ends[1]);
    const DescriptorCopy input(file.descriptor());
    std::optional<DescriptorCopy> samples;
    if (use == SoundUse::decoded_whole) {
        samples_out_ = ::memfd_create("ogg-check-samples", MFD_CLOEXEC);
        samples.emplace(samples_out_);
    }
    int error = said.get() < 0 || input.get() < 0 || (samples && samples->get() < 0) ? errno : 0;
    if (error == 0)
        error = spawn_checker(program, use, limits.stack_bytes, input.get(), said.get(), samples ? samples->get() : -1,
                              pid_);
    if (error != 0) {
        pid_ = -1;
        not_started(error);
        ::close(messages_);
        messages_ = -1;
        return;
    }
    ended_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

OggCheckerProcess::~OggCheckerProcess()
{
    if (running()) {
        ++checkers_waited;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    for (int descriptor : {messages_, ended_, samples_out_})
        if (descriptor >= 0)
            ::close(descriptor);
}

void OggCheckerProcess::take_messages()
{
    char part[512];
    for (;;) {
        const ssize_t got = ::read(messages_, part, sizeof part);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0) {
                // Let go by the checker: it has ended or is about to.
                ::close(messages_);
                messages_ = -1;
            }
            return;
        }
        unread_.append(part, static_cast<std::size_t>(got));
        for (std::size_t end; (end = unread_.find('\n')) != std::string::npos;) {
            take_message(unread_.substr(0, end));
            unread_.erase(0, end + 1);
        }
        // The checker's lines are short: this is no checker of ours.
        if (unread_.size() > longest_message) {
            unread_.clear();
            talks_nonsense_ = true;
            if (running())
                stop(OggCheckVerdict::failed);
            return;
        }
    }
}

void OggCheckerProcess::take_message(const std::string& line)
{
    std::istringstream words(line);
    std::string message;
    long long first = 0, second = 0, third = 0;
    words >> message >> first >> second >> third;
    if (message == walked_message) {
        walked_ = true;
        report_.work.links = static_cast<int>(std::clamp<long long>(first, 0, 1 << 30));
        report_.work.codebook_entries = std::max(second, 0LL);
        if (third > 0 && third <= static_cast<long long>(OggFileFault::damaged))
            report_.fault = static_cast<OggFileFault>(third);
    } else if (message == opened_message) {
        opened_ = true;
        report_.channels = static_cast<int>(std::clamp<long long>(first, 0, 1 << 30));
        report_.sample_rate = static_cast<int>(std::clamp<long long>(second, 0, 1 << 30));
        report_.opening_bytes = static_cast<std::uint64_t>(std::max(third, 0LL));
    } else if (message == decoded_message) {
        report_.work.samples_decoded = std::max(first, report_.work.samples_decoded);
    } else if (message == peak_memory_message) {
        report_.peak_memory_bytes = std::max(report_.peak_memory_bytes, static_cast<std::size_t>(std::max(first, 0LL)));
    }
    report_.time_allowed = processor_time_allowed(report_.work);
}

void OggCheckerProcess::watch()
{
    if (!running())
        return;
    if (messages_ >= 0)
        take_messages();
    int status = 0;
    rusage usage{};
    const pid_t reaped_pid = ::wait4(pid_, &status, WNOHANG, &usage);
    if (reaped_pid == pid_) {
        reaped(status, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
        return;
    }
    if (reaped_pid < 0 && errno != EINTR) {
        pid_ = -1;
        failed("failed", "the game lost sight of it");
        return;
    }
    if (!stopped_for_)
        measure();
}

// What it takes, against its limits.
void OggCheckerProcess::measure()
{
    const fs::path shown = fs::path(limits_.proc_root) / std::to_string(pid_);
    report_.peak_memory_bytes = std::max(report_.peak_memory_bytes, peak_resident_bytes(shown));
    if (const auto stat = shown_stat(shown / "stat"))
        report_.cpu_ms = std::max(report_.cpu_ms, stat->cpu_ms);
    if (!outlasts_ && report_.cpu_ms > lowered_after_ms) {
        // Every thread, the one that decodes among them.
        for (const auto& thread : shown_threads(shown))
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(std::atoi(thread.filename().c_str())), lowered_priority);
        outlasts_ = true;
    }
    look_for_progress(shown);
    if (report_.peak_memory_bytes > limits_.memory_bytes * checker_memory_growth) {
        stop(OggCheckVerdict::out_of_memory);
    } else if (report_.cpu_ms > static_cast<double>(report_.time_allowed.count())) {
        stop(OggCheckVerdict::out_of_time);
    } else if (still_since_ && progress_looked_at_ - *still_since_ > limits_.no_progress) {
        report_.how_it_ended = stopped_from_outside_ ? "was stopped" : "does not answer";
        report_.what_shows_it = "it made no progress for " + duration_words(limits_.no_progress);
        stop(OggCheckVerdict::no_answer);
    }
}

// A checker makes progress while one of its threads runs or is ready to run, however long the
// machine keeps it waiting for a processor, and while its processor time grows: it is judged by
// what the system shows of it now, not by a tally that grows only once it gets a processor. It is
// judged by its own process alone: the checker program starts no other. It is judged to make no
// progress only by looks that found none for the whole limit: a look that comes late, because the
// game's thread itself waited for a processor, cannot tell what the checker did before it.
void OggCheckerProcess::look_for_progress(const fs::path& shown)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - progress_looked_at_ < progress_period)
        return;
    progress_looked_at_ = now;
    bool ready = false;
    stopped_from_outside_ = false;
    for (const auto& thread : shown_threads(shown)) {
        const auto stat = shown_stat(thread / "stat");
        ready = ready || (stat && stat->state == 'R');
        stopped_from_outside_ = stopped_from_outside_ || (stat && (stat->state == 'T' || stat->state == 't'));
    }
    const bool progressed = ready || report_.cpu_ms > progress_cpu_ms_;
    progress_cpu_ms_ = std::max(progress_cpu_ms_, report_.cpu_ms);
    if (progressed)
        still_since_.reset();
    else if (!still_since_)
        still_since_ = now;
}

void OggCheckerProcess::wait()
{
    if (running())
        ++checkers_waited;
    while (running()) {
        pollfd woken[] = {{messages_, POLLIN, 0}, {ended_, POLLIN, 0}};
        ::poll(woken, 2, watch_period_ms);
        watch();
    }
}

void OggCheckerProcess::stop(OggCheckVerdict verdict)
{
    ::kill(pid_, SIGKILL);
    stopped_for_ = verdict;
}

void OggCheckerProcess::abandon()
{
    if (!running())
        return;
    ::kill(pid_, SIGKILL);
    pid_ = -1;
    failed("failed", "the game ended");
}

void OggCheckerProcess::not_started(int error)
{
    const bool for_now = error == EAGAIN || error == ENOMEM || error == EMFILE || error == ENFILE;
    report_.verdict = for_now ? OggCheckVerdict::not_started_yet : OggCheckVerdict::not_started;
    report_.how_it_ended = "cannot be started";
    report_.what_shows_it = std::strerror(error);
}

void OggCheckerProcess::failed(const std::string& how, const std::string& what_shows_it)
{
    report_.verdict = OggCheckVerdict::failed;
    report_.how_it_ended = how;
    report_.what_shows_it = what_shows_it;
}

void OggCheckerProcess::reaped(int status, double cpu_ms)
{
    pid_ = -1;
    report_.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    report_.cpu_ms = std::max(report_.cpu_ms, cpu_ms);
    if (messages_ >= 0)
        take_messages();
    const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    const int walk = exit_status - checker_walk_refused;
    const bool walk_refused =
        walk > static_cast<int>(OggWalkVerdict::passes) && walk <= static_cast<int>(OggWalkVerdict::setup_not_decodable);
    if (stopped_for_)
        report_.verdict = *stopped_for_;
    else if (signal == SIGXCPU)
        report_.verdict = OggCheckVerdict::out_of_time;  // at the limit the checker set on itself
    else if (signal != 0 && !is_fault_signal(signal))
        report_.verdict = OggCheckVerdict::killed;
    else if (exit_status == checker_refused)
        report_.verdict = OggCheckVerdict::refused;
    else if (exit_status == checker_too_large)
        report_.verdict = OggCheckVerdict::too_large;
    else if (walk_refused)
        report_.verdict = OggCheckVerdict::refused_by_walk;
    else if (exit_status == checker_passed && walked_ && opened_ && !talks_nonsense_)
        report_.verdict = OggCheckVerdict::passed;
    else
        report_.verdict = OggCheckVerdict::failed;
    if (walk_refused)
        report_.walk = static_cast<OggWalkVerdict>(walk);
    // The verdict follows the processor time that the checker took in all, not the moment the
    // game happened to look at it last.
    if (report_.verdict == OggCheckVerdict::passed && report_.cpu_ms > static_cast<double>(report_.time_allowed.count()))
        report_.verdict = OggCheckVerdict::out_of_time;
    // So does its memory: the peak it says it held as it ended, which no look of the game's may
    // have seen.
    if (report_.verdict == OggCheckVerdict::passed && report_.peak_memory_bytes > limits_.memory_bytes * checker_memory_growth)
        report_.verdict = OggCheckVerdict::out_of_memory;
    if (talks_nonsense_) {
        failed("failed", "it says what no checker says");
    } else if (report_.verdict == OggCheckVerdict::failed && exit_status == checker_passed) {
        failed("failed", "it passed a file it did not say it read");
    } else if (report_.verdict == OggCheckVerdict::killed) {
        report_.how_it_ended = "was killed";
        report_.what_shows_it = signal_words(signal);
    } else if (report_.verdict == OggCheckVerdict::failed) {
        failed(signal != 0 ? "crashed" : "failed",
               signal != 0 ? signal_words(signal) : "exit status " + std::to_string(exit_status));
    }
    if (report_.verdict != OggCheckVerdict::passed || use_ != SoundUse::decoded_whole)
        return;
    // The samples must make whole frames of a layout the game plays.
    auto samples = std::make_shared<const OpenFile>(samples_out_);
    samples_out_ = -1;
    const std::uint64_t frame_bytes = 2 * static_cast<std::uint64_t>(report_.channels);
    if (!is_supported_layout(report_.channels, report_.sample_rate) || samples->size() % frame_bytes != 0 ||
        samples->size() > static_cast<std::uint64_t>(max_bytes_decoded_whole)) {
        failed("failed", "it gave samples that make no sound");
        return;
    }
    samples_ = std::move(samples);
}

int checkers_waited_for()
{
    return checkers_waited.load();
}

OggCheckReport run_ogg_checker(const OpenFile& file, SoundUse use, const OggCheckLimits& limits,
                               std::shared_ptr<const OpenFile>* samples)
{
    OggCheckerProcess checker(ogg_checker_program(), file, use, limits);
    checker.wait();
    if (samples)
        *samples = checker.samples();
    return checker.report();
}

std::string ogg_checker_program()
{
    {
        std::lock_guard<std::mutex> guard(program_mutex);
        if (!chosen_program.empty())
            return chosen_program;
    }
    static const std::string beside = [] {
        std::error_code error;
        return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / checker_name).string();
    }();
    return beside;
}

void use_ogg_checker_program(const std::string& path)
{
    std::lock_guard<std::mutex> guard(program_mutex);
    chosen_program = path;
}

}  // namespace TarnokAudio
