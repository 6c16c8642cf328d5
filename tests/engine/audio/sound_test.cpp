// In-memory sounds: a whole file in one shared buffer.
#include "engine/audio/sound.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/audio/audio_helpers.h"
#include "engine/audio/sound_sample.h"
#include "tests/engine/audio/loopback_audio.h"

namespace {

using TarnokAudio::Sound;

// Reads the position back from the OpenAL source itself, so the tests check what OpenAL was told
// and not what the sound object remembers.
std::array<float, 3> source_position(const TarnokAudio::SoundBase& sound)
{
    std::array<float, 3> at{};
    alGetSource3f(sound.al_source, AL_POSITION, &at[0], &at[1], &at[2]);
    return at;
}

float source_float(const TarnokAudio::SoundBase& sound, ALenum parameter)
{
    float value = 0;
    alGetSourcef(sound.al_source, parameter, &value);
    return value;
}

// Frequency of the left side from its zero crossings.
double left_frequency(const std::vector<float>& mix)
{
    int crossings = 0;
    std::size_t frames = frame_count_of(mix);
    // The mix interleaves left and right, so 2 * i is the left sample of frame i; the count starts
    // at 1 because each frame is compared with the one before it.
    for (std::size_t i = 1; i < frames; ++i)
        crossings += (mix[2 * i - 2] < 0) != (mix[2 * i] < 0);
    // A sine crosses zero twice in a period, hence the half: 500 crossings in 0.5 s are 250
    // periods, or 500 Hz. The mix must hold at least one frame, or this divides by zero.
    return crossings / 2.0 / (static_cast<double>(frames) / loopback_rate);
}

class InMemorySound : public LoopbackAudio {};

TEST_F(InMemorySound, StereoSinePlaysSampleForSample)
{
    Samples sine = tone(44100, 2, 0.5, 441);
    SoundSample sample(write_sound("sine.wav", sine, 2, 44100));
    Sound sound(sample);
    sound.play();
    // Longer than the half second of data, so that the mix also covers the time after the end.
    std::vector<float> mix = render(0.75);
    for (std::size_t i = 0; i < sine.size(); ++i)
        ASSERT_EQ(mix[i], sine[i] / 32768.0f) << "sample " << i;
    EXPECT_EQ(side_rms(mix, 0, sine.size() / 2), 0.0);  // and nothing after the end
    EXPECT_EQ(sound.status(), 0);
}

// OpenAL keeps the decoded samples: the buffer lets its own copy go, and a second sound made
// from the sample later plays the same data.
TEST_F(InMemorySound, KeepsNoCopyOfTheSamplesThatOpenAlHolds)
{
    Samples sine = tone(44100, 2, 0.5, 441);
    SoundSample sample(write_sound("sine.wav", sine, 2, 44100));
    ASSERT_TRUE(sample.sample_buffer);
    // Capacity and not size: a vector that was only cleared has size 0 but still holds its memory.
    EXPECT_EQ(sample.sample_buffer->samples.capacity(), 0u);
    EXPECT_EQ(sample.sample_buffer->sample_count, int(sine.size()));
    {
        // The first sound is gone before the second is made, so the data has to live on with the
        // sample.
        Sound first(sample);
        first.play();
        render(0.75);
    }
    Sound again(sample);
    again.play();
    std::vector<float> mix = render(0.75);
    for (std::size_t i = 0; i < sine.size(); ++i)
        ASSERT_EQ(mix[i], sine[i] / 32768.0f) << "sample " << i;
}

TEST_F(InMemorySound, CentredMonoSineReachesBothSidesAlike)
{
    Samples sine = tone(44100, 1, 0.5, 441);
    SoundSample sample(write_sound("sine.wav", sine, 1, 44100));
    Sound sound(sample);
    sound.play();
    std::vector<float> mix = render(0.5);
    // Taken from frame 1, since a sine that begins at phase 0 is zero in frame 0 and gives no
    // ratio.
    double gain = mix[2 * 1] / (sine[1] / 32768.0);  // the centre's panning gain
    EXPECT_GT(gain, 0.3);
    for (std::size_t i = 0; i < sine.size(); ++i) {
        ASSERT_NEAR(mix[2 * i], gain * sine[i] / 32768.0, 1e-5) << "frame " << i;
        ASSERT_EQ(mix[2 * i], mix[2 * i + 1]) << "frame " << i;
    }
}

TEST_F(InMemorySound, LoopRepeatsTheSample)
{
    // About 13230 frames, so one second of mix passes the loop's seam three times. The ramp's
    // frames all differ, so one frame lost or doubled at a seam would fail the comparison.
    Samples data = ramp(44100, 2, 0.3);
    SoundSample sample(write_sound("loop.wav", data, 2, 44100));
    Sound sound(sample);
    sound.set_loop(true);
    sound.play();
    std::vector<float> mix = render(1.0);
    for (std::size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], data[i % data.size()] / 32768.0f) << "sample " << i;
    EXPECT_EQ(sound.status(), 2);
}

