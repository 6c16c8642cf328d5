// The Ogg file checker in its own process: it passes what decodes as the game would decode it and
// refuses what the page walk or the decoder refuses; at its limits of time, memory and stack the
// game stops it, or it ends, and the game plays on either way. Each verdict says why.
#include "engine/audio/ogg_check/ogg_check_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "engine/audio/decoded_samples.h"
#include "engine/audio/ogg_check/ogg_trial.h"
#include "engine/audio/ogg_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_name.h"

namespace TarnokAudio {

void PrintTo(OggCheckVerdict verdict, std::ostream* out)
{
    static const char* const names[] = {"passed",      "refused",       "refused by the walk", "too large",
                                        "failed",      "out of time",   "out of memory",       "killed",
                                        "no answer",   "not started"};
    *out << names[static_cast<int>(verdict)];
}

}  // namespace TarnokAudio

namespace {

using TarnokAudio::OggCheckLimits;
using TarnokAudio::OggCheckVerdict;
using TarnokAudio::SoundUse;

// A book as large as the setup check lets through, whose decoding tables take about 400 KB of
// stack.
std::string largest_book()
{
    return with_codebooks_added(drone_like_stream(), 1, 15);
}

Samples decoded_in_process(const std::string& bytes)
{
    TarnokAudio::OggDecoder decoder(file_holding(bytes));
    Samples all, part(4096);
    while (int got = decoder.read(part.data(), 4096))
        all.insert(all.end(), part.begin(), part.begin() + got);
    return all;
}

struct CheckerCase {
    const char* what;
    std::string (*bytes)();
    SoundUse use;
    OggCheckLimits limits;
    OggCheckVerdict verdict;
    const char* reason;  // the refusal's words, as the game writes them
};

void PrintTo(const CheckerCase& c, std::ostream* out)
{
    *out << c.what;
}

class OggChecker : public testing::TestWithParam<CheckerCase> {};

TEST_P(OggChecker, GivesItsVerdictWithinItsLimits)
{
    const CheckerCase& c = GetParam();
    const std::string bytes = c.bytes();
    ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    const TarnokAudio::OggCheckReport report = TarnokAudio::run_ogg_checker(*file_holding(bytes), c.use, c.limits);
    EXPECT_EQ(report.verdict, c.verdict);
    EXPECT_EQ(TarnokAudio::refusal_reason(report).substr(0, std::string(c.reason).size()), c.reason);
    // The game looks at the checker's memory every few milliseconds: one that ends before the
    // first look (noise is refused at once) is seen at none.
    if (c.verdict == OggCheckVerdict::out_of_time) {
        EXPECT_GT(report.peak_memory_bytes, 0u);
        EXPECT_GT(report.cpu_ms, static_cast<double>(report.time_allowed.count()));
    }
    if (c.verdict != OggCheckVerdict::out_of_memory) {
        EXPECT_LE(report.peak_memory_bytes, c.limits.memory_bytes);
    }
}

constexpr std::size_t mebibyte = std::size_t(1) << 20;

INSTANTIATE_TEST_SUITE_P(
    Cases, OggChecker,
    testing::Values(
        CheckerCase{"a sound", [] { return drone_like_stream(); }, SoundUse::streamed, {}, OggCheckVerdict::passed, ""},
        CheckerCase{"a sound decoded whole", [] { return drone_like_stream(); }, SoundUse::decoded_whole, {},
                    OggCheckVerdict::passed, ""},
        CheckerCase{"six and a half minutes of a tone decoded whole", long_tone_in_a_small_file,
                    SoundUse::decoded_whole, {}, OggCheckVerdict::passed, ""},
        CheckerCase{"six and a half minutes of a tone streamed", long_tone_in_a_small_file, SoundUse::streamed, {},
                    OggCheckVerdict::passed, ""},
        CheckerCase{"noise", [] { return std::string(5000, 'x'); }, SoundUse::streamed, {},
                    OggCheckVerdict::refused_by_walk, "refused by the page walk (no Vorbis stream)"},
        CheckerCase{"a damaged setup", [] { return damaged_stream(1); }, SoundUse::streamed, {},
                    OggCheckVerdict::refused_by_walk, "refused by the page walk (a setup header that does not decode)"},
        CheckerCase{"a codebook too large for the stack", [] { return with_codebooks_added(drone_like_stream(), 1, 20); },
                    SoundUse::streamed, {}, OggCheckVerdict::refused_by_walk,
                    "setup out of bounds (more than 32768 entries in a codebook, or 262144 in a setup)"},
        CheckerCase{"a second link of other channels and rate",
                    [] { return drone_like_stream(1) + ogg_bytes(tone(22050, 2, 1.0, 440), 2, 22050, 2); },
                    SoundUse::streamed, {}, OggCheckVerdict::refused_by_walk,
                    "refused by the page walk (links of different channels or rates)"},
        CheckerCase{"a damaged stream inside the last packet",
                    [] { return ogg_with_stream_in_last_packet(damaged_stream(2)); }, SoundUse::streamed, {},
                    OggCheckVerdict::refused, "the decoder refused it"},
        CheckerCase{"an open that never returns", ogg_whose_open_never_returns, SoundUse::streamed, {},
                    OggCheckVerdict::out_of_time, "out of time (more than "},
        CheckerCase{"a large book", largest_book, SoundUse::streamed, {}, OggCheckVerdict::passed, ""},
        CheckerCase{"a large book on a quarter of the checker's stack", largest_book, SoundUse::streamed,
                    {.stack_bytes = mebibyte / 4}, OggCheckVerdict::failed, "the checker "},
        CheckerCase{"a sound in less memory than the checker needs", [] { return drone_like_stream(); },
                    SoundUse::streamed, {.memory_bytes = mebibyte}, OggCheckVerdict::out_of_memory,
                    "out of memory (more than 256 MB)"}),
    [](const auto& info) { return test_name(info.param.what); });

// A sound decoded whole is what the checker decoded: the game takes its samples, not the file.
TEST(OggCheckerDecodingWhole, GivesTheSamplesThatTheGamesDecoderGives)
{
    const std::string bytes = ogg_bytes(tone(22050, 2, 1.5, 330), 2, 22050);
    std::shared_ptr<const TarnokAudio::OpenFile> samples;
    const auto report = TarnokAudio::run_ogg_checker(*file_holding(bytes), SoundUse::decoded_whole, {}, &samples);
    ASSERT_EQ(report.verdict, OggCheckVerdict::passed);
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(report.channels, 2);
    EXPECT_EQ(report.sample_rate, 22050);
    TarnokAudio::DecodedSamples decoded(samples, report.channels, report.sample_rate);
    Samples read(decoded.exact_sample_count());
    ASSERT_EQ(decoded.read(read.data(), static_cast<int>(read.size())), static_cast<int>(read.size()));
    EXPECT_EQ(read, decoded_in_process(bytes));
}

// The work that the checker told the game, which sets its time: links, books and samples decoded.
TEST(OggCheckerWork, IsToldAsTheCheckGoes)
{
    const std::string bytes = ogg_bytes(tone(44100, 1, 7.0, 330), 1, 44100, 1) + drone_like_stream(2);
    const auto report = TarnokAudio::run_ogg_checker(*file_holding(bytes), SoundUse::streamed);
    ASSERT_EQ(report.verdict, OggCheckVerdict::passed);
    EXPECT_EQ(report.work.file_bytes, bytes.size());
    EXPECT_EQ(report.work.links, 2);
    EXPECT_GT(report.work.codebook_entries, 0);
    // A second of each link, the end, and five seconds more at a play's start and the positions
    // that a channel may be given: the first step of progress passed.
    EXPECT_GE(report.work.samples_decoded, TarnokAudio::progress_step_samples);
    EXPECT_EQ(report.time_allowed, TarnokAudio::processor_time_allowed(report.work));
}

// Past the bound on the memory that a sound decoded whole may take, the trial stops.
class CountingWatcher final : public TarnokAudio::OggTrialWatcher {
public:
    void keep(const std::int16_t*, int count) override { kept += count; }
    long long kept = 0;
};

TEST(OggTrialDecodingWhole, StopsPastTheMemoryBound)
{
    const std::string bytes = drone_like_stream();
    CountingWatcher within, beyond;
    EXPECT_EQ(TarnokAudio::run_ogg_trial(file_holding(bytes), SoundUse::decoded_whole, within),
              TarnokAudio::OggTrialVerdict::passed);
    EXPECT_EQ(within.kept, 3 * 44100);
    EXPECT_EQ(TarnokAudio::run_ogg_trial(file_holding(bytes), SoundUse::decoded_whole, beyond, 2 * 44100),
              TarnokAudio::OggTrialVerdict::too_large);
    EXPECT_LE(beyond.kept, 2 * 44100);
}

// A checker program that is a shell script with that body.
std::string checker_script(const TempDir& folder, const std::string& body)
{
    folder.write("checker", "#!/bin/sh\n" + body + "\n");
    ::chmod((folder / "checker").c_str(), 0755);
    return folder / "checker";
}

struct StuckChecker {
    const char* what;
    const char* script;
};

void PrintTo(const StuckChecker& c, std::ostream* out)
{
    *out << c.what;
}

class StuckCheckers : public testing::TestWithParam<StuckChecker> {};

// A checker that waits on something that never comes, or that is stopped from outside, neither
// runs nor waits to run: it is stopped, and says that it does not answer, whatever its processor
// time and however long the clock runs.
TEST_P(StuckCheckers, AreStoppedAndDoNotAnswer)
{
    TempDir folder;
    TarnokAudio::use_ogg_checker_program(checker_script(folder, GetParam().script));
    OggCheckLimits limits;
    limits.no_progress = std::chrono::milliseconds(300);
    const TarnokAudio::OggCheckReport report =
        TarnokAudio::run_ogg_checker(*file_holding(drone_like_stream()), SoundUse::streamed, limits);
    TarnokAudio::use_ogg_checker_program("");
    EXPECT_EQ(report.verdict, OggCheckVerdict::no_answer);
    EXPECT_EQ(TarnokAudio::refusal_reason(report), "the checker does not answer (it made no progress for 300 ms)");
    EXPECT_LT(report.cpu_ms, static_cast<double>(report.time_allowed.count()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StuckCheckers,
                         testing::Values(StuckChecker{"waiting on nothing", "exec sleep 30"},
                                         StuckChecker{"stopped from outside", "kill -STOP $$"}),
                         [](const auto& info) { return test_name(info.param.what); });

struct EndingSignal {
    const char* signal;
    OggCheckVerdict verdict;
    const char* reason;
};

void PrintTo(const EndingSignal& c, std::ostream* out)
{
    *out << c.signal;
}

class CheckersEndedBySignals : public testing::TestWithParam<EndingSignal> {};

// A fault of the checker's own code is its decoding's, on the file; any other signal came from
// outside (the system's memory killer, a user), and says nothing about the file. Each is named.
TEST_P(CheckersEndedBySignals, SayWhichSignalAndWhetherItWasTheCheckersOwn)
{
    TempDir folder;
    TarnokAudio::use_ogg_checker_program(checker_script(folder, std::string("kill -") + GetParam().signal + " $$"));
    const TarnokAudio::OggCheckReport report =
        TarnokAudio::run_ogg_checker(*file_holding(drone_like_stream()), SoundUse::streamed);
    TarnokAudio::use_ogg_checker_program("");
    EXPECT_EQ(report.verdict, GetParam().verdict);
    const std::string reason = GetParam().reason;
    EXPECT_EQ(TarnokAudio::refusal_reason(report).substr(0, reason.size()), reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckersEndedBySignals,
    testing::Values(EndingSignal{"KILL", OggCheckVerdict::killed, "the checker was killed (signal 9, SIGKILL)"},
                    EndingSignal{"TERM", OggCheckVerdict::killed, "the checker was killed (signal 15, SIGTERM)"},
                    EndingSignal{"HUP", OggCheckVerdict::killed, "the checker was killed (signal 1, SIGHUP)"},
                    EndingSignal{"SEGV", OggCheckVerdict::failed, "the checker crashed (signal 11, SIGSEGV)"},
                    EndingSignal{"ABRT", OggCheckVerdict::failed, "the checker crashed (signal 6, SIGABRT)"},
                    EndingSignal{"XCPU", OggCheckVerdict::out_of_time, "out of time (more than "}),
    [](const auto& info) { return std::string(info.param.signal); });

TEST(OggCheckerProgram, ThatCannotStartSaysWhy)
{
    TarnokAudio::use_ogg_checker_program("/nonexistent/tarnok-ogg-check");
    const TarnokAudio::OggCheckReport report =
        TarnokAudio::run_ogg_checker(*file_holding(drone_like_stream()), SoundUse::streamed);
    TarnokAudio::use_ogg_checker_program("");
    EXPECT_EQ(report.verdict, OggCheckVerdict::not_started);
    EXPECT_EQ(report.why_not_started, "No such file or directory");
}

}  // namespace
