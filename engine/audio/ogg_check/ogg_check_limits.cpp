/*
 * Turns the work counted so far into a budget of processor time: a fixed start plus a linear
 * charge for each kind of work.
 */
#include "engine/audio/ogg_check/ogg_check_limits.h"

#include <cmath>

namespace TarnokAudio {

namespace {

constexpr double start_ms = 2000;
constexpr double per_mebibyte_ms = 20;
constexpr double per_link_ms = 50;
constexpr double per_codebook_entry_ms = 0.001;
constexpr double per_million_samples_ms = 500;

}  // namespace

std::chrono::milliseconds processor_time_allowed(const OggCheckWork& work)
{
    const double mebibytes = static_cast<double>(work.file_bytes) / (1 << 20);
    const double million_samples = static_cast<double>(work.samples_decoded + progress_step_samples) / 1e6;
    const double ms = start_ms + per_mebibyte_ms * mebibytes + per_link_ms * work.links +
                      per_codebook_entry_ms * static_cast<double>(work.codebook_entries) +
                      per_million_samples_ms * million_samples;
    // Rounded up after the slowdown: with all counts zero, 2000 + 131.072 ms for the step ahead
    // gives 2132, or 6394 at slowdown 3.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(ms * checker_slowdown)));
}

}  // namespace TarnokAudio
