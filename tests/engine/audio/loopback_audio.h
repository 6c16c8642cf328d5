// Test fixture: the process's audio device opened on OpenAL Soft's loopback output, with the
// stream updates driven by the test, so that what is rendered is the same on every run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

class LoopbackAudio : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { close_audio(); }

    // Renders the time in slices of 1/8 s; after every slice one streaming pass runs, as the
    // device's thread would.
    std::vector<float> play_for(double seconds);
    // Renders without any streaming pass.
    std::vector<float> render(double seconds);

    // Writes a WAV (or Ogg for a ".ogg" name) into the test's folder and gives its path. An Ogg
    // file has its verdicts, streamed and decoded whole, before the test plays it: what the test
    // hears does not hang on when the check answers.
    std::string write_sound(const std::string& name, const Samples& samples, int channels, int sample_rate);
    // Writes the file's bytes, as above, and gives its path.
    std::string write_file(const std::string& name, const std::string& bytes);

    TempDir folder;
};

// Frames of a stereo mix.
inline std::size_t frame_count_of(const std::vector<float>& mix)
{
    return mix.size() / 2;
}

// Root mean square of one side (0 left, 1 right) of a stereo mix, from frame `first` on.
double side_rms(const std::vector<float>& mix, int side, std::size_t first = 0);
