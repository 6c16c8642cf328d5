// Which Ogg files the game decodes: the verdicts are kept, a refused file for the rest of the run
// and a streamed file that passed for as long as it stays the same file; a missing file is tried
// again. A check that runs long leaves the request without a verdict instead of holding it, and a
// refusal says why. Only a working checker gives a verdict: the checker's own trouble leaves the
// file to be checked again, and a checker that does not work is named once, in a line of its own.
#include "engine/audio/ogg_check/checked_ogg_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/audio/ogg_check/shown_process.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/sound_decoder.h"
#include "tests/engine/audio/ogg_check/checker_troubles.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/own_threads.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_name.h"

namespace {

using TarnokAudio::create_decoder;
using TarnokAudio::SoundUse;

class CheckedOggFiles : public testing::Test {
protected:
    void TearDown() override { TarnokAudio::use_ogg_checker_program(""); }

    // A checker program that is a shell script with that body.
    std::string checker_script(const std::string& body)
    {
        folder.write("checker", "#!/bin/sh\n" + body + "\n");
        const std::string path = folder / "checker";
        ::chmod(path.c_str(), 0755);
        return path;
    }

    TempDir folder;
};

TEST_F(CheckedOggFiles, ARefusedFileSaysWhyAndIsNotReadAgain)
{
    const std::string path = folder / "music.ogg";
    folder.write("music.ogg", damaged_stream(1));
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_decoder(path), nullptr);
    folder.write("music.ogg", drone_like_stream());
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load sound '" + path + "'\n"
              "Ogg file check of '" + path + "': the file is damaged: its Vorbis setup cannot be read\n");
}

TEST_F(CheckedOggFiles, AMissingFileIsTriedAgain)
{
    const std::string path = folder / "music.ogg";
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_decoder(path), nullptr);
    folder.write("music.ogg", drone_like_stream());
    EXPECT_NE(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sound '" + path + "'\n");
}

// Without a checker, a streamed file that passed before still opens while it is the same file; the
// same path written anew does not, nor does any other Ogg file, and one line says why for the run.
TEST_F(CheckedOggFiles, AStreamedFileThatPassedIsNotCheckedAgainWhileItStaysTheSame)
{
    const std::string drone = folder / "drone.ogg";
    folder.write("drone.ogg", drone_like_stream());
    ASSERT_NE(create_decoder(drone), nullptr);

    TarnokAudio::use_ogg_checker_program("/nonexistent/tarnok-ogg-check");
    folder.write("tone.ogg", ogg_bytes(tone(44100, 1, 1.0, 440), 1, 44100));
    testing::internal::CaptureStdout();
    EXPECT_NE(create_decoder(drone), nullptr);
    EXPECT_EQ(create_decoder(folder / "tone.ogg"), nullptr);
    folder.write("drone.ogg", drone_like_stream(2));
    EXPECT_EQ(create_decoder(drone), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The Ogg file checker /nonexistent/tarnok-ogg-check cannot be started (No such file or directory): "
              "Ogg files stay silent\n"
              "Could not load sound '" + folder / "tone.ogg" + "'\n"
              "Could not load sound '" + drone + "'\n");
}

// The first request waits a little; a check that outlasts it leaves the request without a verdict,
// and nothing is written until the verdict has come. A refusal that comes then is named as it
// comes, though nothing asks for the file again. This checker takes two seconds to start.
TEST_F(CheckedOggFiles, ACheckThatRunsLongGivesItsVerdictLater)
{
    TarnokAudio::use_ogg_checker_program(
        checker_script("sleep 2\nexec '" + TarnokAudio::ogg_checker_program() + "' \"$@\""));
    const std::string passing = folder / "passing.ogg", refused = folder / "refused.ogg";
    folder.write("passing.ogg", drone_like_stream());
    folder.write("refused.ogg", damaged_stream(1));
    testing::internal::CaptureStdout();
    bool check_running = false;
    EXPECT_EQ(create_decoder(passing, SoundUse::streamed, &check_running), nullptr);
    EXPECT_TRUE(check_running);
    EXPECT_EQ(create_decoder(refused, SoundUse::decoded_whole, &check_running), nullptr);
    EXPECT_TRUE(check_running);
    EXPECT_EQ(create_decoder(passing, SoundUse::streamed, &check_running), nullptr);
    EXPECT_TRUE(check_running);
    TarnokAudio::report_arrived_ogg_refusals();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    TarnokAudio::wait_for_ogg_checks();
    testing::internal::CaptureStdout();
    TarnokAudio::report_arrived_ogg_refusals();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load sound '" + refused + "'\n"
              "Ogg file check of '" + refused + "': the file is damaged: its Vorbis setup cannot be read\n");
    testing::internal::CaptureStdout();
    EXPECT_NE(create_decoder(passing, SoundUse::streamed, &check_running), nullptr);
    EXPECT_FALSE(check_running);
    EXPECT_EQ(create_decoder(refused, SoundUse::decoded_whole, &check_running), nullptr);
    EXPECT_FALSE(check_running);
    TarnokAudio::report_arrived_ogg_refusals();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

class CheckersTroubles : public CheckedOggFiles, public testing::WithParamInterface<CheckerTroubleCase> {};

