// Which Ogg files the game decodes: the verdicts are kept, a refused file for the rest of the run
// and a streamed file that passed for as long as it stays the same file; a missing file is tried
// again. A check that runs long leaves the request without a verdict instead of holding it, and a
// refusal says why. A checker that does not work is named once, in a line of its own.
#include "engine/audio/ogg_check/checked_ogg_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/sound_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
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
              "Ogg file check of '" + path + "': refused by the page walk (a setup header that does not decode)\n");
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
              "No Ogg file checker (/nonexistent/tarnok-ogg-check: No such file or directory): Ogg files stay "
              "silent\n"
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
              "Ogg file check of '" + refused + "': refused by the page walk (a setup header that does not decode)\n");
    testing::internal::CaptureStdout();
    EXPECT_NE(create_decoder(passing, SoundUse::streamed, &check_running), nullptr);
    EXPECT_FALSE(check_running);
    EXPECT_EQ(create_decoder(refused, SoundUse::decoded_whole, &check_running), nullptr);
    EXPECT_FALSE(check_running);
    TarnokAudio::report_arrived_ogg_refusals();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A checker that something from outside ends (the system's memory killer, a user) says nothing
// about the file: if it still passes the file known to be good, it checks the file again, and only
// that second verdict is the file's. This one is killed at its first check of the file.
TEST_F(CheckedOggFiles, ACheckEndedFromOutsideIsMadeAgain)
{
    const std::string path = folder / "music.ogg", marker = folder / "killed";
    folder.write("music.ogg", drone_like_stream());
    TarnokAudio::use_ogg_checker_program(checker_script(
        "if [ \"$(stat -L -c %s /proc/self/fd/0)\" = \"" + std::to_string(drone_like_stream().size()) +
        "\" ] && [ ! -e '" + marker + "' ]; then touch '" + marker + "'; kill -KILL $$; fi\nexec '" +
        TarnokAudio::ogg_checker_program() + "' \"$@\""));
    testing::internal::CaptureStdout();
    EXPECT_NE(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the checker was not killed";
}

// Killed at both checks of the file, as the known-good file passes: the second verdict is the
// file's, and the line says what happened.
TEST_F(CheckedOggFiles, ACheckEndedFromOutsideTwiceRefusesTheFileAndSaysHow)
{
    const std::string path = folder / "music.ogg";
    folder.write("music.ogg", drone_like_stream());
    TarnokAudio::use_ogg_checker_program(checker_script(
        "if [ \"$(stat -L -c %s /proc/self/fd/0)\" = \"" + std::to_string(drone_like_stream().size()) +
        "\" ]; then kill -KILL $$; fi\nexec '" + TarnokAudio::ogg_checker_program() + "' \"$@\""));
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load sound '" + path + "'\n"
              "Ogg file check of '" + path + "': the checker was killed (signal 9, SIGKILL)\n");
}

struct BrokenChecker {
    const char* what;
    const char* script;
    const char* how;  // as the line naming it says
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
              "The Ogg file checker " + checker + " fails on a file known to be good (the checker " +
                  GetParam().how + "): Ogg files stay silent\n"
                  "Could not load sound '" + folder / "one.ogg" + "'\n"
                  "Could not load sound '" + folder / "two.ogg" + "'\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCheckers,
    testing::Values(BrokenChecker{"failing", "exit 7", "failed (exit status 7)"},
                    BrokenChecker{"passing every file unread", "exit 0",
                                  "failed (it passed a file it did not say it read)"},
                    BrokenChecker{"saying nonsense", "head -c 1000 /dev/zero >&3",
                                  "failed (it says what no checker says)"}),
    [](const auto& info) { return test_name(info.param.what); });

// A file that a working checker refuses for a crash is the file's fault: the checker passes the
// file known to be good.
TEST_F(CheckedOggFiles, ACrashOnOneFileIsThatFilesOwn)
{
    const std::string crashing = folder / "crashing.ogg";
    folder.write("crashing.ogg", drone_like_stream());
    // A checker that crashes on this file alone and runs the real one on every other.
    TarnokAudio::use_ogg_checker_program(checker_script(
        "if [ \"$(stat -L -c %s /proc/self/fd/0)\" = \"" + std::to_string(drone_like_stream().size()) +
        "\" ]; then kill -SEGV $$; fi\nexec '" + TarnokAudio::ogg_checker_program() + "' \"$@\""));
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_decoder(crashing), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not load sound '" + crashing + "'\n"
              "Ogg file check of '" + crashing + "': the checker crashed (signal 11, SIGSEGV)\n");
}

}  // namespace
