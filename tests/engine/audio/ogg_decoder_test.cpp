#include "engine/audio/ogg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/sound_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_name.h"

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
    EXPECT_TRUE(decoder->seek(0.5));
    EXPECT_EQ(read_all(*decoder).size(), 22050u);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(decoder->seek(5.0));  // past the end
    EXPECT_FALSE(decoder->seek(7.0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Seek failed\nOgg file '" + folder / "sound.ogg" +
                  "' is cut short or damaged: it cannot be played from 5 s (1 s of it can be found), so it plays "
                  "on from where it stands and does not start again\n");
    EXPECT_TRUE(decoder->seek(0.0));
    EXPECT_EQ(read_all(*decoder).size(), 44100u);
}

// Files that pass the check, as what there is of them decodes, but leave vorbisfile no time to seek
// to: cut short or garbled before their first whole page of sound (nothing decodes), or with the
// last page's position gone (all of it decodes, once). A failed seek leaves the decoder where it
// stood. "Seek failed" and the file's line come once for the file, however often it is opened
// and sought.
struct UnseekableFile {
    const char* what;
    std::string (*bytes)();
    std::size_t least, most;  // samples that decode from the start
};

void PrintTo(const UnseekableFile& c, std::ostream* out)
{
    *out << c.what;
}

const Samples& second_of_tone()
{
    static const Samples samples = tone(44100, 2, 1.0, 440);
    return samples;
}

class UnseekableOggFiles : public testing::TestWithParam<UnseekableFile> {};

TEST_P(UnseekableOggFiles, DecodeWhatThereIsAndAreNamedOnce)
{
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    TempDir folder;
    const std::string path = folder / "music.ogg";
    folder.write("music.ogg", bytes);

    testing::internal::CaptureStdout();
    for (int opening = 0; opening < 2; ++opening) {
        auto decoder = create_decoder(path);
        ASSERT_NE(decoder, nullptr);
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_FALSE(decoder->seek(0.0));
            Samples all, part(4096);
            while (int got = decoder->read(part.data(), 4096))
                all.insert(all.end(), part.begin(), part.begin() + got);
            // A decoder opened stands at the start; after the first pass it stays at the end.
            EXPECT_GE(all.size(), pass == 0 ? GetParam().least : 0u) << "opening " << opening << ", pass " << pass;
            EXPECT_LE(all.size(), pass == 0 ? GetParam().most : 0u) << "opening " << opening << ", pass " << pass;
            EXPECT_FALSE(decoder->seek(0.5));
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Seek failed\nOgg file '" + path +
                  "' is cut short or damaged: it cannot be played from 0 s (0 s of it can be found), so it plays "
                  "on from where it stands and does not start again\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnseekableOggFiles,
    testing::Values(
        UnseekableFile{"cut in its first page of sound",
                       [] { return cut_in_first_sound_page(ogg_bytes(second_of_tone(), 2, 44100)); }, 0, 0},
        UnseekableFile{"garbled from its first page of sound",
                       [] { return garbled_from_first_sound_page(ogg_bytes(second_of_tone(), 2, 44100)); }, 0, 0},
        UnseekableFile{"a last page at position 0",
                       [] { return with_last_page_at_zero(ogg_bytes(second_of_tone(), 2, 44100)); },
                       80000, 88200}),
    [](const auto& info) { return test_name(info.param.what); });

TEST_F(OggFiles, FileThatIsNoOggStreamIsRefused)
{
    std::string path = folder / "noise.ogg";
    folder.write("noise.ogg", std::string(5000, 'x'));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sound '" + path + "'\nOgg file check of '" + path +
                                                          "': the file holds no Ogg Vorbis sound\n");
}

TEST_F(OggFiles, ChainedFileDecodesEveryLink)
{
    std::string path = folder / "chained.ogg";
    // vorbisfile starts a chained file at its second link when the first is very short (a
    // second of this tone is): three seconds are not.
    folder.write("chained.ogg", ogg_bytes(tone(44100, 1, 3.0, 440), 1, 44100, 1) +
                                    ogg_bytes(tone(44100, 1, 1.0, 660), 1, 44100, 2));
    auto decoder = create_decoder(path);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->total_samples, 4 * 44100);
    EXPECT_EQ(read_all(*decoder).size(), 4u * 44100u);
}

// The file laid out as the damaged one below, its inner stream whole: what makes that one refused
// is its damage, not where the inner stream lies.
TEST_F(OggFiles, FileWithAWholeStreamInsideItsLastPacketOpens)
{
    std::string path = folder / "inside.ogg";
    const std::string file = ogg_with_stream_in_last_packet(ogg_bytes(tone(44100, 2, 1.0, 660), 2, 44100, 2));
    ASSERT_FALSE(file.empty()) << "the encoder's stream is laid out otherwise";
    folder.write("inside.ogg", file);
    auto decoder = create_decoder(path);
    ASSERT_NE(decoder, nullptr);
    EXPECT_GE(read_all(*decoder).size(), 88200u);
}