// A checker that something from outside ends or stops (the system's memory killer, a user), on the
// file or on the file known to be good, says nothing about the file: the file is checked again,
// however often that happens, and only a working checker's verdict counts. Each trouble is named
// once, in a line about the checker.
TEST_P(CheckersTroubles, LeaveTheFileToBeCheckedAgainAndItPasses)
{
    const CheckerTroubleCase& c = GetParam();
    const std::string path = folder / "music.ogg", marker = folder / "troubles";
    folder.write("music.ogg", drone_like_stream());
    const std::string checker = checker_script(troubled_checker(c, path, marker));
    TarnokAudio::use_ogg_checker_program(checker);
    testing::internal::CaptureStdout();
    EXPECT_NE(create_decoder(path), nullptr);
    TarnokAudio::report_arrived_ogg_refusals();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The Ogg file checker " + checker + " " + c.named + ": its check is made again later\n");
    EXPECT_EQ(folder.read("troubles"), std::string(static_cast<std::size_t>(c.times), '\n'));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckersTroubles, testing::ValuesIn(checker_trouble_cases),
                         [](const auto& info) { return test_name(info.param.what); });

struct BrokenChecker {
    const char* what;
    const char* script;
    const char* named;  // what the line naming it says it does
};

void PrintTo(const BrokenChecker& c, std::ostream* out)
{
    *out << c.what;
}

class BrokenCheckers : public CheckedOggFiles, public testing::WithParamInterface<BrokenChecker> {};

// A checker that fails on every file: tried on a file known to be good, it fails there too, and
// is named once; every Ogg file is refused, without a reason of its own.
TEST_P(BrokenCheckers, AreNamedOnceAndEveryOggFileStaysSilent)
{
    const std::string checker = checker_script(GetParam().script);
    TarnokAudio::use_ogg_checker_program(checker);
    folder.write("one.ogg", drone_like_stream(1));
    folder.write("two.ogg", drone_like_stream(2));
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_decoder(folder / "one.ogg"), nullptr);
    EXPECT_EQ(create_decoder(folder / "two.ogg", SoundUse::decoded_whole), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The Ogg file checker " + checker + " " + GetParam().named + ": Ogg files stay silent\n"
                  "Could not load sound '" + folder / "one.ogg" + "'\n"
                  "Could not load sound '" + folder / "two.ogg" + "'\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCheckers,
    testing::Values(BrokenChecker{"failing", "exit 7", "failed on a file known to be good (exit status 7)"},
                    BrokenChecker{"crashing", "kill -SEGV $$", "crashed on a file known to be good (signal 11, SIGSEGV)"},
                    BrokenChecker{"passing every file unread", "exit 0",
                                  "failed on a file known to be good (it passed a file it did not say it read)"},
                    BrokenChecker{"saying nonsense", "printf '%01000d' 0 >&3",
                                  "failed on a file known to be good (it says what no checker says)"},
                    BrokenChecker{"refusing every file", "exit 3",
                                  "refuses a file known to be good (the file is damaged: its sound cannot be decoded)"}),
    [](const auto& info) { return test_name(info.param.what); });

// A file that a working checker refuses for a crash is the file's fault: the checker passes the
// file known to be good.
TEST_F(CheckedOggFiles, ACrashOnOneFileIsThatFilesOwn)
{
    const std::string crashing = folder / "crashing.ogg";
    folder.write("crashing.ogg", drone_like_stream());
    // A checker that crashes on this file alone and runs the real one on every other.
    TarnokAudio::use_ogg_checker_program(checker_script("if [ /proc/self/fd/0 -ef '" + crashing +
                                                        "' ]; then kill -SEGV $$; fi\nexec '" +
                                                        TarnokAudio::ogg_checker_program() + "' \"$@\""));
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_decoder(crashing), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load sound '" + crashing + "'\n"
              "Ogg file check of '" + crashing + "': the checker crashed on it (signal 11, SIGSEGV)\n");
}

char thread_state(pid_t thread)
{
    const auto stat = TarnokAudio::shown_stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    return stat ? stat->state : 0;
}

std::atomic<bool> parked{false};
int never_written = -1;

// Keeps the thread that it interrupts for the rest of the program.
void park(int)
{
    parked = true;
    char never;
    while (::read(never_written, &never, 1) != 0) {
    }
}

// A program that ends while the thread that opens files off the tick cannot go on: the opening of
// a file at the setup bounds is queued for it, and the program ends at once. 0 once it has ended.
int end_while_the_opener_cannot_go_on()
{
    TempDir folder;
    folder.write("music.ogg", ogg_at_the_setup_bounds(5));
    const std::string path = folder / "music.ogg";
    // Opened once, whole: the opening thread now waits for more.
    if (TarnokAudio::checked_ogg_file_awaited(path, SoundUse::streamed).state != TarnokAudio::CheckedOgg::State::passed)
        return 2;
    const std::optional<pid_t> opener = own_thread_named("ogg opener");
    if (!opener)
        return 3;
    while (thread_state(*opener) != 'S')
        std::this_thread::yield();
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return 4;
    never_written = pipe_ends[0];
    ::signal(SIGUSR1, park);
    ::syscall(SYS_tgkill, ::getpid(), *opener, SIGUSR1);
    while (!parked)
        std::this_thread::yield();
    if (TarnokAudio::checked_ogg_file(path, SoundUse::streamed).state != TarnokAudio::CheckedOgg::State::checking)
        return 5;
    std::exit(0);
}

// The game's end waits for no file being opened off the tick (that may take most of a second): a
// program ends while its opening thread cannot go on.
TEST(OggOpeningAtTheGamesEnd, IsNotWaitedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(end_while_the_opener_cannot_go_on()), testing::ExitedWithCode(0), "");
}

}  // namespace
