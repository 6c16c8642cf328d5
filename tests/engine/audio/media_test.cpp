// The sound bank and the 32 channels.
#include "engine/audio/media.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "engine/audio/sound_stream.h"
#include "tests/engine/audio/loopback_audio.h"

namespace {

// Asks OpenAL for the source's own value, so a test sees what was really set and not the copy that
// the sound object keeps.
float source_float(const TarnokAudio::SoundBase& sound, ALenum parameter)
{
    float value = 0;
    alGetSourcef(sound.al_source, parameter, &value);
    return value;
}

// Opens the device through the Media constructor, as the only opening in the test: this SetUp
// replaces the base one and does not call it.
class Channels : public LoopbackAudio {
protected:
    void SetUp() override
    {
        media = std::make_unique<Media>(AudioOutput::loopback, StreamDriver::manual);
        ASSERT_TRUE(audio_device && audio_device->is_open()) << "OpenAL Soft's loopback output did not open";
    }
    void TearDown() override
    {
        // The device closes while channels may still hold sounds; those are destroyed afterwards
        // with the media, so the tests here go through that order too.
        close_audio();
        media.reset();
    }

    // Registers a mono 44100 Hz tone of that length under the name.
    SoundData* registered(const std::string& name, double seconds)
    {
        // A mono 16-bit second takes 88200 bytes, so a tone of up to about 5.9 s stays within the
        // 524288 bytes kept in memory and a longer one is streamed.
        media->register_sound_file(name, write_sound(name + ".wav", tone(44100, 1, seconds, 441), 1, 44100));
        // The bank owns the entry; the pointer is only borrowed, and registering the name again
        // replaces what it points to.
        return media->sound_bank[name].get();
    }
    SoundChannel& channel(int index) { return media->sound_channels[index]; }

    std::unique_ptr<Media> media;
};

TEST_F(Channels, StartEmptyAtFullVolume)
{
    for (const SoundChannel& each : media->sound_channels) {
        EXPECT_EQ(each.sound, nullptr);
        EXPECT_EQ(each.volume, 100.0);
        EXPECT_EQ(each.frequency, 0.0);
        EXPECT_EQ(each.pan, 0.0);
        EXPECT_TRUE(each.is_free());
    }
    EXPECT_TRUE(media->sound_bank.empty());
}

TEST_F(Channels, FilesUpToHalfAMebibyteAreKeptInMemory)
{
    // The limit is inclusive: 524288 bytes, 512 * 1024, stay in memory and one byte more is
    // streamed.
    const struct {
        std::size_t file_size;
        bool in_memory;
    } cases[] = {{524288, true}, {524289, false}, {1000, true}};
    for (const auto& c : cases) {
        // A mono file of exactly that size: a 44-byte header, then the data.
        std::string bytes = wav_file(Samples((c.file_size - 44) / 2), 1, 44100);
        // Samples are two bytes, so an odd size cannot be reached with whole ones: (524289 - 44) /
        // 2 rounds down to 262122 samples, a file of 524288 bytes. It is built again with one
        // extra data byte.
        if (bytes.size() < c.file_size)
            bytes = riff(chunk("fmt ", fmt_body(1, 1, 44100, 2, 16)) +
                         chunk("data", sample_bytes(Samples((c.file_size - 44) / 2)) + '\0'));
        ASSERT_EQ(bytes.size(), c.file_size);
        folder.write("sized.wav", bytes);
        media->register_sound_file("sized", folder / "sized.wav");
        SoundData* entry = media->sound_bank["sized"].get();
        // The class of the entry tells which way was chosen; both casts are checked, so an empty
        // entry fails too.
        EXPECT_EQ(dynamic_cast<SoundMemory*>(entry) != nullptr, c.in_memory) << c.file_size << " bytes";
        EXPECT_EQ(dynamic_cast<SoundFile*>(entry) != nullptr, !c.in_memory) << c.file_size << " bytes";
    }
}

TEST_F(Channels, MissingFileIsReportedWhenRegistered)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    media->register_sound_file("gone", folder / "gone.wav");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid file: " + (folder / "gone.wav") + "\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sound '" + (folder / "gone.wav") + "'\n");
    // Reading the bank by name gives an entry or an empty one, so this play works the same whether
    // or not the failed registration left something there.
    media->play_on_channel(media->sound_bank["gone"].get(), 0, 1);
    EXPECT_TRUE(channel(0).is_free());
}

