// The Ogg file checker in its own process: it passes what decodes as the game would decode it and
// refuses what the page walk or the decoder refuses; at its limits of time, memory and stack the
// game stops it, or it ends, and the game plays on either way. Each verdict says why. A checker
// that makes no progress is stopped, and one that only waits for a processor is not.
#include "engine/audio/ogg_check/ogg_check_process.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/audio/decoded_samples.h"
#include "engine/audio/ogg_check/ogg_check_lines.h"
#include "engine/audio/ogg_check/ogg_trial.h"
#include "engine/audio/ogg_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/busy_threads.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_name.h"

namespace TarnokAudio {

void PrintTo(OggCheckVerdict verdict, std::ostream* out)
{
    static const char* const names[] = {"passed",      "refused",       "refused by the walk", "too large",
                                        "failed",      "out of time",   "out of memory",       "killed",
                                        "no answer",   "not started",   "not started yet"};
    *out << names[static_cast<int>(verdict)];
}

}  // namespace TarnokAudio

namespace {

namespace fs = std::filesystem;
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
                    OggCheckVerdict::refused_by_walk, "the file holds no Ogg Vorbis sound"},
        CheckerCase{"a damaged setup", [] { return damaged_stream(1); }, SoundUse::streamed, {},
                    OggCheckVerdict::refused_by_walk, "the file is damaged: its Vorbis setup cannot be read"},
        CheckerCase{"a codebook too large for the stack", [] { return with_codebooks_added(drone_like_stream(), 1, 20); },
                    SoundUse::streamed, {}, OggCheckVerdict::refused_by_walk,
                    "its Vorbis setup is too large to decode (a codebook of more than 32768 entries, or more than "
                    "262144 entries in all)"},
        CheckerCase{"a second link of other channels and rate",
                    [] { return drone_like_stream(1) + ogg_bytes(tone(22050, 2, 1.0, 440), 2, 22050, 2); },
                    SoundUse::streamed, {}, OggCheckVerdict::refused_by_walk,
                    "the sounds chained in it differ in channels or sample rate"},
        CheckerCase{"a damaged stream inside the last packet",
                    [] { return ogg_with_stream_in_last_packet(damaged_stream(2)); }, SoundUse::streamed, {},
                    OggCheckVerdict::refused, "the file is damaged: its sound cannot be decoded"},
        CheckerCase{"an open that never returns", ogg_whose_open_never_returns, SoundUse::streamed, {},
                    OggCheckVerdict::out_of_time, "decoding it takes too long (more than "},
        CheckerCase{"a large book", largest_book, SoundUse::streamed, {}, OggCheckVerdict::passed, ""},
        CheckerCase{"a large book on a quarter of the checker's stack", largest_book, SoundUse::streamed,
                    {.stack_bytes = mebibyte / 4}, OggCheckVerdict::failed, "the checker "},
        CheckerCase{"a sound in less memory than the checker needs", [] { return drone_like_stream(); },
                    SoundUse::streamed, {.memory_bytes = mebibyte}, OggCheckVerdict::out_of_memory,
                    "decoding it takes too much memory (more than 256 MB)"}),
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

// What the game says of the check: the file's refusal, or the line about its checker's trouble.
std::string said_of(const TarnokAudio::OggCheckReport& report)
{
    return TarnokAudio::is_checkers_own_trouble(report.verdict) ? TarnokAudio::checker_trouble_line("CHECKER", report)
                                                                : TarnokAudio::refusal_reason(report);
}

// The checker run on the file with those limits, as a shell script with that body.
TarnokAudio::OggCheckReport run_checker_script(const std::string& body, const OggCheckLimits& limits = {})
{
    TempDir folder;
    TarnokAudio::use_ogg_checker_program(checker_script(folder, body));
    const TarnokAudio::OggCheckReport report =
        TarnokAudio::run_ogg_checker(*file_holding(drone_like_stream()), SoundUse::streamed, limits);
    TarnokAudio::use_ogg_checker_program("");
    return report;
}

OggCheckLimits with_no_progress_for(std::chrono::milliseconds limit)
{
    OggCheckLimits limits;
    limits.no_progress = limit;
    return limits;
}

struct StuckChecker {
    const char* what;
    const char* script;
    const char* said;
};

void PrintTo(const StuckChecker& c, std::ostream* out)
{
    *out << c.what;
}

class StuckCheckers : public testing::TestWithParam<StuckChecker> {};

// A checker that waits on something that never comes, or that is stopped from outside, neither runs
// nor is ready to run, and its processor time stands still: it is stopped, and the line says what
// it does, whatever its processor time and however long the clock runs.
TEST_P(StuckCheckers, AreStoppedAndNamedForWhatTheyDo)
{
    const auto report = run_checker_script(GetParam().script, with_no_progress_for(std::chrono::milliseconds(300)));
    EXPECT_EQ(report.verdict, OggCheckVerdict::no_answer);
    EXPECT_EQ(said_of(report), std::string("The Ogg file checker CHECKER ") + GetParam().said +
                                   " (it made no progress for 300 ms): its check is made again later");
    EXPECT_LT(report.cpu_ms, static_cast<double>(report.time_allowed.count()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StuckCheckers,
                         testing::Values(StuckChecker{"waiting on nothing", "exec sleep 30", "does not answer"},
                                         StuckChecker{"stopped from outside", "kill -STOP $$", "was stopped"}),
                         [](const auto& info) { return test_name(info.param.what); });

// A processor that the test may run on, kept busy at normal priority while it lives by a thread
// of the test: a checker that runs there at the idle priority waits for it all the while. The
// thread is started pinned there, as a thread starts where the thread that starts it may run.
class BusyProcessor {
public:
    BusyProcessor()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ::sched_getaffinity(0, sizeof allowed, &allowed);
        while (!CPU_ISSET(cpu_, &allowed))
            ++cpu_;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu_, &one);
        ::sched_setaffinity(0, sizeof one, &one);
        busy_.emplace(1);
        ::sched_setaffinity(0, sizeof allowed, &allowed);
    }

    int cpu() const { return cpu_; }

private:
    int cpu_ = 0;
    std::optional<BusyThreads> busy_;
};

