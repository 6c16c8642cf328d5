// The Ogg file checker, a program of its own beside the game: it walks the pages of one Ogg file
// (ogg_header_walk.h), then decodes the file as the game would (ogg_trial.h), and tells by its exit
// status whether that went through (ogg_checker_protocol.h). Whatever the file does to libvorbis (a
// fault, a stack overflow, an endless loop, a runaway allocation) ends or stops this process, which
// the game watches and stops at its limits (ogg_check_process.h).
//
// The file is read where it lies, through the descriptor the game opened. The decoding runs on a
// thread whose stack has the size given, far smaller than the stacks the game decodes on. The
// checker ends with the game, however the game ends, and carries a limit of processor time of its
// own, raised as its work shows itself: it never outlives a game that is gone.
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ogg_check/ogg_check_limits.h"
#include "engine/audio/ogg_check/ogg_checker_protocol.h"
#include "engine/audio/ogg_check/ogg_trial.h"
#include "engine/audio/ogg_check/shown_process.h"

namespace {

using namespace TarnokAudio;

// Writes all of the bytes; ends the checker when the game cannot take them.
void write_all(int descriptor, const void* bytes, std::size_t count)
{
    const auto* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(descriptor, at, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            std::_Exit(checker_not_run);
        at += written;
        count -= static_cast<std::size_t>(written);
    }
}

void say(const char* message, std::initializer_list<long long> numbers)
{
    std::string line = message;
    for (long long number : numbers)
        line += " " + std::to_string(number);
    line += "\n";
    write_all(checker_message_descriptor, line.data(), line.size());
}

// The checker's own limit of processor time, a second past what the game allows the work known so
// far: should the game fail to stop it, the system does.
void limit_processor_time(const OggCheckWork& work)
{
    const auto seconds = static_cast<rlim_t>(std::ceil(processor_time_allowed(work).count() / 1000.0)) + 1;
    const rlimit limit{seconds, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CPU, &limit);
}

// Ends with the game: the system kills the checker when the thread that started it ends, which is
// a thread that lasts as long as the game. The game may have ended before this was set.
void end_with_the_game(const char* game)
{
    char* end = nullptr;
    const long game_pid = std::strtol(game, &end, 10);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || *end != '\0' || ::getppid() != game_pid)
        std::_Exit(checker_not_run);
}

class Checker final : public OggTrialWatcher {
public:
    Checker(std::shared_ptr<const OpenFile> file, SoundUse use) : file_(std::move(file)), use_(use)
    {
        work_.file_bytes = file_->size();
    }

    // The page walk, with the file read a part at a time.
    OggWalk walk() const
    {
        OggHeaderWalk walk;
        std::vector<char> part(1 << 16);
        for (std::uint64_t at = 0; at < file_->size();) {
            const std::size_t got = file_->read_at(part.data(), part.size(), at);
            if (got == 0 || !walk.take({part.data(), got}))
                break;
            at += got;
        }
        return walk.result();
    }

    void walked(const OggWalk& walk)
    {
        work_.links = walk.links;
        work_.codebook_entries = walk.codebook_entries;
        limit_processor_time(work_);
        say(walked_message, {walk.links, walk.codebook_entries, static_cast<long long>(walk.fault)});
    }

    void opened(int channels, int sample_rate, std::uint64_t bytes_read) override
    {
        say(opened_message, {channels, sample_rate, static_cast<long long>(bytes_read)});
    }

    void decoded(long long samples) override
    {
        work_.samples_decoded = samples;
        limit_processor_time(work_);
        say(decoded_message, {samples});
    }

    void keep(const std::int16_t* samples, int count) override
    {
        write_all(checker_samples_descriptor, samples, static_cast<std::size_t>(count) * sizeof *samples);
    }

    void run_trial() { verdict_ = run_ogg_trial(file_, use_, *this); }
    OggTrialVerdict verdict() const { return verdict_; }

    const OggCheckWork& work() const { return work_; }

private:
    std::shared_ptr<const OpenFile> file_;
    SoundUse use_;
    OggCheckWork work_;
    OggTrialVerdict verdict_ = OggTrialVerdict::refused;
};

// The thread-local storage of the modules loaded at start, which the C library places at the top of
// each thread's stack: a sanitizer's runtime keeps most of a megabyte there.
std::size_t static_thread_storage()
{
    std::size_t bytes = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* total) {
            for (int i = 0; i < module->dlpi_phnum; ++i)
                if (module->dlpi_phdr[i].p_type == PT_TLS)
                    *static_cast<std::size_t*>(total) += module->dlpi_phdr[i].p_memsz + module->dlpi_phdr[i].p_align;
            return 0;
        },
        &bytes);
    return bytes;
}

void* run_trial(void* checker)
{
    static_cast<Checker*>(checker)->run_trial();
    return nullptr;
}

int exit_status(OggTrialVerdict verdict)
{
    switch (verdict) {
    case OggTrialVerdict::passed:
        return checker_passed;
    case OggTrialVerdict::too_large:
        return checker_too_large;
    case OggTrialVerdict::refused:
        break;
    }
    return checker_refused;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        std::_Exit(checker_not_run);
    end_with_the_game(argv[3]);
    const std::string use = argv[1];
    char* end = nullptr;
    const unsigned long long stack_bytes = std::strtoull(argv[2], &end, 10);
    if (stack_bytes == 0 || *end != '\0' || (use != checker_use_streamed && use != checker_use_whole))
        std::_Exit(checker_not_run);

    Checker checker(std::make_shared<const OpenFile>(checker_file_descriptor),
                    use == checker_use_whole ? SoundUse::decoded_whole : SoundUse::streamed);
    limit_processor_time(checker.work());
    const OggWalk walk = checker.walk();
    if (walk.verdict != OggWalkVerdict::passes)
        std::_Exit(checker_status_of(walk.verdict));
    checker.walked(walk);

    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) != 0 ||
        pthread_attr_setstacksize(&attributes, stack_bytes + static_thread_storage()) != 0 ||
        pthread_create(&thread, &attributes, run_trial, &checker) != 0 || pthread_join(thread, nullptr) != 0)
        std::_Exit(checker_not_run);
    say(peak_memory_message, {static_cast<long long>(peak_resident_bytes("/proc/self"))});
    // Without running the exit handlers: the verdict is all the game reads, and a leak check at the
    // exit of a sanitized build would change it.
    std::_Exit(exit_status(checker.verdict()));
}
