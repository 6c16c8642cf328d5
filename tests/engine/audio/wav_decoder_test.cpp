/*
 * Writes WAV files byte by byte into a temporary folder, opens them through create_decoder and
 * checks both the decoder and what was printed on the way. Each test goes through the fixture's
 * open or open_existing, which hand back the decoder with its captured output. Three table-driven
 * suites cover which headers are accepted, what plays when the data chunk claims more than the
 * file holds, and where a seek lands. The remaining tests cover missing files, the choice of
 * decoder by file name, reads of partial frames and empty data. Sample counts here are per channel
 * value, not per frame, so one stereo frame counts as two.
 */
#include "engine/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/audio/sound_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_name.h"

namespace {

using TarnokAudio::create_decoder;
using TarnokAudio::SoundDecoder;

// A decoder made from a file of the test's folder, with what it printed.
struct Opened {
    // Null when the file was refused.
    std::unique_ptr<SoundDecoder> decoder;
    std::string out, err;
};

// Gives each test a folder of its own as the working directory, so the names passed to
// create_decoder appear unchanged in the expected messages.
class WavFiles : public testing::Test {
protected:
    // Writes the file first, replacing the need for a fixture file on disk, then opens it by the
    // same relative name.
    Opened open(const std::string& name, const std::string& bytes)
    {
        folder.write(name, bytes);
        return open_existing(name);
    }
    Opened open_existing(const std::string& name)
    {
        // Both streams are captured around the create_decoder call alone, since a capture left
        // running would swallow later output and GoogleTest allows just one per stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Opened opened;
        opened.decoder = create_decoder(name);
        opened.err = testing::internal::GetCapturedStderr();
        opened.out = testing::internal::GetCapturedStdout();
        return opened;
    }

