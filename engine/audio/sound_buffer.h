// One OpenAL buffer with the decoded samples behind it and the left and right gains by which
// stereo data is panned when it is uploaded.
#pragma once

#include <cstdint>
#include <vector>

namespace TarnokAudio {
class SoundDecoder;
}

class SoundBuffer {
public:
    // An empty buffer for data of this layout.
    SoundBuffer(int channels, int sample_rate);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Reads up to count samples and uploads them; true when the full count was read. The sample
    // array is reused and only grows.
    bool fill(TarnokAudio::SoundDecoder& decoder, int count);
    // Reads until the decoder has nothing more and uploads it all. The array grows with the data
    // that really arrives, never with a length that the file claims (only with one the decoder
    // knows for sure), and is let go once OpenAL has the samples.
    void fill_whole(TarnokAudio::SoundDecoder& decoder);
    // Sends the samples to OpenAL; stereo data is scaled by the gains on the way, the stored
    // samples stay as decoded.
    void upload();

    unsigned al_buffer = 0;
    std::vector<std::int16_t> samples;  // interleaved, never scaled; empty after fill_whole
    int sample_count = 0;               // samples delivered by the last fill
    int frequency;
    double left_gain = 1.0;   // even-indexed samples of stereo data
    double right_gain = 1.0;  // odd-indexed samples
    int channel_count;
    int al_format;
};