// Files that do not open. Some have a setup that libvorbis would take, fail to build its codebooks
// from when it first decodes, and divide by zero with when asked again, wherever vorbisfile meets
// it: at the start, in a later link of a chained file, or in a stream that lies inside the last
// packet of another and that vorbisfile only finds when it looks for the last page from a point
// inside that packet. Others ask libvorbis for more than the game can give when decoding starts: a
// codebook whose decoding tables overflow the stack (the process ends), or books that take a
// gigabyte and tens of seconds to build. Others have a later link of another layout, which would
// play as noise.
struct DamagedFile {
    const char* what;
    std::string (*bytes)();
    const char* reason;  // the start of the check's line that says why
};

void PrintTo(const DamagedFile& c, std::ostream* out)
{
    *out << c.what;
}

std::string sound(int serial)
{
    return ogg_bytes(tone(44100, 2, 1.0, 440), 2, 44100, serial);
}

// Links of sound numbered from 1, then the last link; empty when that is.
std::string chained(int sound_links, const std::string& last)
{
    if (last.empty())
        return {};
    std::string file;
    for (int serial = 1; serial <= sound_links; ++serial)
        file += sound(serial);
    return file + last;
}

// A drone of three seconds, then the link; empty when that is.
std::string after_a_drone(const std::string& link)
{
    return link.empty() ? link : drone_like_stream(1) + link;
}

constexpr const char* undecodable_setup = "the file is damaged: its Vorbis setup cannot be read";
constexpr const char* setup_out_of_bounds = "its Vorbis setup is too large to decode";
constexpr const char* unplayable_layout = "the game does not play its number of channels or its sample rate";

// Files that fail in their first link, or after an open of every link.
const DamagedFile damaged_files[] = {
    {"a damaged setup", [] { return damaged_stream(1); }, undecodable_setup},
    {"a codebook too large for the stack", [] { return with_codebooks_added(drone_like_stream(), 1, 20); },
     setup_out_of_bounds},
    {"codebooks that take a gigabyte", [] { return with_codebooks_added(drone_like_stream(), 224, 19); },
     setup_out_of_bounds},
    {"a second link of other channels and rate",
     [] { return after_a_drone(ogg_bytes(tone(22050, 2, 1.0, 440), 2, 22050, 2)); },
     "the sounds chained in it differ in channels or sample rate"},
};

// The others, among them the file that vorbisfile never finishes opening.
std::vector<DamagedFile> every_damaged_file()
{
    std::vector<DamagedFile> files(std::begin(damaged_files), std::end(damaged_files));
    files.insert(files.end(), {
        {"a damaged second link", [] { return chained(1, damaged_stream(2)); }, undecodable_setup},
        {"a damaged third link", [] { return chained(2, damaged_stream(3)); }, undecodable_setup},
        {"a third link without channels", [] { return chained(2, with_layout(sound(3), 0, 44100)); },
         unplayable_layout},
        {"a damaged stream inside the last packet", [] { return ogg_with_stream_in_last_packet(damaged_stream(2)); },
         "the file is damaged: its sound cannot be decoded"},
        {"a second link with a codebook too large for the stack",
         [] { return after_a_drone(with_codebooks_added(drone_like_stream(2), 1, 20)); }, setup_out_of_bounds},
        {"a second link of 255 channels at 8 kHz",
         [] { return after_a_drone(with_layout(drone_like_stream(2), 255, 8000)); }, unplayable_layout},
        {"an open that never returns", ogg_whose_open_never_returns, "decoding it takes too long"},
    });
    return files;
}

class DamagedOggFiles : public testing::TestWithParam<DamagedFile> {
protected:
    void SetUp() override
    {
        bytes = GetParam().bytes();
        ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    }

    TempDir folder;
    std::string bytes;
};

TEST_P(DamagedOggFiles, AreRefusedAndNamedOnceWithTheReason)
{
    std::string path = folder / "damaged.ogg";
    folder.write("damaged.ogg", bytes);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string named = "Could not load sound '" + path + "'\nOgg file check of '" + path + "': ";
    EXPECT_EQ(output.substr(0, named.size()), named);
    EXPECT_EQ(output.substr(named.size(), std::string(GetParam().reason).size()), GetParam().reason);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedOggFiles, testing::ValuesIn(every_damaged_file()),
                         [](const auto& info) { return test_name(info.param.what); });

// Bytes given to the game's decoder unchecked, as the checker's process gives them: the checks made
// where headers enter libvorbis refuse them, or the decoder does. Only those that fail in their
// first link or after the open: where a later link fails, vorbisfile leaks, which only the
// checker's process meets.
using DamagedOggBytes = DamagedOggFiles;

TEST_P(DamagedOggBytes, DoNotDecodeUnchecked)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TarnokAudio::OggDecoder(file_holding(bytes)).is_valid());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedOggBytes, testing::ValuesIn(damaged_files),
                         [](const auto& info) { return test_name(info.param.what); });

}  // namespace