    TempDir folder;
    // Declared after the folder because its initialiser reads folder.path(). Members are destroyed
    // in reverse order, so this one also goes before the folder does.
    ScopedWorkingDirectory in_folder{folder.path()};  // relative names keep "." out of the paths
};

// The length goes to ramp in seconds, hence the division: 100 frames of 2 channels come out as 200
// samples, or 400 bytes.
std::string data_of(int frames, int channels)
{
    return chunk("data", sample_bytes(ramp(44100, channels, frames / 44100.0)));
}

// One whole file, with the outcome that its header must lead to.
struct HeaderCase {
    const char* what;
    std::string bytes;
    const char* complaint;  // the standard-error line before the path; "" for none; null when valid
};

// GoogleTest finds PrintTo by the type of its argument, so it has to stay in the namespace of
// HeaderCase. It makes a failure show the description instead of raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* out)
{
    *out << c.what;
}

// Each refused file differs from a valid one in the one thing its case is about. The 200-channel
// format, for example, has a block alignment of 400, which fits 200 samples of 2 bytes, so that
// the channel count is what gets refused. Chunks are taken in file order: data that comes before a
// usable format is an error even if a format follows.
std::vector<HeaderCase> header_cases()
{
    // Tag 1 is PCM, and the block alignment of 4 is 2 channels times 2 bytes per sample.
    std::string stereo_format = chunk("fmt ", fmt_body(1, 2, 44100, 4, 16));
    std::string data = data_of(100, 2);
    return {
        {"plain 16-bit PCM", riff(stereo_format + data), nullptr},
        {"18-byte format with an extension size", riff(chunk("fmt ", fmt_body(1, 2, 44100, 4, 16, le16(0))) + data),
         nullptr},
        {"floating-point tag with 16-bit samples", riff(chunk("fmt ", fmt_body(3, 2, 44100, 4, 16)) + data), nullptr},
        {"unknown chunks before the data", riff(chunk("LIST", "abcdef") + stereo_format + chunk("junk", "xyz") + data),
         nullptr},
        {"32-bit floating point", riff(chunk("fmt ", fmt_body(3, 2, 44100, 8, 32)) + data), "Invalid sample size: "},
        {"8-bit samples", riff(chunk("fmt ", fmt_body(1, 2, 44100, 2, 8)) + data), "Invalid sample size: "},
        {"compressed tag", riff(chunk("fmt ", fmt_body(2, 2, 44100, 4, 16)) + data), "Invalid type: "},
        {"zero block alignment", riff(chunk("fmt ", fmt_body(1, 2, 44100, 0, 16)) + data), "Invalid blockalign: "},
        {"no channels", riff(chunk("fmt ", fmt_body(1, 0, 44100, 4, 16)) + data),
         "Invalid channel count or sample rate: "},
        {"200 channels", riff(chunk("fmt ", fmt_body(1, 200, 44100, 400, 16)) + data),
         "Invalid channel count or sample rate: "},
        {"sample rate 0", riff(chunk("fmt ", fmt_body(1, 2, 0, 4, 16)) + data),
         "Invalid channel count or sample rate: "},
        {"not RIFF", "RIFX" + riff(stereo_format + data).substr(4), "Invalid header: "},
        {"not WAVE", riff(stereo_format + data).replace(8, 4, "AVI "), "Invalid header: "},
        {"shorter than the header", "RIFF1234", "Invalid header: "},
        {"data before the format", riff(data + stereo_format), "Missing format: "},
        {"format of 14 bytes is skipped", riff(chunk("fmt ", fmt_body(1, 2, 44100, 4, 16).substr(0, 14)) + data),
         "Missing format: "},
        {"data size past the end before the format",
         riff(chunk("data", sample_bytes(Samples(8)), 0x7FFFFFF0) + stereo_format), "Invalid chunk size: "},
        {"format size past the end", riff(chunk("fmt ", fmt_body(1, 2, 44100, 4, 16), 0xFFFFFFFF)),
         "Invalid chunk size: "},
        {"unknown chunk size past the end", riff(stereo_format + chunk("LIST", "ab", 1000) + data),
         "Invalid chunk size: "},
        {"no data chunk", riff(stereo_format + chunk("LIST", "ab")), ""},
        {"nothing after the header", riff(""), ""},
    };
}

// WavFiles is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WavHeaders : public WavFiles, public testing::WithParamInterface<HeaderCase> {};

// A refusal gives one line on standard error with the reason and the path, and one on standard
// output. Files without a data chunk give just the second.
TEST_P(WavHeaders, AreAcceptedOrRejectedWithTwoLines)
{
    const HeaderCase& c = GetParam();
    Opened opened = open("case.wav", c.bytes);
    if (!c.complaint) {
        ASSERT_NE(opened.decoder, nullptr) << opened.err;
        EXPECT_EQ(opened.decoder->channels, 2);
        EXPECT_EQ(opened.decoder->sample_rate, 44100);
        // 100 frames times 2 channels: the total counts samples, not frames.
        EXPECT_EQ(opened.decoder->total_samples, 200);
        EXPECT_EQ(opened.err + opened.out, "");
        return;
    }
    EXPECT_EQ(opened.decoder, nullptr);
    // Null complaints have returned above, so the pointer can be read here. An empty string means
    // that nothing at all goes to standard error, not even the path.
    EXPECT_EQ(opened.err, *c.complaint ? std::string(c.complaint) + "case.wav\n" : "");
    EXPECT_EQ(opened.out, "Could not load sound 'case.wav'\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, WavHeaders, testing::ValuesIn(header_cases()),
                         [](const auto& info) { return test_name(info.param.what); });

// A data chunk that claims more than the file holds plays the whole frames there. The file is
// named, with the seconds that play, only when frames that it claims are not there: not when the
// bytes missing would only have finished a frame, nor for the largest size, which a writer that
// cannot go back to the header leaves as no length at all.
struct CutShortCase {
    const char* what;
    int bytes_there;           // sample bytes that follow the data chunk's header
    std::uint32_t declared;    // the size the data chunk claims
    int samples;               // what the decoder delivers: whole stereo frames only
    bool named;
};

void PrintTo(const CutShortCase& c, std::ostream* out)
{
    *out << c.what;
}

class WavCutShort : public WavFiles, public testing::WithParamInterface<CutShortCase> {};

TEST_P(WavCutShort, PlaysTheWholeFramesThereAndSaysSoOnce)
{
    const CutShortCase& c = GetParam();
    // An odd byte count is rounded down here, and the byte left over is appended to the finished
    // file below. With 1 byte there, no whole sample is written and the file ends in that single
    // byte.
    Samples there(c.bytes_there / 2);
    // Rising values show a read that starts at the wrong place. The longest case wraps around in
    // the cast, which does no harm because the same buffer is what the result is compared with.
    for (std::size_t i = 0; i < there.size(); ++i)
        there[i] = static_cast<std::int16_t>(100 + i);
    std::string bytes =
        riff(chunk("fmt ", fmt_body(1, 2, 44100, 4, 16)) + chunk("data", sample_bytes(there), c.declared));
    if (c.bytes_there % 2)
        bytes += '\x7F';  // half a sample at the very end
    Opened opened = open("cut.wav", bytes);
    ASSERT_NE(opened.decoder, nullptr) << opened.err;
    std::ostringstream seconds;
    // The integer division turns samples into frames, and 441 frames last a hundredth of a second.
    // 132300 samples are 66150 frames, or 150 hundredths, printed as 1.5; 8 samples are 4 frames,
    // which round to 0.
    seconds << std::round(c.samples / 2 / 441.0) / 100;
    EXPECT_EQ(opened.err, c.named ? "WAV file 'cut.wav' is cut short: " + seconds.str() + " s of it play\n" : "");
    EXPECT_EQ(opened.out, "");
    EXPECT_EQ(opened.decoder->total_samples, c.samples);
    // Eight samples larger than the data, so that the count returned has to come from the file's
    // end and not from the size of the request.
    Samples got(there.size() + 8, -1);
    EXPECT_EQ(opened.decoder->read(got.data(), static_cast<int>(got.size())), c.samples);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + c.samples, there.begin()));
    EXPECT_EQ(opened.decoder->read(got.data(), static_cast<int>(got.size())), 0);
    // Seeking stays inside what is there.
    opened.decoder->seek(10.0);
    // Ten seconds lie beyond even the longest case of 1.5 s, so nothing is left to read.
    EXPECT_EQ(opened.decoder->read(got.data(), static_cast<int>(got.size())), 0);
    opened.decoder->seek(0.0);
    EXPECT_EQ(opened.decoder->read(got.data(), static_cast<int>(got.size())), c.samples);
    // Opened again, nothing more is said.
    EXPECT_EQ(open_existing("cut.wav").err, "");
}

