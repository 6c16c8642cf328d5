// The limits of the Ogg file checker, which the checker sets on itself and the game watches. Its
// time follows the work that the file asks for, so that a file gets the same verdict on an idle
// machine and on a busy one: processor time is counted, not the time on the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace TarnokAudio {

// The checker of a sanitized build, which says so by this definition, is sanitized too: it starts
// and decodes several times slower.
#ifdef TARNOK_SANITIZED_OGG_CHECKER
constexpr int checker_slowdown = 3;
#else
constexpr int checker_slowdown = 1;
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
// Each part is ten times or more what an encoder's file takes: reading and walking a mebibyte
// takes about a millisecond, a link's headers and its bisection a few, building the decoding
// tables of a codebook entry under a tenth of a microsecond, and decoding a million samples a few
// tens of milliseconds; the checker's start takes about ten.
std::chrono::milliseconds processor_time_allowed(const OggCheckWork& work);

// The time on the clock after which a checker that still runs is stopped whatever its processor
// time: five minutes, or sixty times its processor time. Only a checker that waits on a read that
// never ends, or is given almost no processor for minutes, comes near it (a check that outlasts a
// real file's goes on at a lower priority, ogg_check_process.h).
std::chrono::milliseconds clock_time_allowed(std::chrono::milliseconds processor_time);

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
