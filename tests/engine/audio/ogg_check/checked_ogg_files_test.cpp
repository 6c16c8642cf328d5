// Which Ogg files the game decodes: the verdicts are kept, a refused file for the rest of the run
// and bytes that passed for as long as they stay the same; a missing file is tried again.
#include "engine/audio/ogg_check/checked_ogg_files.h"

#include <gtest/gtest.h>

#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/sound_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using TarnokAudio::create_decoder;

class CheckedOggFiles : public testing::Test {
protected:
    void TearDown() override { TarnokAudio::use_ogg_checker_program(""); }

    TempDir folder;
};

TEST_F(CheckedOggFiles, ARefusedFileIsNotReadAgain)
{
    const std::string path = folder / "music.ogg";
    folder.write("music.ogg", damaged_stream(1));
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_decoder(path), nullptr);
    folder.write("music.ogg", drone_like_stream());
    EXPECT_EQ(create_decoder(path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load sound '" + path + "'\n");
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

// Without a checker, bytes that passed before still open, wherever they lie; no other Ogg file
// does, and one line says why for the run.
TEST_F(CheckedOggFiles, BytesThatPassedAreNotCheckedAgain)
{
    const std::string drone = drone_like_stream();
    folder.write("drone.ogg", drone);
    ASSERT_NE(create_decoder(folder / "drone.ogg"), nullptr);

    TarnokAudio::use_ogg_checker_program("/nonexistent/tarnok-ogg-check");
    folder.write("copy.ogg", drone);
    folder.write("tone.ogg", ogg_bytes(tone(44100, 1, 1.0, 440), 1, 44100));
    folder.write("other.ogg", ogg_bytes(tone(44100, 1, 1.0, 660), 1, 44100));
    testing::internal::CaptureStdout();
    EXPECT_NE(create_decoder(folder / "copy.ogg"), nullptr);
    EXPECT_EQ(create_decoder(folder / "tone.ogg"), nullptr);
    EXPECT_EQ(create_decoder(folder / "other.ogg"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No Ogg file checker (/nonexistent/tarnok-ogg-check: No such file or directory): Ogg files stay "
              "silent\n"
              "Could not load sound '" + folder / "tone.ogg" + "'\n"
              "Could not load sound '" + folder / "other.ogg" + "'\n");
}

}  // namespace
