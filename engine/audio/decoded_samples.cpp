/*
 * Serves samples from a shared open file, with a byte position as the only state that changes
 * between calls. Reads advance it by whole frames and seeks replace it.
 */
#include "engine/audio/decoded_samples.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace TarnokAudio {

DecodedSamples::DecodedSamples(std::shared_ptr<const OpenFile> samples, int channels_in, int rate)
    : samples_(std::move(samples))
{
    channels = channels_in;
    sample_rate = rate;
    total_samples = static_cast<int>(std::min<long long>(exact_sample_count(), INT_MAX));
}

int DecodedSamples::read(std::int16_t* destination, int count)
{
    if (!samples_ || !destination || count <= 0)
        return 0;
    // Whole frames only.
    const auto frame_bytes = static_cast<std::size_t>(2 * channels);
    // The count is in samples, not frames: 5 stereo samples are 10 bytes, cut to 8, so 4 are read
    // and the channels stay in step.
    const std::size_t wanted = static_cast<std::size_t>(count) * 2 / frame_bytes * frame_bytes;
    const std::size_t got = samples_->read_at(destination, wanted, position_) / frame_bytes * frame_bytes;
    position_ += got;
    return static_cast<int>(got / 2);
}

bool DecodedSamples::seek(double seconds)
{
    // Half a second of stereo at 44100 is frame 22050, byte 88200. Negative times go to the start.
    const double frame = std::floor(std::max(seconds, 0.0) * sample_rate);
    const double bytes = std::min(frame * 2 * channels, static_cast<double>(samples_ ? samples_->size() : 0));
    position_ = static_cast<std::uint64_t>(bytes);
    return true;
}

long long DecodedSamples::exact_sample_count() const
{
    return samples_ ? static_cast<long long>(samples_->size() / 2) : 0;
}

}  // namespace TarnokAudio
