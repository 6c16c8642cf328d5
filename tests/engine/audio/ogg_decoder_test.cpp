#include "engine/audio/ogg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <sstream>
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

    // A time past the end is a failed seek, said at each one, and the decoder stays where it stood
    // (at the end): the file is whole, and nothing else is said of it.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(decoder->seek(5.0));
    EXPECT_FALSE(decoder->seek(7.0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Seek failed\nSeek failed\n");
    EXPECT_EQ(read_all(*decoder).size(), 0u);
    EXPECT_TRUE(decoder->seek(0.0));
    EXPECT_EQ(read_all(*decoder).size(), 44100u);
}

// Files that pass the check, as what there is of them decodes, whose sound is cut: broken off
// inside a page, a page garbled, or the last page placed at 0, which cuts the last sound and the
// length. Each plays what decodes, as a stream plays it (a second at a time, up to the first read
// that comes short), and is named once with the seconds that play, however often it is opened and
// read. Where the damage leaves vorbisfile no time to seek to (no whole page of sound, or no
// length), every seek fails, says "Seek failed" and leaves the decoder where it stood; a seek past
// the end of the sound fails in every file.
struct PartlyPlayingFile {
    const char* what;
    std::string (*bytes)();
    const char* fault;        // as the line names it
    std::size_t least, most;  // samples that play from the start
    bool sought;              // to its start
};

void PrintTo(const PartlyPlayingFile& c, std::ostream* out)
{
    *out << c.what;
}

const std::string& second_of_tone()
{
    static const std::string file = ogg_bytes(tone(44100, 2, 1.0, 440), 2, 44100);
    return file;
}

// On several pages of sound.
const std::string& three_seconds_of_tone()
{
    static const std::string file = ogg_bytes(tone(44100, 2, 3.0, 440), 2, 44100);
    return file;
}

// The samples that a stream plays of the decoder from where it stands.
std::size_t read_as_a_stream_plays(TarnokAudio::SoundDecoder& decoder)
{
    const int second = decoder.sample_rate * decoder.channels;
    Samples part(static_cast<std::size_t>(second));
    std::size_t all = 0;
    for (int got = second; got == second;)
        all += static_cast<std::size_t>(got = decoder.read(part.data(), second));
    return all;
}

std::string seconds_of_stereo(std::size_t samples)
{
    std::ostringstream seconds;
    seconds << std::round(static_cast<double>(samples) / 2 / 44100 * 100) / 100;
    return seconds.str();
}

std::string repeated(const std::string& line, int times)
{
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line;
    return lines;
}

class OggFilesThatPlayInPart : public testing::TestWithParam<PartlyPlayingFile> {};

TEST_P(OggFilesThatPlayInPart, PlayWhatDecodesAndAreNamedOnceWithIt)
{
    const PartlyPlayingFile& c = GetParam();
    const std::string bytes = c.bytes();
    ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    TempDir folder;
    const std::string path = folder / "music.ogg";
    folder.write("music.ogg", bytes);

    testing::internal::CaptureStdout();
    std::size_t plays = 0;
    for (int opening = 0; opening < 2; ++opening) {
        auto decoder = create_decoder(path);
        ASSERT_NE(decoder, nullptr);
        // The second opening is made ready from the start ahead of its first seek, as a file
        // opened off the tick is: that says nothing, and changes nothing that is said after.
        if (opening == 1) {
            EXPECT_EQ(dynamic_cast<TarnokAudio::OggDecoder&>(*decoder).make_ready_from_start(), c.sought);
        }
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_EQ(decoder->seek(0.0), c.sought);
            const std::size_t played = read_as_a_stream_plays(*decoder);
            // A decoder opened stands at the start; one that cannot be sought stays at the end after.
            const bool from_start = pass == 0 || c.sought;
            EXPECT_GE(played, from_start ? c.least : 0u) << "opening " << opening << ", pass " << pass;
            EXPECT_LE(played, from_start ? c.most : 0u) << "opening " << opening << ", pass " << pass;
            if (opening == 0 && pass == 0)
                plays = played;
            EXPECT_FALSE(decoder->seek(5.0));
        }
    }
    const std::string seek_failed = "Seek failed\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              (c.sought ? "" : seek_failed) + "Ogg file '" + path + "' is " + c.fault + ": " + seconds_of_stereo(plays) +
                  " s of it play\n" + repeated(seek_failed, c.sought ? 6 : 11));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OggFilesThatPlayInPart,
    testing::Values(
        PartlyPlayingFile{"cut in its first page of sound", [] { return cut_in_first_sound_page(second_of_tone()); },
                          "cut short", 0, 0, false},
        PartlyPlayingFile{"garbled from its first page of sound",
                          [] { return garbled_from_first_sound_page(second_of_tone()); }, "damaged", 0, 0, false},
        PartlyPlayingFile{"a last page at position 0", [] { return with_last_page_at_zero(second_of_tone()); },
                          "damaged", 80000, 88200, false},
        PartlyPlayingFile{"cut in its second page of sound",
                          [] { return cut_in_sound_page(three_seconds_of_tone(), 1); }, "cut short", 2000, 200000, true},
        PartlyPlayingFile{"a garbled second page of sound",
                          [] { return with_sound_page_garbled(three_seconds_of_tone(), 1); }, "damaged", 2000, 200000,
                          true}),
    [](const auto& info) { return test_name(info.param.what); });

// A sound decoded whole plays what the checker decoded of the file: named so when it is made, once.
TEST_F(OggFiles, DecodedWholeThatPlaysInPartIsNamedOnceWithWhatPlays)
{
    const std::string path = folder / "cut.ogg";
    folder.write("cut.ogg", cut_in_sound_page(three_seconds_of_tone(), 1));
    testing::internal::CaptureStdout();
    auto decoder = create_decoder(path, TarnokAudio::SoundUse::decoded_whole);
    EXPECT_NE(create_decoder(path, TarnokAudio::SoundUse::decoded_whole), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_NE(decoder, nullptr);
    const long long plays = decoder->exact_sample_count();
    EXPECT_GT(plays, 2000);
    EXPECT_LT(plays, 200000);
    EXPECT_EQ(output, "Ogg file '" + path + "' is cut short: " + seconds_of_stereo(static_cast<std::size_t>(plays)) +
                          " s of it play\n");
}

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
