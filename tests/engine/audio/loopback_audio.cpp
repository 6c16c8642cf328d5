/*
 * Drives the audio device by hand for the tests: it opens the loopback output, renders stereo
 * sound on request and writes the sound files to be played. Time passes only when a test renders,
 * so nothing depends on the machine's speed.
 */
#include "tests/engine/audio/loopback_audio.h"

#include <cmath>

#include "engine/audio/ogg_check/checked_ogg_files.h"

void LoopbackAudio::SetUp()
{
    open_audio(AudioOutput::loopback, StreamDriver::manual);
    // The helpers use audio_device without a check; a fatal failure here keeps the test body from
    // running.
    ASSERT_TRUE(audio_device && audio_device->is_open()) << "OpenAL Soft's loopback output did not open";
}

std::vector<float> LoopbackAudio::play_for(double seconds)
{
    constexpr int slice = loopback_rate / 8;
    int frames = static_cast<int>(std::lround(seconds * loopback_rate));
    std::vector<float> mix;
    // The last slice takes what is left: 0.3 s is two slices of 1/8 s and about 0.05 s more.
    for (int done = 0; done < frames; done += slice) {
        std::vector<float> part = audio_device->render(std::min(slice, frames - done));
        mix.insert(mix.end(), part.begin(), part.end());
        audio_device->update_streams();
    }
    return mix;
}

std::vector<float> LoopbackAudio::render(double seconds)
{
    return audio_device->render(static_cast<int>(std::lround(seconds * loopback_rate)));
}

std::string LoopbackAudio::write_sound(const std::string& name, const Samples& samples, int channels,
                                       int sample_rate)
{
    return write_file(name, name.ends_with(".ogg") ? ogg_bytes(samples, channels, sample_rate)
                                                   : wav_file(samples, channels, sample_rate));
}

std::string LoopbackAudio::write_file(const std::string& name, const std::string& bytes)
{
    std::string path = folder / name;
    folder.write(name, bytes);
    if (name.ends_with(".ogg"))
        TarnokAudio::await_ogg_verdicts(
            {{path, TarnokAudio::SoundUse::streamed}, {path, TarnokAudio::SoundUse::decoded_whole}});
    return path;
}

// Samples alternate left and right, so frame i has its side at 2 * i + side. A `first` at or past
// the end gives 0 instead of dividing by zero.
double side_rms(const std::vector<float>& mix, int side, std::size_t first)
{
    double sum = 0.0;
    std::size_t frames = frame_count_of(mix);
    for (std::size_t i = first; i < frames; ++i)
        sum += static_cast<double>(mix[2 * i + side]) * mix[2 * i + side];
    return frames > first ? std::sqrt(sum / static_cast<double>(frames - first)) : 0.0;
}