TEST_F(InMemorySound, PositionFollowsTheSource)
{
    SoundSample sample(write_sound("long.wav", ramp(44100, 1, 2.0), 1, 44100));
    Sound sound(sample);
    sound.play();
    sound.set_position(0.25);
    EXPECT_NEAR(sound.position(), 0.25, 1e-4);
    render(0.5);
    EXPECT_NEAR(sound.position(), 0.75, 1e-4);
    EXPECT_EQ(sound.frequency(), 44100);
}

TEST_F(InMemorySound, PitchIsTheRequestedFrequencyOverTheNativeRate)
{
    SoundSample sample(write_sound("tone.wav", tone(44100, 1, 1.0, 1000), 1, 44100));
    Sound sound(sample);
    sound.set_frequency(22050);
    EXPECT_FLOAT_EQ(source_float(sound, AL_PITCH), 0.5f);
    sound.play();
    // Over half a second one crossing more or less moves the result by 1 Hz, well inside the
    // tolerance of 5.
    EXPECT_NEAR(left_frequency(render(0.5)), 500.0, 5.0);
}

TEST_F(InMemorySound, MonoPanMovesTheSourceOnAHalfCircle)
{
    SoundSample sample(write_sound("tone.wav", tone(44100, 1, 1.0, 441), 1, 44100));
    Sound sound(sample);
    // A pan p puts the source at (p, -sqrt(1 - p * p), 0): 0.6 gives y = -0.8. A pan of 3.0 lands
    // where 1.0 does.
    const struct {
        double pan;
        std::array<float, 3> position;
    } cases[] = {{0.6, {0.6f, -0.8f, 0.0f}}, {3.0, {1.0f, 0.0f, 0.0f}}, {-1.0, {-1.0f, 0.0f, 0.0f}},
                 {0.0, {0.0f, -1.0f, 0.0f}}};
    for (const auto& c : cases) {
        sound.set_pan(c.pan);
        auto at = source_position(sound);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(at[axis], c.position[axis], 1e-6) << "pan " << c.pan << " axis " << axis;
    }

    // The same value again changes nothing.
    sound.set_pan(0.5);
    // Moves the source behind the sound's back: had the repeated pan been written again, x would
    // read 0.5 and not 7.
    alSource3f(sound.al_source, AL_POSITION, 7.0f, 7.0f, 7.0f);
    sound.set_pan(0.5);
    EXPECT_EQ(source_position(sound)[0], 7.0f);

    sound.set_pan(1.0);
    sound.play();
    std::vector<float> right = render(0.25);
    EXPECT_GT(side_rms(right, 1), 4 * side_rms(right, 0));
}

TEST_F(InMemorySound, StereoPanStoresTheGainsInTheSharedBuffer)
{
    SoundSample sample(write_sound("tone.wav", tone(44100, 2, 1.0, 441), 2, 44100));
    Sound first(sample), second(sample);
    first.set_pan(-1.0);
    EXPECT_EQ(first.left_gain, 1.0);
    EXPECT_EQ(first.right_gain, 0.0);
    EXPECT_EQ(sample.sample_buffer->right_gain, 0.0);
    first.set_pan(0.1);
    // A pan of 0.1 to the right leaves the right gain at 1 and puts the left one at the curve's
    // value for 1 - 0.1 = 0.9.
    EXPECT_NEAR(sample.sample_buffer->left_gain, volume_curve(0.9), 1e-12);
    EXPECT_EQ(sample.sample_buffer->right_gain, 1.0);
}

TEST_F(InMemorySound, DestroyedSampleClosesItsSounds)
{
    // Held by pointer so that the sample can be destroyed while the sound still exists. Its two
    // seconds outlast the test's rendering, so the silence at the end cannot come from the data
    // running out.
    auto sample = std::make_unique<SoundSample>(write_sound("tone.wav", tone(44100, 1, 2.0, 441), 1, 44100));
    Sound sound(*sample);
    sound.play();
    render(0.1);
    ASSERT_EQ(sound.status(), 2);
    sample.reset();
    EXPECT_TRUE(sound.closed);
    EXPECT_EQ(sound.status(), 0);
    sound.play();
    EXPECT_EQ(side_rms(render(0.1), 0), 0.0);
}

TEST_F(InMemorySound, FileThatDoesNotDecodeGivesSilentSounds)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SoundSample sample(folder / "absent.wav");
    testing::internal::GetCapturedStderr();
    // Fetching the text also ends the capture, which must happen before a later test can start
    // one; the messages themselves are not checked here.
    testing::internal::GetCapturedStdout();
    Sound sound(sample);
    sound.set_frequency(22050);
    sound.play();
    EXPECT_EQ(sound.status(), 0);
    // Without decoded data there is no native rate to scale, so the 22050 set above does not show
    // up here.
    EXPECT_EQ(sound.frequency(), 0);
    EXPECT_EQ(side_rms(render(0.1), 0), 0.0);
}

}  // namespace
