// Samples that were decoded already, read back from a file of them: signed 16-bit, interleaved, as
// the Ogg file checker writes a sound that it decoded whole for the game (ogg_check/).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/open_file.h"
#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

class DecodedSamples final : public SoundDecoder {
public:
    DecodedSamples(std::shared_ptr<const OpenFile> samples, int channels, int sample_rate);

    bool is_valid() const override { return samples_ != nullptr; }
    int read(std::int16_t* destination, int count) override;
    bool seek(double seconds) override;
    long long exact_sample_count() const override;

private:
    std::shared_ptr<const OpenFile> samples_;
    std::uint64_t position_ = 0;  // in bytes
};

}  // namespace TarnokAudio
