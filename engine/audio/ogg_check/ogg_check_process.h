// The Ogg file checker run as a process of its own (ogg_check_program.cpp) on the bytes of one file,
// watched by the game: stopped once it outlives its time or outgrows its memory, and reaped. The
// program is started afresh (posix_spawn), never forked from the game, which runs threads of its
// own, the audio mixer's, the driver's and the interpreter's.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace TarnokAudio {

// The checker of a sanitized build, which says so by this definition, is sanitized too: it starts
// and decodes several times slower.
#ifdef TARNOK_SANITIZED_OGG_CHECKER
constexpr int checker_slowdown = 3;
#else
constexpr int checker_slowdown = 1;
#endif

// Far above what real files need: the check of a real file takes a few tens of milliseconds, about
// two hundred at most on a busy machine, and about ten megabytes; decoding one needs a few tens of
// kilobytes of stack.
struct OggCheckLimits {
    // The time counts from the checker's start, less the time it waited for a processor that the
    // machine gave to others: a busy machine slows the game as much, and must not make a real file
    // fail. It bounds how long the game waits on a file's account: the check once, and the game's
    // own decoding of a file that it decodes whole into memory, which takes no longer than the
    // check did.
    std::chrono::milliseconds time{1000 * checker_slowdown};
    std::size_t memory_bytes = std::size_t(256) << 20;
    // The game decodes on its main thread and on the audio streaming thread, both with the
    // system's 8 MB: a file that passes on this stack has a wide margin there.
    std::size_t stack_bytes = std::size_t(1) << 20;
};

enum class OggCheckVerdict {
    passed,         // decoded as the game would
    refused,        // the decoder refused the file
    failed,         // the checker ended otherwise: a fault, a signal
    out_of_time,    // stopped at the time limit
    out_of_memory,  // stopped at the memory limit
    not_started,    // the checker program could not be started
};

struct OggCheckReport {
    OggCheckVerdict verdict = OggCheckVerdict::not_started;
    std::string why_not_started;  // the system's reason, when the checker was not started
    double wall_ms = 0;           // from the start of the checker until it was reaped
    double waited_ms = 0;         // of which it waited for a processor
    double cpu_ms = 0;            // the checker's processor time
    std::size_t peak_memory_bytes = 0;
};

OggCheckReport run_ogg_checker(const std::string& bytes, const OggCheckLimits& limits = {});

// The checker program that runs: the one set last, else the one beside the running program, else
// the one this build made (which the build's tests and benchmarks use).
std::string ogg_checker_program();
// Runs this program as the checker from now on; an empty path goes back to finding it.
void use_ogg_checker_program(const std::string& path);

}  // namespace TarnokAudio