// A stereo frame takes 4 bytes, so 16 bytes hold 4 frames. A claim of 20 bytes is 5 frames, one of
// them missing, and is named; claims of 17 or 19 still come to 4 whole frames and are not.
// 0xFFFFFFFF alone stands for no length: 0xFFFFFFFC is taken as a real claim.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavCutShort,
    testing::Values(CutShortCase{"size far past the end", 16, 0x7FFFFFF0, 8, true},
                    CutShortCase{"a frame past the end", 16, 20, 8, true},
                    CutShortCase{"one byte past the end", 16, 17, 8, false},
                    CutShortCase{"three bytes past the end", 16, 19, 8, false},
                    CutShortCase{"no length", 400, 0xFFFFFFFF, 200, false},
                    CutShortCase{"the largest length", 400, 0xFFFFFFFC, 200, true},
                    CutShortCase{"a second and a half there of two", 264600, 352800, 132300, true},
                    CutShortCase{"a frame and a half there", 6, 400, 2, true},
                    CutShortCase{"half a sample there", 1, 400, 0, true},
                    CutShortCase{"nothing there", 0, 400, 0, true}),
    [](const auto& info) { return test_name(info.param.what); });

// The refusal is remembered by file and not by the spelling of its path, so a caller that retries
// does not repeat the messages.
TEST_F(WavFiles, MissingFileIsReportedOnce)
{
    Opened opened = open_existing("absent.wav");
    EXPECT_EQ(opened.decoder, nullptr);
    EXPECT_EQ(opened.err, "Invalid file: absent.wav\n");
    EXPECT_EQ(opened.out, "Could not load sound 'absent.wav'\n");
    // Opened again, also by another path to the same file: nothing more is said.
    for (const char* again : {"absent.wav", "./absent.wav"}) {
        opened = open_existing(again);
        EXPECT_EQ(opened.decoder, nullptr);
        EXPECT_EQ(opened.err + opened.out, "") << again;
    }
}

// Upper and lower case in the extension make no difference. What follows the first case without a
// dot shows that a dot in a folder's name counts too: "Sound.d/door" finds no decoder, whereas
// plain "door" is read as WAV.
TEST_F(WavFiles, ExtensionChoosesTheDecoder)
{
    std::string wav = wav_file(ramp(22050, 1, 0.1), 1, 22050);
    folder.write("Sound.d/door", wav);
    write_ogg((folder.path() / "Music.OGG").string(), tone(22050, 1, 0.1, 440), 1, 22050);
    const struct {
        const char* path;
        const char* contents;  // "wav", "ogg" or null for a file already written
        bool decodes;
        const char* printed;
    } cases[] = {
        {"Door.WAV", "wav", true, ""},
        {"door", "wav", true, ""},  // no "." at all: tried as WAV
        {"Music.OGG", nullptr, true, ""},
        {"Sound.d/door", nullptr, false, "No decoder available for Sound.d/door\n"},
        {"door.mp3", "wav", false, "No decoder available for door.mp3\n"},
        // A WAV is no Ogg stream.
        {"tune.ogg", "wav", false,
         "Could not load sound 'tune.ogg'\nOgg file check of 'tune.ogg': the file holds no Ogg Vorbis sound\n"},
    };
    for (const auto& c : cases) {
        // The string is only tested for null. Each file written here gets the WAV bytes,
        // "tune.ogg" included, which is why that one fails its Ogg check.
        if (c.contents)
            folder.write(c.path, wav);
        Opened opened = open_existing(c.path);
        EXPECT_EQ(opened.decoder != nullptr, c.decodes) << c.path;
        EXPECT_EQ(opened.out, c.printed) << c.path;
    }
}

