// Streamed sounds, rendered with the streaming passes driven by the test.
#include "engine/audio/sound_stream.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/sound_decoder.h"
#include "engine/audio/sound_sample.h"
#include "engine/audio/sound.h"
#include "tests/engine/audio/loopback_audio.h"
#include "tests/support/occurrences.h"
#include "tests/support/test_name.h"

namespace {

using TarnokAudio::SoundStream;

// The mix of a 44100 Hz stereo sound played with direct channels is the data itself.
void expect_mix_is(const std::vector<float>& mix, const Samples& data, std::size_t first_sample,
                   std::size_t count, const char* what)
{
    ASSERT_LE(count, mix.size()) << what;
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(mix[i], data[(first_sample + i) % data.size()] / 32768.0f) << what << ": sample " << i;
}

ALint source_state(const SoundStream& stream)
{
    ALint state = 0;
    alGetSourcei(stream.al_source, AL_SOURCE_STATE, &state);
    return state;
}

class Streaming : public LoopbackAudio {};

TEST_F(Streaming, StereoStreamPlaysSampleForSampleAcrossRefills)
{
    Samples data = ramp(44100, 2, 4.5);
    SoundStream stream(write_sound("long.wav", data, 2, 44100));
    stream.play();
    std::vector<float> mix = play_for(5.0);
    expect_mix_is(mix, data, 0, data.size(), "stream");
    EXPECT_EQ(side_rms(mix, 0, data.size() / 2), 0.0);
    EXPECT_EQ(stream.status(), 0);
    EXPECT_FALSE(stream.state().playing);
}

TEST_F(Streaming, StreamedOggMixesLikeTheSameOggInMemory)
{
    std::string path = write_sound("music.ogg", tone(44100, 2, 4.0, 330), 2, 44100);
    std::vector<float> in_memory;
    {
        SoundSample sample(path);
        TarnokAudio::Sound sound(sample);
        sound.play();
        in_memory = render(4.0);
    }
    SoundStream stream(path);
    stream.play();
    std::vector<float> streamed = play_for(4.0);
    ASSERT_EQ(streamed.size(), in_memory.size());
    for (std::size_t i = 0; i < streamed.size(); ++i)
        ASSERT_EQ(streamed[i], in_memory[i]) << "sample " << i;
    EXPECT_GT(side_rms(streamed, 0), 0.2);
}

TEST_F(Streaming, ShortMonoStreamEndsAndStopsItself)
{
    // 2.5 s of mono at 22050 Hz: two full buffers and a half one, which holds the end.
    SoundStream stream(write_sound("short.wav", tone(22050, 1, 2.5, 441), 1, 22050));
    stream.play();
    TarnokAudio::StreamState state = stream.state();
    EXPECT_EQ(state.buffer_samples, (std::array<int, 3>{22050, 22050, 11025}));
    EXPECT_EQ(state.buffer_ended, (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(state.stream_ended);
    EXPECT_TRUE(state.playing);

    std::vector<float> mix = play_for(2.375);
    EXPECT_EQ(stream.status(), 2);
    EXPECT_GT(side_rms(mix, 0), 0.1);
    mix = play_for(0.25);  // the data runs out inside this time
    EXPECT_EQ(stream.status(), 0);
    EXPECT_FALSE(stream.state().playing);
    EXPECT_EQ(side_rms(play_for(0.25), 0), 0.0);
}

struct LoopCase {
    double seconds;  // length of the looped data
    const char* what;
    const char* name;
};

void PrintTo(const LoopCase& c, std::ostream* out)
{
    *out << c.what;
}

class LoopingStream : public Streaming, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopingStream, RepeatsTheDataAndCountsThePositionFromItsStart)
{
    Samples data = ramp(44100, 2, GetParam().seconds);
    SoundStream stream(write_sound("loop.wav", data, 2, 44100));
    stream.set_loop(true);
    stream.play();
    EXPECT_FALSE(stream.state().stream_ended);
    const double played = 5.0;
    std::vector<float> mix = play_for(played);
    expect_mix_is(mix, data, 0, mix.size(), GetParam().what);
    EXPECT_EQ(stream.status(), 2);
    double expected = std::fmod(played, GetParam().seconds);
    EXPECT_NEAR(stream.position(), expected, 1e-3) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Lengths, LoopingStream,
                         testing::Values(LoopCase{1.3, "end inside a buffer", "EndInsideABuffer"},
                                         LoopCase{2.0, "end exactly between two buffers", "EndBetweenBuffers"},
                                         LoopCase{0.4, "shorter than one buffer", "ShorterThanABuffer"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Streaming, LoopingPositionRestartsWhenTheEndIsPlayed)
{
    SoundStream stream(write_sound("loop.wav", ramp(22050, 1, 2.5), 1, 22050));
    stream.set_loop(true);
    stream.play();
    EXPECT_EQ(stream.state().buffer_samples, (std::array<int, 3>{22050, 22050, 11025}));
    EXPECT_EQ(stream.state().buffer_ended, (std::array<bool, 3>{false, false, true}));
    play_for(2.625);  // the flagged buffer has been played and unqueued
    EXPECT_EQ(stream.state().samples_played, 0u);
    EXPECT_NEAR(stream.position(), 0.125, 1e-3);
}

TEST_F(Streaming, RecoversFromAnUnderrunWithFreshAudio)
{
    Samples data = ramp(44100, 2, 6.0);
    SoundStream stream(write_sound("long.wav", data, 2, 44100));
    stream.play();
    render(4.0);  // no pass: the three queued seconds run out
    EXPECT_EQ(source_state(stream), AL_STOPPED);
    EXPECT_EQ(stream.status(), 2) << "a dry stream still counts as playing";

    audio_device->update_streams();
    std::vector<float> mix = play_for(3.25);
    // Playing goes on where the data stood, not with the old queue again.
    expect_mix_is(mix, data, 3 * 88200, 3 * 88200, "after the underrun");
    EXPECT_EQ(stream.status(), 0);
}

TEST_F(Streaming, SetPositionRefillsFromThatTime)
{
    Samples data = ramp(44100, 2, 12.0);
    SoundStream stream(write_sound("long.wav", data, 2, 44100));
    stream.play();
    play_for(0.5);
    stream.set_position(10.0);
    EXPECT_EQ(stream.state().samples_played, 44100u * 10 * 2);
    EXPECT_NEAR(stream.position(), 10.0, 1e-6);
    std::vector<float> mix = play_for(0.5);
    expect_mix_is(mix, data, 10 * 88200, mix.size(), "after the seek");
    EXPECT_NEAR(stream.position(), 10.5, 1e-3);
}

// A whole file sought past its end (a track kept in step with a longer one): each seek fails and
// says so, and nothing more; the stream plays on from where the decoder stood, here at the end of
// the data, so from the start again.
TEST_F(Streaming, LoopingFileSoughtPastItsEndSaysSoAtEachSeekAndPlaysOn)
{
    const std::string path = write_sound("tone.ogg", tone(44100, 2, 1.0, 440), 2, 44100);
    Samples data(88200);
    ASSERT_EQ(TarnokAudio::create_decoder(path)->read(data.data(), 88200), 88200);
    SoundStream stream(path);
    stream.set_loop(true);
    stream.play();
    play_for(0.5);

    testing::internal::CaptureStdout();
    stream.set_position(5.0);
    stream.set_position(6.0);
    const std::vector<float> mix = play_for(4.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Seek failed\nSeek failed\n");
    expect_mix_is(mix, data, 0, mix.size(), "after the seeks");
    EXPECT_EQ(stream.status(), 2);
    EXPECT_FALSE(stream.state().stream_ended);
}

TEST_F(Streaming, StereoPanReachesTheDataAsBuffersAreFilled)
{
    Samples data = tone(44100, 2, 5.0, 441);
    SoundStream stream(write_sound("tone.wav", data, 2, 44100));
    stream.set_pan(-1.0);  // before the first fill
    EXPECT_EQ(stream.left_gain, 1.0);
    EXPECT_EQ(stream.right_gain, 0.0);
    stream.play();
    std::vector<float> left_only = play_for(0.5);
    EXPECT_GT(side_rms(left_only, 0), 0.3);
    EXPECT_EQ(side_rms(left_only, 1), 0.0);

    stream.set_pan(1.0);  // queued seconds keep the old gains; refilled ones take the new
    play_for(3.0);
    std::vector<float> right_only = play_for(1.0);
    EXPECT_EQ(side_rms(right_only, 0), 0.0);
    EXPECT_GT(side_rms(right_only, 1), 0.3);
}

TEST_F(Streaming, StoppedStreamCanPlayAgainAndReleasesItsBuffersOnce)
{
    Samples data = ramp(44100, 2, 1.5);
    {
        SoundStream stream(write_sound("short.wav", data, 2, 44100));
        stream.play();
        play_for(2.0);  // ended: the streaming pass stopped it
        ASSERT_FALSE(stream.state().playing);

        stream.set_position(0.5);  // refills although the stream is stopped
        stream.stop();
        stream.play();
        EXPECT_EQ(stream.status(), 2);
        expect_mix_is(play_for(0.5), data, 0, 44100, "played again");
        stream.set_position(0.25);  // queued again, then destroyed
        alGetError();
    }
    // Deleting a buffer that is still queued, or one already deleted, would leave an error.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(Streaming, LoopingOverNoDataEnds)
{
    folder.write("empty.wav", wav_file({}, 2, 44100));
    SoundStream stream(folder / "empty.wav");
    stream.set_loop(true);
    stream.play();  // returns: no refill without end
    EXPECT_TRUE(stream.state().stream_ended);
    play_for(0.25);
    EXPECT_EQ(stream.status(), 0);
}

// Files that cannot be sought back to their start: cut short or garbled before their first whole
// page of sound (nothing decodes), or with the last page placed at 0 (all of it decodes but the
// last sound, once). Looping, such a stream plays what decodes once and then stays silent, counting as
// playing where its data ended, until it is stopped: ended, its channel would be free, and the
// game would play the file anew a few ticks later only to fail again. Its two seeks to the start
// fail and say so, the play's and the loop's; no more are made, and the file is named once.
struct UnseekableCase {
    const char* what;
    std::string (*bytes)();
    double seconds;  // of sound that decodes
};

void PrintTo(const UnseekableCase& c, std::ostream* out)
{
    *out << c.what;
}

std::string second_of_tone()
{
    return ogg_bytes(tone(44100, 2, 1.0, 440), 2, 44100);
}

class UnseekableStream : public LoopbackAudio, public testing::WithParamInterface<UnseekableCase> {};

TEST_P(UnseekableStream, LoopingPlaysOnceThenStaysSilentAsPlaying)
{
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    const std::string path = write_file("music.ogg", bytes);
    testing::internal::CaptureStdout();
    SoundStream stream(path);
    stream.set_loop(true);
    stream.play();
    const std::vector<float> mix = play_for(4.0);
    const auto sound_frames = static_cast<std::size_t>(GetParam().seconds * loopback_rate);
    if (sound_frames > 0) {
        const std::vector<float> sound(mix.begin(), mix.begin() + 2 * (sound_frames - 2000));
        EXPECT_GT(side_rms(sound, 0), 0.1);
    }
    EXPECT_EQ(side_rms(mix, 0, sound_frames + 2000), 0.0) << "the start is played again";
    EXPECT_EQ(stream.status(), 2);
    EXPECT_TRUE(stream.state().playing);
    EXPECT_FALSE(stream.state().stream_ended);
    const double stands_at = stream.position();
    EXPECT_NEAR(stands_at, GetParam().seconds, 0.05);
    EXPECT_EQ(side_rms(play_for(4.0), 0), 0.0);
    EXPECT_EQ(stream.status(), 2);
    EXPECT_EQ(stream.position(), stands_at);
    stream.stop();
    EXPECT_EQ(stream.status(), 0);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(output, "Seek failed\n"), 2) << output;
    EXPECT_EQ(occurrences(output, "Ogg file '" + path + "' is "), 1) << output;
    EXPECT_EQ(occurrences(output, "\n"), 3) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnseekableStream,
    testing::Values(UnseekableCase{"cut in its first page of sound",
                                   [] { return cut_in_first_sound_page(second_of_tone()); }, 0.0},
                    UnseekableCase{"garbled from its first page of sound",
                                   [] { return garbled_from_first_sound_page(second_of_tone()); }, 0.0},
                    UnseekableCase{"a last page at position 0",
                                   [] { return with_last_page_at_zero(second_of_tone()); }, 0.99}),
    [](const auto& info) { return test_name(info.param.what); });

TEST_F(Streaming, FileThatDoesNotDecodeGivesASilentStream)
{
    testing::internal::CaptureStdout();
    SoundStream stream(folder / "absent.mp3");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No decoder available for " + (folder / "absent.mp3") + "\n");
    stream.set_loop(true);
    stream.set_frequency(22050);
    stream.set_pan(0.3);
    stream.play();
    stream.set_position(1.0);
    EXPECT_EQ(stream.status(), 0);
    EXPECT_EQ(stream.position(), 0.0);
    EXPECT_EQ(stream.frequency(), 0);
    EXPECT_EQ(side_rms(play_for(0.25), 0), 0.0);
}

}  // namespace