// A checker that the machine keeps waiting for a processor is ready to run all the while, though it
// gets a processor seldom and its processor time stands still for a second or more: it is not
// stuck. Its work runs only when its processor is otherwise idle, beside a busy thread of normal
// priority, and spins for a few milliseconds of processor time, about a second by the clock and far
// longer on a busy machine; then the checker refuses the file. The commands that set its processor
// and priority run the work in the checker's own process (taskset and chrt end by starting the next
// program in their place), so the checker waits for nothing else, however long the machine makes
// it wait for a processor before the work begins.
TEST(StarvedChecker, IsNotStoppedForMakingNoProgress)
{
    const BusyProcessor processor;
    const std::string work = "sh -c 'i=0; while [ $i -lt 2000 ]; do i=$((i+1)); done; exit 3'";
    const auto report =
        run_checker_script("exec taskset -c " + std::to_string(processor.cpu()) + " chrt -i 0 " + work,
                           with_no_progress_for(std::chrono::milliseconds(300)));
    EXPECT_EQ(report.verdict, OggCheckVerdict::refused) << said_of(report);
}

// The process that a process descriptor refers to (proc(5): its "Pid:" line).
pid_t process_of(int descriptor)
{
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(descriptor));
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pid:", 0) == 0)
            return static_cast<pid_t>(std::stol(line.substr(4)));
    return -1;
}

// Where the system keeps no tally of the time that threads waited for a processor (no schedstat
// files), a check that takes longer than the limit of no progress, working all the while, passes.
// The test shows the game the checker's process in a folder of its making, the stat and status
// files of the system's, and no more, before the game's first look at it (which this thread makes
// as it waits). So that the folder shows all of its work, the work is the script's own, on its one
// thread, and it ends as a checker that passed the file ends: the program's checker decodes on a
// second thread, which a folder made before that thread starts cannot show.
TEST(CheckerWithoutRunQueueFiles, ThatWorksLongerThanTheLimitOfNoProgressPasses)
{
    TempDir folder, shown;
    OggCheckLimits limits = with_no_progress_for(std::chrono::milliseconds(300));
    limits.proc_root = shown / "proc";
    const auto file = file_holding(drone_like_stream());
    TarnokAudio::OggCheckerProcess checker(checker_script(folder, "i=0; while [ $i -lt 600000 ]; do i=$((i+1)); done\n"
                                                                  "printf 'walked 1 400\\nopened 1 22050 4096\\n' >&3"),
                                           *file, SoundUse::streamed, limits);
    const pid_t checker_pid = process_of(checker.end_descriptor());
    ASSERT_GT(checker_pid, 0);
    const std::string pid = std::to_string(checker_pid);
    const fs::path process = fs::path(limits.proc_root) / pid;
    fs::create_directories(process / "task" / pid);
    for (const std::string& shown_file : {std::string("stat"), std::string("status"), "task/" + pid + "/stat"})
        fs::create_symlink("/proc/" + pid + "/" + shown_file, process / shown_file);
    checker.wait();
    const auto& report = checker.report();
    EXPECT_EQ(report.verdict, OggCheckVerdict::passed) << said_of(report);
    EXPECT_GT(report.peak_memory_bytes, 0u) << "the process was not read where it was shown";
}

struct EndingSignal {
    const char* signal;
    OggCheckVerdict verdict;
    const char* said;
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
    const auto report = run_checker_script(std::string("kill -") + GetParam().signal + " $$");
    EXPECT_EQ(report.verdict, GetParam().verdict);
    const std::string said = GetParam().said;
    EXPECT_EQ(said_of(report).substr(0, said.size()), said);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckersEndedBySignals,
    testing::Values(
        EndingSignal{"KILL", OggCheckVerdict::killed,
                     "The Ogg file checker CHECKER was killed (signal 9, SIGKILL): its check is made again later"},
        EndingSignal{"TERM", OggCheckVerdict::killed,
                     "The Ogg file checker CHECKER was killed (signal 15, SIGTERM): its check is made again later"},
        EndingSignal{"HUP", OggCheckVerdict::killed,
                     "The Ogg file checker CHECKER was killed (signal 1, SIGHUP): its check is made again later"},
        EndingSignal{"SEGV", OggCheckVerdict::failed, "the checker crashed on it (signal 11, SIGSEGV)"},
        EndingSignal{"ABRT", OggCheckVerdict::failed, "the checker crashed on it (signal 6, SIGABRT)"},
        EndingSignal{"XCPU", OggCheckVerdict::out_of_time, "decoding it takes too long (more than "}),
    [](const auto& info) { return std::string(info.param.signal); });

TEST(OggCheckerProgram, ThatCannotStartSaysWhy)
{
    TarnokAudio::use_ogg_checker_program("/nonexistent/tarnok-ogg-check");
    const TarnokAudio::OggCheckReport report =
        TarnokAudio::run_ogg_checker(*file_holding(drone_like_stream()), SoundUse::streamed);
    TarnokAudio::use_ogg_checker_program("");
    EXPECT_EQ(report.verdict, OggCheckVerdict::not_started);
    EXPECT_EQ(report.how_it_ended, "cannot be started");
    EXPECT_EQ(report.what_shows_it, "No such file or directory");
}

}  // namespace
