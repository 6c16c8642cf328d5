// The Ogg file checker run as a process of its own (ogg_check_program.cpp) on one open file,
// watched by the game without waiting on it: stopped once it outruns the processor time that its
// work allows, outgrows its memory or makes no progress, lowered in priority once it outlasts a
// real file's check, and reaped once it has ended. The program is started afresh (posix_spawn),
// never forked from the game, which runs threads of its own, the audio mixer's, the driver's and
// the interpreter's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/ogg_check/ogg_check_limits.h"
#include "engine/audio/ogg_check/ogg_header_walk.h"
#include "engine/audio/open_file.h"
#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

struct OggCheckLimits {
    std::size_t memory_bytes = checker_memory_bytes;
    std::size_t stack_bytes = checker_stack_bytes;
    std::chrono::milliseconds no_progress = checker_no_progress_limit;
    // Where the system shows its processes: the checker's threads, processor time and memory are
    // read there.
    std::string proc_root = "/proc";
};

enum class OggCheckVerdict {
    passed,           // decoded as the game would decode it
    refused,          // the decoder refused the file
    refused_by_walk,  // the page walk refused it (the report says why)
    too_large,        // decoded whole, its samples would pass the memory bound
    failed,           // the checker ended otherwise: a fault, a status of its own
    out_of_time,      // stopped at its processor time
    out_of_memory,    // stopped at its memory
    killed,           // ended by a signal from outside (the system's memory killer, a user)
    no_answer,        // stopped for making no progress, or stopped from outside (ogg_check_limits.h)
    not_started,      // the checker program could not be started: it is missing, or no program
    not_started_yet,  // the system could not start it for now: it was short of processes, memory or descriptors
};

// The checker's own trouble, which says nothing about the file it checked: it was ended from
// outside, stopped answering, or could not be started for now.
constexpr bool is_checkers_own_trouble(OggCheckVerdict verdict)
{
    return verdict == OggCheckVerdict::killed || verdict == OggCheckVerdict::no_answer ||
           verdict == OggCheckVerdict::not_started_yet;
}

struct OggCheckReport {
    OggCheckVerdict verdict = OggCheckVerdict::not_started;
    OggWalkVerdict walk = OggWalkVerdict::passes;  // what the page walk refused, when it did
    // A checker that failed, was killed, does not answer or was not started: what it did, in words
    // that follow "the checker" ("crashed", "failed", "was killed", "does not answer", "was stopped",
    // "cannot be started"), and what shows it ("signal 11, SIGSEGV", "exit status 7", "it made no
    // progress for 5 s", the system's reason).
    std::string how_it_ended, what_shows_it;
    OggCheckWork work;                             // as the checker told it
    std::chrono::milliseconds time_allowed{0};     // for that work
    double wall_ms = 0;                            // from the start of the checker until it was reaped
    double cpu_ms = 0;                             // its processor time
    std::size_t peak_memory_bytes = 0;
    int channels = 0, sample_rate = 0;        // of the decoder, once it opened the file
    std::uint64_t opening_bytes = 0;          // of the file, that the decoder's opening read
    OggFileFault fault = OggFileFault::none;  // what the page walk found that cuts its sound
};

class OggCheckerProcess {
public:
    // Starts the checker program on the file, to be used as given. When the program cannot be
    // started the process has ended at once, with the verdict not_started or not_started_yet.
    OggCheckerProcess(const std::string& program, const OpenFile& file, SoundUse use,
                      const OggCheckLimits& limits = {});
    // A checker still running is killed and reaped.
    ~OggCheckerProcess();
    OggCheckerProcess(const OggCheckerProcess&) = delete;
    OggCheckerProcess& operator=(const OggCheckerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // Become readable when the checker says something (-1 once it has nothing more to say), and
    // when it has ended.
    int message_descriptor() const { return messages_; }
    int end_descriptor() const { return ended_; }
    // One look, without waiting: takes what the checker said, measures it, stops it at its limits,
    // and reaps it once it has ended.
    void watch();
    // Watches it every few milliseconds until it has ended.
    void wait();
    // Kills it and leaves it to the system, without waiting for it to end: for a game that ends.
    void abandon();

    // It took more processor time than a real file's check takes, and goes on at a lower priority.
    bool outlasts_a_real_file() const { return outlasts_; }

    const OggCheckReport& report() const { return report_; }
    // A sound decoded whole that passed: its samples, signed 16-bit, interleaved.
    std::shared_ptr<const OpenFile> samples() const { return samples_; }

private:
    void take_messages();
    void take_message(const std::string& line);
    void measure();
    void look_for_progress(const std::filesystem::path& shown);
    // Kills it; the verdict is given once it has ended.
    void stop(OggCheckVerdict verdict);
    void failed(const std::string& how, const std::string& what_shows_it);
    void not_started(int error);
    void reaped(int status, double cpu_ms);

    OggCheckLimits limits_;
    SoundUse use_;
    pid_t pid_ = -1;
    int ended_ = -1;
    int messages_ = -1;
    int samples_out_ = -1;
    std::string unread_;
    bool walked_ = false, opened_ = false;  // as the checker said: a pass needs both
    bool talks_nonsense_ = false;
    bool outlasts_ = false;
    std::optional<OggCheckVerdict> stopped_for_;
    std::chrono::steady_clock::time_point started_;
    // When the game last looked at its progress (one of its threads ran or was ready to, or its
    // processor time grew), the most processor time it had shown, since which look every look found
    // no progress, and whether one of its threads was stopped at the last look.
    std::chrono::steady_clock::time_point progress_looked_at_;
    double progress_cpu_ms_ = 0;
    std::optional<std::chrono::steady_clock::time_point> still_since_;
    bool stopped_from_outside_ = false;
    OggCheckReport report_;
    std::shared_ptr<const OpenFile> samples_;
};

// How many checkers were waited for until they had ended (wait, or the end of one still running):
// the checkers of a game are not, and a tool that runs one to its end (run_ogg_checker) waits.
int checkers_waited_for();

// Runs the checker on the file until it ends (tests, benchmarks, the check that shows whether the
// checker works).
OggCheckReport run_ogg_checker(const OpenFile& file, SoundUse use, const OggCheckLimits& limits = {},
                               std::shared_ptr<const OpenFile>* samples = nullptr);

// The checker program that runs: the one set last, else the one beside the running program's
// executable. The game must find it there.
std::string ogg_checker_program();
// Runs this program as the checker from now on; an empty path goes back to the one beside the
// executable.
void use_ogg_checker_program(const std::string& path);

}  // namespace TarnokAudio
