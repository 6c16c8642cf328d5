// What the game says of an Ogg file as it plays it, and what of the file plays: as a looping
// stream (rendered), and as a sound decoded whole. A line calls a file cut short or damaged only
// where something of it does not play, and gives the seconds that do; "Seek failed" is said at
// each seek that fails, and nothing else is said. The files are three seconds of a stereo tone on
// three pages of sound, changed as each case says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ogg_decoder.h"
#include "engine/audio/sound_decoder.h"
#include "engine/audio/sound_stream.h"
#include "tests/engine/audio/loopback_audio.h"
#include "tests/support/test_name.h"

namespace {

constexpr int channels = 2;
constexpr int rate = 44100;
// The end trim that the page with the end mark makes is at most a block of the encoder's.
constexpr std::int64_t most_trimmed = 2048;

const std::string& three_seconds_of_tone()
{
    static const std::string file = ogg_bytes(tone(rate, channels, 3.0, 440), channels, rate);
    return file;
}

struct FileCase {
    const char* what;
    std::string (*change)(const std::string& whole);
    // The last page of sound whose samples play from the start; -1: all of them, and the
    // encoder's last block whole where nothing trims it to the stream's end.
    int heard_through;
    bool hole;   // decoding meets a lost page: what decodes past it plays only in a sound decoded whole
    bool loops;  // the looping stream starts it again, else it stays silent after it as playing
    // As the stream plays it: FILE stands for its path, HEARD for the seconds heard.
    const char* lines;
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.what;
}

const char* const none = "";
const char* const cut_short = "Ogg file 'FILE' is cut short: HEARD s of it play\n";
const char* const damaged = "Ogg file 'FILE' is damaged: HEARD s of it play\n";

const FileCase file_cases[] = {
    {"whole", [](const std::string& whole) { return whole; }, -1, false, true, none},
    {"without its end mark", without_end_mark, -1, false, true, none},
    // Every sample decodes, but vorbisfile finds no length, so every seek fails: the play's and
    // the loop's. Nothing of the file is lost.
    {"its last page's position gone", [](const std::string& whole) { return with_last_page_at(whole, -1); }, -1,
     false, false, "Seek failed\nSeek failed\n"},
    {"bytes between two pages",
     [](const std::string& whole) { return with_bytes_before_sound_page(whole, 1, std::string(300, 'x')); }, -1, false,
     true, none},
    // Every page there plays: the file holds nothing that does not.
    {"cut between two pages", without_last_page, 1, false, true, none},
    {"cut inside a page", [](const std::string& whole) { return cut_in_sound_page(whole, 2); }, 1, false, true,
     cut_short},
    {"a garbled page", [](const std::string& whole) { return with_sound_page_garbled(whole, 1); }, 0, true, true,
     damaged},
    {"a page missing", [](const std::string& whole) { return without_sound_page(whole, 1); }, 0, true, true, damaged},
    {"its last page garbled", [](const std::string& whole) { return with_sound_page_garbled(whole, 2); }, 1, false,
     true, damaged},
};

std::string seconds_of(std::size_t frames)
{
    std::ostringstream seconds;
    seconds << std::round(static_cast<double>(frames) / rate * 100) / 100;
    return seconds.str();
}

std::string lines_of(std::string lines, const std::string& path, std::size_t heard_frames)
{
    using Stand = std::pair<std::string, std::string>;  // a name in the lines, and what it stands for
    for (const auto& [name, value] : {Stand{"FILE", path}, Stand{"HEARD", seconds_of(heard_frames)}})
        for (std::size_t at; (at = lines.find(name)) != std::string::npos;)
            lines.replace(at, name.size(), value);
    return lines;
}

std::string without_seek_lines(std::string lines)
{
    const std::string seek_failed = "Seek failed\n";
    for (std::size_t at; (at = lines.find(seek_failed)) != std::string::npos;)
        lines.erase(at, seek_failed.size());
    return lines;
}

// What a decoder of the bytes gives from its start, read as a stream reads it: a second at a time,
// up to the first read that comes short.
Samples given_from_the_start(const std::string& bytes)
{
    TarnokAudio::OggDecoder decoder(file_holding(bytes));
    Samples given, part(rate * channels);
    for (int got = rate * channels; got == rate * channels;) {
        got = decoder.read(part.data(), rate * channels);
        given.insert(given.end(), part.begin(), part.begin() + got);
    }
    return given;
}

class OggFileLines : public LoopbackAudio, public testing::WithParamInterface<FileCase> {
protected:
    void SetUp() override
    {
        LoopbackAudio::SetUp();
        bytes = GetParam().change(three_seconds_of_tone());
        ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
        positions = sound_page_positions(three_seconds_of_tone());
        ASSERT_EQ(positions.size(), 3u) << "the encoder's stream is laid out otherwise";
        path = write_file("music.ogg", bytes);
    }

    // The frames that play from the start, as the case says.
    void expect_heard(std::size_t frames, bool past_a_hole) const
    {
        const FileCase& c = GetParam();
        const auto all = static_cast<std::size_t>(positions.back());
        if (c.heard_through < 0) {
            EXPECT_GE(frames, all);
            EXPECT_LE(frames, all + most_trimmed);
        } else if (past_a_hole) {
            EXPECT_GT(frames, static_cast<std::size_t>(positions[c.heard_through]));
            EXPECT_LT(frames, all);
        } else {
            EXPECT_EQ(frames, static_cast<std::size_t>(positions[c.heard_through]));
        }
    }

    std::string bytes;
    std::vector<std::int64_t> positions;
    std::string path;
};

TEST_P(OggFileLines, AsALoopingStreamPlaysIt)
{
    const FileCase& c = GetParam();
    const Samples given = given_from_the_start(bytes);
    const std::size_t heard = given.size() / channels;
    expect_heard(heard, false);
    // The tone as the whole file decodes, as far as this one plays.
    const Samples whole = given_from_the_start(three_seconds_of_tone());
    for (std::size_t i = 0; i < std::min(given.size(), whole.size()); ++i)
        ASSERT_EQ(given[i], whole[i]) << "sample " << i;
    ASSERT_GT(heard, 0u);

    testing::internal::CaptureStdout();
    TarnokAudio::SoundStream stream(path);
    stream.set_loop(true);
    stream.play();
    const std::vector<float> mix = play_for(2.0 * static_cast<double>(heard) / rate + 1.5);
    EXPECT_EQ(stream.status(), 2);
    stream.stop();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), lines_of(c.lines, path, heard));

    // What was heard: the samples that play, again and again, or once and then nothing.
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const std::size_t frame = i / channels;
        const std::int16_t sample = c.loops || frame < heard ? given[i % given.size()] : 0;
        ASSERT_EQ(mix[i], sample / 32768.0f) << "frame " << frame << " of " << heard << " heard";
    }
}

TEST_P(OggFileLines, AsASoundDecodedWholePlaysIt)
{
    testing::internal::CaptureStdout();
    auto decoder = TarnokAudio::create_decoder(path, TarnokAudio::SoundUse::decoded_whole);
    EXPECT_NE(TarnokAudio::create_decoder(path, TarnokAudio::SoundUse::decoded_whole), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_NE(decoder, nullptr);
    const auto heard = static_cast<std::size_t>(decoder->exact_sample_count() / channels);
    expect_heard(heard, GetParam().hole);
    EXPECT_EQ(output, without_seek_lines(lines_of(GetParam().lines, path, heard)));
}

INSTANTIATE_TEST_SUITE_P(Cases, OggFileLines, testing::ValuesIn(file_cases),
                         [](const auto& info) { return test_name(info.param.what); });

}  // namespace
