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
    // The next read starts at that time; 0 restarts the sound from its first sample. False when
    // the decoder could not go there: the next read goes on from wherever it stood.
    virtual bool seek(double seconds) = 0;
    // The samples that the reads give in all, when the decoder knows them for sure (not from what a
    // file claims); -1 otherwise.
    virtual long long exact_sample_count() const { return -1; }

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

// What a decoder is for: a sound decoded once, whole, into memory, or one streamed as it plays.
enum class SoundUse { streamed, decoded_whole };

// A decoder for the file, chosen by its lower-cased extension ("wav" also for a path without any
// "."), or none: an unknown extension prints "No decoder available for PATH", a file that does not
// decode, or an Ogg file that the check refuses (ogg_check/checked_ogg_files.h), prints "Could not
// load sound 'PATH'" (both on standard output, once per file). A refused Ogg file also gets the
// check's reason on the next line, "Ogg file check of 'PATH': REASON", once per file.
//
// An Ogg file is decoded only once its check has passed it. While the check runs (or a file that
// passed is opened off the tick), there is no decoder, `check_running` is set and nothing is
// printed: the caller asks again later. Without `check_running` the call waits for the verdict
// however long the check takes.
std::unique_ptr<SoundDecoder> create_decoder(const std::string& path, SoundUse use = SoundUse::streamed,
                                             bool* check_running = nullptr);
// Starts what a later create_decoder of the file will wait for (the check of an Ogg file), without
// waiting for it.
void prepare_decoder(const std::string& path, SoundUse use);
// Names, as create_decoder would, the Ogg files asked for whose check refused them since the last
// call, though nothing asked for them again, and what was found wrong with the Ogg file checker.
void report_arrived_ogg_refusals();

}  // namespace TarnokAudio
