// Sounds made while the check of their Ogg file runs, on channels, rendered on the loopback
// output. Each waits the same way, whether a sound of the bank decoded whole, one of the bank
// streamed, or a file played without a bank entry (the music, a one-shot song): it counts as
// playing and keeps what its channel sets meanwhile, and at the first tick after its verdict it
// starts from where it was set to start, or stops and is named once. The checker here takes two
// seconds to start, longer than any request waits for it.
#include <AL/al.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "engine/audio/media.h"
#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "tests/engine/audio/loopback_audio.h"
#include "tests/support/test_name.h"

namespace {

constexpr int channel_index = 3;

struct Way {
    const char* what;
    bool streamed_from_the_bank;  // else decoded whole, unless played without a bank entry
    bool without_a_bank_entry;
};

struct Verdict {
    const char* what;
    bool passes;
};

void PrintTo(const Way& way, std::ostream* out)
{
    *out << way.what;
}

void PrintTo(const Verdict& verdict, std::ostream* out)
{
    *out << verdict.what;
}

class WaitingSounds : public LoopbackAudio, public testing::WithParamInterface<std::tuple<Way, Verdict>> {
protected:
    void SetUp() override
    {
        media = std::make_unique<Media>(AudioOutput::loopback, StreamDriver::manual);
        ASSERT_TRUE(audio_device && audio_device->is_open()) << "OpenAL Soft's loopback output did not open";
        folder.write("checker", "#!/bin/sh\nsleep 2\nexec '" + TarnokAudio::ogg_checker_program() + "' \"$@\"\n");
        ::chmod((folder / "checker").c_str(), 0755);
        TarnokAudio::use_ogg_checker_program(folder / "checker");
    }
    void TearDown() override
    {
        TarnokAudio::wait_for_ogg_checks();
        TarnokAudio::use_ogg_checker_program("");
        close_audio();
        media.reset();
    }

    // The file, written without waiting for its check: a tone, long enough to be streamed from the
    // bank when it must, or a file whose setup does not decode.
    std::string sound_file(bool streamed, bool passes)
    {
        const std::string tone_clip = ogg_bytes(tone(44100, 2, 1.0, 441), 2, 44100);
        std::string bytes = streamed ? ogg_repeated(tone_clip, 60.0) : tone_clip;
        if (!passes)
            bytes = damaged_stream(1);
        if (streamed)
            bytes.resize(std::max<std::size_t>(bytes.size(), TarnokAudio::in_memory_sound_limit + 1));
        folder.write("sound.ogg", bytes);
        return folder / "sound.ogg";
    }

    SoundChannel& channel() { return media->sound_channels[channel_index]; }
    float gain()
    {
        float value = 0;
        alGetSourcef(channel().sound->al_source, AL_GAIN, &value);
        return value;
    }

    std::unique_ptr<Media> media;
};

TEST_P(WaitingSounds, CountAsPlayingKeepTheirSettingsAndTakeTheirVerdictAtTheNextTick)
{
    const auto& [way, verdict] = GetParam();
    const std::string path = sound_file(way.streamed_from_the_bank, verdict.passes);
    testing::internal::CaptureStdout();
    if (way.without_a_bank_entry) {
        media->play_file(path, channel_index, 0);
    } else {
        media->register_sound_file("Sound", path);
        media->play_on_channel(media->sound_bank["Sound"].get(), channel_index, 0);
    }
    EXPECT_FALSE(channel().is_free()) << "while its check runs";
    channel().set_volume(50);
    channel().set_position_ms(500);
    EXPECT_EQ(channel().position_ms(), 500.0);
    media->take_verdicts();
    EXPECT_FALSE(channel().is_free()) << "while its check runs";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "named before its verdict";

    TarnokAudio::wait_for_ogg_checks();
    testing::internal::CaptureStdout();
    media->take_verdicts();
    media->take_verdicts();
    const std::string named = testing::internal::GetCapturedStdout();
    if (!verdict.passes) {
        EXPECT_TRUE(channel().is_free());
        EXPECT_EQ(named, "Could not load sound '" + path + "'\nOgg file check of '" + path +
                             "': the file is damaged: its Vorbis setup cannot be read\n");
        return;
    }
    EXPECT_EQ(named, "");
    EXPECT_FALSE(channel().is_free());
    EXPECT_FLOAT_EQ(gain(), 0.5f);
    EXPECT_GE(channel().position_ms(), 500.0);
    EXPECT_GT(side_rms(play_for(0.25), 0), 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitingSounds,
    testing::Combine(testing::Values(Way{"a sound of the bank decoded whole", false, false},
                                     Way{"a sound of the bank streamed", true, false},
                                     Way{"a file played without a bank entry", false, true}),
                     testing::Values(Verdict{"that passes", true}, Verdict{"that is refused", false})),
    [](const auto& info) {
        return test_name(std::string(std::get<0>(info.param).what) + " " + std::get<1>(info.param).what);
    });

}  // namespace
