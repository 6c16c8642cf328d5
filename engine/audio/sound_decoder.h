// Decoders turn one sound file into interleaved signed 16-bit samples, in reads of any size, and
// jump to a time. The file's extension picks the decoder. Decoders know nothing of OpenAL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace TarnokAudio {

class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;
    // The file was opened and understood; fixed from construction on.
    virtual bool is_valid() const = 0;
    // Writes at most count samples (all channels counted) and gives how many it wrote; 0 once
    // the data has ended, until the next seek.
    virtual int read(std::int16_t* destination, int count) = 0;
    // The next read starts at that time; 0 restarts the sound from its first sample.
    virtual void seek(double seconds) = 0;

    int total_samples = 0;  // frames x channels
    int channels = 0;
    int sample_rate = 0;    // frames per second
};

// Formats beyond these are refused, so that no buffer is sized from a wild header field.
constexpr int max_decoder_channels = 8;
constexpr int max_decoder_sample_rate = 384000;
constexpr bool is_supported_layout(long channels, long sample_rate)
{
    return channels >= 1 && channels <= max_decoder_channels && sample_rate >= 1 &&
           sample_rate <= max_decoder_sample_rate;
}

// Files up to this size are decoded whole into memory when the sound bank registers them; larger
// ones are streamed.
constexpr long long in_memory_sound_limit = 524288;

// A decoder for the file, chosen by its lower-cased extension ("wav" also for a path without any
// "."), or none: an unknown extension prints "No decoder available for PATH", a file that does not
// decode, or an Ogg file that the check refuses (checked_ogg_files.h), prints "Could not load
// sound 'PATH'" (both on standard output, once per file).
std::unique_ptr<SoundDecoder> create_decoder(const std::string& path);

}  // namespace TarnokAudio