// The file holds 4410 stereo frames, far more than is asked for, so the odd request of 1001
// samples is cut to 1000 by the frame size and not by the end of the data.
TEST_F(WavFiles, ReadsWholeFramesOnly)
{
    Samples stereo = ramp(44100, 2, 0.1);
    Opened opened = open("stereo.wav", wav_file(stereo, 2, 44100));
    ASSERT_NE(opened.decoder, nullptr);
    Samples got(1001);
    EXPECT_EQ(opened.decoder->read(got.data(), 1001), 1000);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1000, stereo.begin()));

    // A last frame cut in half is never delivered.
    std::string half_frame = sample_bytes(Samples{1, 2, 3, 4, 5});
    // Five samples are two and a half stereo frames: four are delivered, and the next read gives 0
    // instead of the fifth.
    opened = open("cut.wav", riff(chunk("fmt ", fmt_body(1, 2, 44100, 4, 16)) + chunk("data", half_frame)));
    ASSERT_NE(opened.decoder, nullptr);
    EXPECT_EQ(opened.decoder->read(got.data(), 100), 4);
    EXPECT_EQ(opened.decoder->read(got.data(), 100), 0);
}

// A data chunk of size 0 is a valid sound with nothing to play, unlike a file without a data
// chunk, which is refused.
TEST_F(WavFiles, EmptyDataGivesAValidSilentDecoder)
{
    Opened opened = open("empty.wav", riff(chunk("fmt ", fmt_body(1, 1, 22050, 2, 16)) + chunk("data", "")));
    ASSERT_NE(opened.decoder, nullptr);
    EXPECT_EQ(opened.decoder->total_samples, 0);
    Samples got(10);
    EXPECT_EQ(opened.decoder->read(got.data(), 10), 0);
}

struct SeekCase {
    const char* name;
    int sample_rate;
    double seconds;
    // Counted in frames; the test doubles it to index the interleaved stereo samples.
    int expected_frame;  // -1: nothing left to read
};

void PrintTo(const SeekCase& c, std::ostream* out)
{
    *out << c.seconds << " s at " << c.sample_rate << " Hz";
}

class WavSeek : public WavFiles, public testing::WithParamInterface<SeekCase> {};

TEST_P(WavSeek, LandsOnAWholeFrame)
{
    const SeekCase& c = GetParam();
    Samples stereo = ramp(c.sample_rate, 2, 1.0);
    Opened opened = open("seek.wav", wav_file(stereo, 2, c.sample_rate));
    ASSERT_NE(opened.decoder, nullptr);
    Samples first(64);
    // Moves the decoder away from the start, so that a seek to 0 that did nothing would be
    // noticed.
    opened.decoder->read(first.data(), 64);  // somewhere else first
    opened.decoder->seek(c.seconds);
    // Room for one frame more than the file holds, so that reading past the end would change the
    // count.
    Samples rest(stereo.size() + 2);
    int got = opened.decoder->read(rest.data(), static_cast<int>(rest.size()));
    if (c.expected_frame < 0) {
        EXPECT_EQ(got, 0);
        return;
    }
    // The rest of the file must follow: at 11025 Hz, frame 5512 leaves 22050 - 11024 = 11026
    // samples.
    EXPECT_EQ(got, static_cast<int>(stereo.size()) - 2 * c.expected_frame);
    EXPECT_EQ(rest[0], stereo[2 * c.expected_frame]);
    // Both channels are compared, since landing in the middle of a frame would swap left and
    // right.
    EXPECT_EQ(rest[1], stereo[2 * c.expected_frame + 1]);
}

INSTANTIATE_TEST_SUITE_P(Times, WavSeek,
                         testing::Values(SeekCase{"HalfASecond", 44100, 0.5, 22050},  // 88200 bytes into the data
                                         // 22050 bytes, rounded down to 22048
                                         SeekCase{"HalfASecondBetweenTwoFrames", 11025, 0.5, 5512},
                                         SeekCase{"Start", 11025, 0.0, 0}, SeekCase{"BeforeTheStart", 11025, -3.0, 0},
                                         SeekCase{"NotANumber", 11025, std::numeric_limits<double>::quiet_NaN(), 0},
                                         SeekCase{"PastTheEnd", 11025, 2.0, -1},
                                         SeekCase{"FarPastTheEnd", 11025, 1e300, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
