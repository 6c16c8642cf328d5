#include "engine/audio/ogg_decoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/sound_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using TarnokAudio::create_decoder;

class OggFiles : public testing::Test {
protected:
    std::unique_ptr<TarnokAudio::SoundDecoder> encoded(const Samples& samples, int channels, int sample_rate)
    {
        std::string path = folder / "sound.ogg";
        write_ogg(path, samples, channels, sample_rate);
        return create_decoder(path);
    }

    // Reads 4096 samples at a time until the decoder gives nothing.
    static Samples read_all(TarnokAudio::SoundDecoder& decoder)
    {
        Samples all, part(4096);
        while (int got = decoder.read(part.data(), 4096))
            all.insert(all.end(), part.begin(), part.begin() + got);
        return all;
    }

    TempDir folder;
};

TEST_F(OggFiles, ReportsTheLayoutAndDecodesEverySample)
{
    Samples original = tone(44100, 2, 1.0, 440);
    auto decoder = encoded(original, 2, 44100);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->channels, 2);
    EXPECT_EQ(decoder->sample_rate, 44100);
    EXPECT_EQ(decoder->total_samples, 88200);

    Samples part(4096);
    EXPECT_EQ(decoder->read(part.data(), 4096), 4096);
    Samples rest = read_all(*decoder);
    EXPECT_EQ(4096 + rest.size(), 88200u);
    EXPECT_EQ(decoder->read(part.data(), 4096), 0);

    // Lossy, but the same tone: compare the energy of the left side.
    decoder->seek(0.0);
    Samples decoded = read_all(*decoder);
    ASSERT_EQ(decoded.size(), original.size());
    double difference = 0, energy = 0;
    for (std::size_t i = 0; i < decoded.size(); i += 2) {
        difference += std::pow(decoded[i] - original[i], 2);
        energy += std::pow(original[i], 2);
    }
    EXPECT_LT(difference / energy, 0.01);
}

TEST_F(OggFiles, ReadsStopAtTheEndOfTheStream)
{
    auto decoder = encoded(tone(22050, 1, 0.1, 440), 1, 22050);
    ASSERT_NE(decoder, nullptr);
    Samples part(4096);
    EXPECT_EQ(decoder->read(part.data(), 4096), 2205);
    EXPECT_EQ(decoder->read(part.data(), 0), 0);
    EXPECT_EQ(decoder->read(nullptr, 10), 0);
}

TEST_F(OggFiles, SeekStartsTheNextReadAtThatTime)
{
    auto decoder = encoded(tone(44100, 1, 1.0, 440), 1, 44100);
    ASSERT_NE(decoder, nullptr);
    decoder->seek(0.5);
    EXPECT_EQ(read_all(*decoder).size(), 22050u);

    testing::internal::CaptureStdout();
    decoder->seek(5.0);  // past the end
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Seek failed\n");
}

TEST_F(OggFiles, FileThatIsNoOggStreamIsRefused)
{
    std::string path = folder / "noise.ogg";
    folder.write("noise.ogg", std::string(5000, 'x'));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sound '" + path + "'\n");
}

// libvorbis takes this file's setup, fails to build its codebooks when it first decodes, and
// divides by zero when asked again: the reader refuses it before that, and names it once however
// often it is opened.
TEST_F(OggFiles, FileWithADamagedSetupIsRefusedAndNamedOnce)
{
    std::string path = folder / "damaged.ogg";
    write_ogg(path, tone(44100, 2, 1.0, 440), 2, 44100);
    const std::string damaged = with_incomplete_codebook(folder.read("damaged.ogg"));
    ASSERT_FALSE(damaged.empty()) << "the encoder's first codebook is laid out otherwise";
    folder.write("damaged.ogg", damaged);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sound '" + path + "'\n");
}

}  // namespace
