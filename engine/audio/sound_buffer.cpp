/*
 * Moves decoded 16-bit samples from a decoder into one OpenAL buffer. fill suits a buffer that is
 * refilled, fill_whole a sound loaded once; both set sample_count and end in upload, which applies
 * the gains as they stand at that moment. Gains changed later reach OpenAL only with another
 * upload.
 */
#include "engine/audio/sound_buffer.h"

#include <AL/al.h>

#include <climits>

#include "engine/audio/audio_helpers.h"
#include "engine/audio/sound_decoder.h"

SoundBuffer::SoundBuffer(int channels, int sample_rate)
    : frequency(sample_rate), channel_count(channels), al_format(al_format_for_channels(channels))
{
    alGenBuffers(1, &al_buffer);
}

SoundBuffer::~SoundBuffer()
{
    alDeleteBuffers(1, &al_buffer);
}

bool SoundBuffer::fill(TarnokAudio::SoundDecoder& decoder, int count)
{
    if (count < 0)
        count = 0;
    if (samples.size() < static_cast<std::size_t>(count))
        samples.resize(count);
    sample_count = decoder.read(samples.data(), count);
    upload();
    return sample_count == count;
}

void SoundBuffer::fill_whole(TarnokAudio::SoundDecoder& decoder)
{
    constexpr int part = 1 << 16;
    std::size_t used = 0;
    // The extra part leaves room for the last read, the one that returns 0: with full reads,
    // 100000 known samples take sizes of 65536, 131072 and 165536 without moving the array.
    if (const long long known = decoder.exact_sample_count(); known > 0 && known < INT_MAX)
        samples.reserve(static_cast<std::size_t>(known) + part);
    for (;;) {
        samples.resize(used + part);
        int got = decoder.read(samples.data() + used, part);
        used += got;
        if (got == 0 || used > static_cast<std::size_t>(INT_MAX - part))
            break;
    }
    samples.resize(used);
    sample_count = static_cast<int>(used);
    upload();
    // OpenAL holds its own copy now, and a whole buffer is never uploaded again.
    std::vector<std::int16_t>().swap(samples);
}

void SoundBuffer::upload()
{
    const std::int16_t* data = samples.data();
    std::vector<std::int16_t> scaled;
    if (al_format == AL_FORMAT_STEREO16 && (left_gain != 1.0 || right_gain != 1.0)) {
        // Only the first sample_count entries are current; after a larger fill, old samples may
        // still lie behind them.
        scaled.assign(samples.begin(), samples.begin() + sample_count);
        for (int i = 0; i + 1 < sample_count; i += 2) {
            scaled[i] = static_cast<std::int16_t>(scaled[i] * left_gain);
            scaled[i + 1] = static_cast<std::int16_t>(scaled[i + 1] * right_gain);
        }
        data = scaled.data();
    }
    alBufferData(al_buffer, al_format, data, sample_count * 2, frequency);
}
