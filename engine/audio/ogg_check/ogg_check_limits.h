// The limits of the Ogg file checker, which the checker sets on itself and the game watches. Its
// time follows the work that the file asks for, so that a file gets the same verdict on an idle
// machine and on a busy one: processor time is counted, not the time on the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace TarnokAudio {

// The checker of a sanitized build, which says so by this definition, is sanitized too: it starts
// and decodes several times slower, and holds several times the memory of its own (the sanitizer's
// shadow, the red zones about each block, and the freed blocks it keeps back to catch their use).
#ifdef TARNOK_SANITIZED_OGG_CHECKER
constexpr int checker_slowdown = 3;
constexpr int checker_memory_growth = 4;
#else
constexpr int checker_slowdown = 1;
constexpr int checker_memory_growth = 1;
#endif

// The work that a file asks of the checker, as far as it is known: its size from the start, its
// links and their codebooks once the page walk has read their headers, and the samples decoded so
// far.
struct OggCheckWork {
    std::uint64_t file_bytes = 0;
    int links = 0;
    long long codebook_entries = 0;
    long long samples_decoded = 0;
};

// The checker says how far its decoding has come every so many samples (all channels counted).
constexpr long long progress_step_samples = 1 << 18;

// The processor time that the checker may take for that work, the next step of decoding included.
// Each part is ten times or more what an encoder's file takes, on a busy machine too, where the
// same work takes twice the processor time or more: reading and walking a mebibyte takes about a
// millisecond, a link's headers and its bisection a few, building the decoding tables of a
// codebook entry under a tenth of a microsecond, and decoding a million samples a few tens of
// milliseconds; the checker's start, and the check of a short file, take a few tens.
std::chrono::milliseconds processor_time_allowed(const OggCheckWork& work);

// A checker none of whose threads is running or ready to run, and whose processor time does not
// grow, for this long makes no progress: it waits on something that does not come, or was stopped
// from outside. A checker that the machine is too busy to run is ready to run, and not stuck.
constexpr std::chrono::milliseconds checker_no_progress_limit{5000};

// Memory of the checker's own (the file is read where it lies and counts nothing): a check of a
// real file takes a few megabytes.
constexpr std::size_t checker_memory_bytes = std::size_t(256) << 20;

// The game decodes on its main thread and on the audio streaming thread, both with the system's
// 8 MB: a file that passes on this stack has a wide margin there. A codebook within the setup
// check's bounds decodes on it (vorbis_setup.h).
constexpr std::size_t checker_stack_bytes = std::size_t(1) << 20;

// The memory that a sound decoded whole into memory may take: 256 MB, 25 minutes of stereo sound
// at 44100 Hz, where a file small enough to be decoded whole holds a few minutes at most. A
// streamed file has no such bound: music is never refused for its length.
constexpr long long max_bytes_decoded_whole = 256LL << 20;
constexpr long long max_samples_decoded_whole = max_bytes_decoded_whole / 2;

}  // namespace TarnokAudio