// A streamed file opens at every play (music that fails is tried again every tick).
TEST_F(Channels, AStreamedFileThatCannotBeLoadedIsNamedAtItsFirstPlayOnly)
{
    const std::string gone = folder / "gone.ogg";
    // One capture spans all three plays, so the single expected line shows that the second and
    // third failures print nothing.
    testing::internal::CaptureStdout();
    for (int play = 0; play < 3; ++play) {
        media->play_file(gone, 9, 0);
        EXPECT_TRUE(channel(9).is_free()) << "play " << play;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sound '" + gone + "'\n");
}

TEST_F(Channels, AnyChannelTakesTheFirstFreeOne)
{
    SoundData* long_sound = registered("Long", 5.0);
    // Channel -1 asks for any free channel, and the lowest free index is taken.
    media->play_on_channel(long_sound, -1, 0);
    EXPECT_NE(channel(0).sound, nullptr);
    EXPECT_FALSE(channel(0).is_free());
    // Fills the other 31 channels. The sounds repeat and nothing is rendered, so none can end
    // before the full state is checked.
    for (int i = 1; i < sound_channel_count; ++i)
        media->play_on_channel(long_sound, -1, 0);
    std::vector<TarnokAudio::SoundBase*> before;
    for (const SoundChannel& each : media->sound_channels) {
        ASSERT_FALSE(each.is_free());
        before.push_back(each.sound.get());
    }

    media->play_on_channel(long_sound, -1, 0);  // all busy: nothing plays
    for (int i = 0; i < sound_channel_count; ++i)
        EXPECT_EQ(channel(i).sound.get(), before[i]) << "channel " << i;

    // Stopping removes the sound from the channel at once, unlike a sound that ends by itself and
    // stays there. Channel 5 is then the only free one, so the next play must land on it.
    channel(5).stop();
    EXPECT_EQ(channel(5).sound, nullptr);
    media->play_on_channel(long_sound, -1, 0);
    EXPECT_NE(channel(5).sound, nullptr);
}

TEST_F(Channels, OutOfRangeChannelsAndUnknownNamesPlayNothing)
{
    SoundData* bell = registered("Bell", 1.0);
    media->play_on_channel(bell, 3, 1);
    TarnokAudio::SoundBase* playing = channel(3).sound.get();
    // An unknown name gives a null sound; playing it must not even stop what the channel already
    // plays.
    media->play_on_channel(media->sound_bank["No Such Sound"].get(), 3, 1);
    EXPECT_EQ(channel(3).sound.get(), playing);
    EXPECT_EQ(media->sound_bank.count("No Such Sound"), 1u);  // read by name: an empty entry
    // 32 is one past the last channel, and -2 shows that only -1 means any channel, not every
    // negative number.
    for (int index : {32, -2, 1000})
        media->play_on_channel(bell, index, 1);
    // Counts all channels, so a play that slipped onto another one would show; the bell on channel
    // 3 is the one expected.
    int busy = 0;
    for (const SoundChannel& each : media->sound_channels)
        busy += !each.is_free();
    EXPECT_EQ(busy, 1);
    // An index out of range and an empty channel both answer 0, so this position alone does not
    // tell whether something plays.
    EXPECT_EQ(media->channel_position_ms(32), 0.0);
    EXPECT_EQ(media->channel_position_ms(7), 0.0);  // empty
}

TEST_F(Channels, LoopCountsZeroRepeatsOthersPlayOnce)
{
    SoundData* blip = registered("Blip", 0.25);
    // A count other than 0 plays once. 3 also prints a complaint, while -1 is taken silently.
    const struct {
        int loops;
        bool repeats;
        const char* printed;
    } cases[] = {{0, true, ""}, {1, false, ""}, {3, false, "Invalid number of loops (3)\n"}, {-1, false, ""}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        // Each case plays on channel 0 again, which also ends the repeating sound of the first
        // case.
        media->play_on_channel(blip, 0, c.loops);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.loops << " loops";
        // Three times the length of the blip: a sound played once has ended by then, and a
        // repeating one still holds the channel.
        play_for(0.75);
        EXPECT_EQ(channel(0).is_free(), !c.repeats) << c.loops << " loops";
    }
}

TEST_F(Channels, VolumeIsStoredClampedAndSetAsGain)
{
    registered("Hum", 2.0);
    media->play_on_channel(media->sound_bank["Hum"].get(), 0, 0);
    // The channel keeps the volume as 0 to 100 and the source gets a hundredth of it, without the
    // volume curve: 150 is stored as 100 and gives gain 1, 50 gives 0.5.
    const struct {
        double set, stored;
    } cases[] = {{150, 100}, {-5, 0}, {50, 50}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        channel(0).set_volume(c.set);
        EXPECT_EQ(channel(0).volume, c.stored);
        EXPECT_FLOAT_EQ(source_float(*channel(0).sound, AL_GAIN), static_cast<float>(c.stored / 100));
    }
}

TEST_F(Channels, SettingsCarryOverToEveryNewSound)
{
    SoundData* hum = registered("Hum", 2.0);
    // Set while the channel is still empty: the channel keeps the settings and hands them to the
    // sound that starts later.
    channel(2).set_volume(40);
    channel(2).set_pan(250);
    // The fraction is dropped when the pitch is worked out: 22050 / 44100 gives 0.5.
    channel(2).set_frequency(22050.9);
    EXPECT_EQ(channel(2).pan, 250.0);
    media->play_on_channel(hum, 2, 1);
    const TarnokAudio::SoundBase& sound = *channel(2).sound;
    EXPECT_FLOAT_EQ(source_float(sound, AL_GAIN), 0.4f);
    // The channel keeps the pan as given, 250, but the sound's own pan is a hundredth of it held
    // within 1: 2.5 becomes 1, and -50 below becomes -0.5.
    EXPECT_EQ(sound.pan, 1.0);
    EXPECT_FLOAT_EQ(source_float(sound, AL_PITCH), 22050.0f / 44100.0f);
    channel(2).set_pan(-50);
    EXPECT_EQ(channel(2).sound->pan, -0.5);

    media->play_on_channel(hum, 4, 1);  // frequency 0: the sound's own rate
    EXPECT_FLOAT_EQ(source_float(*channel(4).sound, AL_PITCH), 1.0f);
}

TEST_F(Channels, PositionIsInMilliseconds)
{
    media->play_on_channel(registered("Hum", 2.0), 6, 1);
    // The position is set after the play, since it belongs to the sound; 500 ms and the 250 ms
    // rendered next make 750.
    channel(6).set_position_ms(500);
    play_for(0.25);
    EXPECT_NEAR(media->channel_position_ms(6), 750.0, 0.1);
}

TEST_F(Channels, RegisteringANameAgainClosesTheOldSounds)
{
    media->play_on_channel(registered("Door", 2.0), 3, 1);
    play_for(0.125);
    ASSERT_FALSE(channel(3).is_free());
    SoundData* replacement = registered("Door", 1.0);
    // The closed sound object stays in the channel until the next play, so a channel can be free
    // although its sound is not null.
    EXPECT_TRUE(channel(3).sound->closed);
    EXPECT_TRUE(channel(3).is_free());
    // The channel still stores the 20, though the closed sound ignores it; the gain of 0.2 at the
    // end of the test comes from here.
    channel(3).set_volume(20);  // a closed sound takes no changes
    EXPECT_EQ(channel(3).position_ms(), 0.0);
    // Channel 3 is free as well, but any channel means the lowest, so this one goes to channel 0.
    media->play_on_channel(replacement, -1, 1);
    EXPECT_FALSE(channel(0).is_free());
    media->play_on_channel(replacement, 3, 1);
    EXPECT_FALSE(channel(3).sound->closed);
    EXPECT_FLOAT_EQ(source_float(*channel(3).sound, AL_GAIN), 0.2f);
}

TEST_F(Channels, StreamThatEndedLeavesItsChannelFree)
{
    SoundData* music = registered("Music", 6.0);  // about 529 KB: streamed
    // Makes sure that the tone is long enough to be streamed; a sound kept in memory would not
    // test the end of a stream.
    ASSERT_NE(dynamic_cast<SoundFile*>(music), nullptr);
    media->play_on_channel(music, 9, 1);
    // A quarter second past the end, so that the streaming passes can notice that the stream has
    // run out.
    play_for(6.25);
    EXPECT_TRUE(channel(9).is_free());
    EXPECT_NE(channel(9).sound, nullptr);
    // The stopped stream still takes changes, and the next play replaces it.
    channel(9).set_pan(-100);
    channel(9).set_position_ms(100);
    media->play_on_channel(music, -1, 1);
    EXPECT_NE(channel(0).sound, nullptr);
    media->play_on_channel(music, 9, 1);
    EXPECT_FALSE(channel(9).is_free());
}

TEST_F(Channels, PlayFileStreamsEvenSmallFiles)
{
    // Half a second is about 44 KB, far below the limit for keeping a registered sound in memory,
    // so only the way it is played makes it a stream.
    media->play_file(write_sound("tiny.wav", tone(44100, 1, 0.5, 441), 1, 44100), 1, 1);
    EXPECT_NE(dynamic_cast<TarnokAudio::SoundStream*>(channel(1).sound.get()), nullptr);
    EXPECT_FALSE(channel(1).is_free());
    std::vector<float> mix = play_for(0.25);
    EXPECT_GT(side_rms(mix, 0), 0.1);
}

TEST_F(Channels, StopAllEmptiesEveryChannel)
{
    SoundData* hum = registered("Hum", 2.0);
    // Channels 0, 8, 16 and 24, so that stopping only the first few would be noticed.
    for (int i = 0; i < 4; ++i)
        media->play_on_channel(hum, i * 8, 0);
    media->stop_all_channels();
    for (const SoundChannel& each : media->sound_channels)
        EXPECT_EQ(each.sound, nullptr);
    // Rendered after the stop: the mix must be exactly silent, which shows that the sources
    // stopped and not just that the channels were emptied.
    EXPECT_EQ(side_rms(render(0.1), 0), 0.0);
}

// Each output the game opens lets all 32 channels play at once.
class EveryOutput : public LoopbackAudio, public testing::WithParamInterface<AudioOutput> {
protected:
    // SetUp is the inherited one, which opens the loopback output; the test body makes the Media
    // itself, as the output is its parameter.
    void TearDown() override
    {
        close_audio();
        media.reset();
    }
    std::unique_ptr<Media> media;
};

TEST_P(EveryOutput, PlaysAllChannelsAtOnce)
{
    media = std::make_unique<Media>(GetParam(), StreamDriver::manual);
    // The default device needs a working sound output. On a machine without one,
    // ALSOFT_DRIVERS=null gives OpenAL Soft an output that plays to nothing.
    ASSERT_TRUE(audio_device && audio_device->is_open()) << "the output did not open (ALSOFT_DRIVERS=null?)";

    media->register_sound_file("Hum", write_sound("hum.wav", tone(44100, 1, 2.0, 441), 1, 44100));
    for (int i = 0; i < sound_channel_count; ++i)
        media->play_on_channel(media->sound_bank["Hum"].get(), i, 0);
    for (int i = 0; i < sound_channel_count; ++i) {
        const SoundChannel& each = media->sound_channels[std::size_t(i)];
        ASSERT_NE(each.sound, nullptr) << "channel " << i;
        // Checks for a real OpenAL source behind each sound: an output that grants fewer than 32
        // sources fails here, at the first channel left without one.
        EXPECT_TRUE(alIsSource(each.sound->al_source)) << "channel " << i;
        EXPECT_EQ(each.sound->status(), 2) << "channel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, EveryOutput, testing::Values(AudioOutput::loopback, AudioOutput::default_device),
                         [](const auto& info) {
                             // Test names may hold only letters and digits, so the outputs get
                             // plain words.
                             return std::string(info.param == AudioOutput::loopback ? "Loopback" : "SystemOutput");
                         });

// The sounds' folder needs no device: it starts as "./sounds/", and each setting prints the
// path it is given and keeps it with a "/" behind.
TEST(SoundsPath, StartsAtTheSoundsFolderAndKeepsEachPathGivenWithASlash)
{
    // The path is a global, so this holds only while no earlier test in the process has left it
    // changed.
    EXPECT_EQ(sounds_path, "./sounds/");
    const struct {
        const char* path;
        // The slash is added without looking at the end of the path: "Music/" is kept with two,
        // and an empty path becomes "/". The printed line shows the path as it was given.
        const char* kept;
    } cases[] = {{"World/Sounds", "World/Sounds/"}, {"", "/"}, {"Music/", "Music//"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        set_sounds_path(c.path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Set sounds path: ") + c.path + "\n");
        EXPECT_EQ(sounds_path, c.kept);
    }
    // Puts the starting value back for the tests that run after this one in the same process.
    sounds_path = "./sounds/";
}

}  // namespace
