// The game on copies of the demo world while the Ogg file checks answer late, or their checker is
// in trouble. A sound whose verdict has not come counts as playing and starts at its verdict; a
// refusal is named when it comes; the checker's own trouble never counts against a file, which is
// checked again as the game asks for it, and the trouble is named once. The checks start as the
// game asks for them.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/media.h"
#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/data/python_bridge.h"
#include "game/events/event_list/event_objects.h"
#include "tests/engine/audio/ogg_check/checker_troubles.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/game/play/tick_figures.h"
#include "tests/game/play/play_session.h"
#include "tests/support/busy_threads.h"
#include "tests/support/occurrences.h"
#include "tests/support/own_threads.h"
#include "tests/support/test_name.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* music_file = "World/Music/Hollow Theme.ogg";
constexpr int music_channel = 9;  // the first music channel, counted from 1
constexpr int song_channel = 17;  // the one-shot songs' channel

// A checker program of the test's own, a shell script with that body, run in place of the game's
// for as long as the fixture lives.
class OwnChecker : public testing::Test {
protected:
    void use_checker(const std::string& body)
    {
        world_.write("checker", "#!/bin/sh\n" + body + "\n");
        const std::string path = (world_.root() / "checker").string();
        ::chmod(path.c_str(), 0755);
        real_checker_ = TarnokAudio::ogg_checker_program();
        TarnokAudio::use_ogg_checker_program(path);
    }
    // The game's own checker, run from the script on the file it was given.
    std::string run_the_real_checker() const { return "exec '" + TarnokAudio::ogg_checker_program() + "' \"$@\""; }

    void TearDown() override
    {
        if (play_)
            report_trace(play_->trace());
        play_.reset();
        TarnokAudio::use_ogg_checker_program("");
    }

    WorldFolder world_;
    std::string real_checker_;
    std::unique_ptr<PlaySession> play_;
};

using LateVerdicts = OwnChecker;

// The channel plays its sound: busy, and moving on from the start.
bool channel_plays(PlaySession& play, int number)
{
    SoundChannel* channel = play.run().manager().media->channel(number - 1);
    return !channel->is_free() && channel->position_ms() > 0;
}

// A one-shot song started by a script while every check answers 1.6 seconds late: the song waits for
// its verdict as playing, its emitter lives on every tick, and it plays once the file passes.
TEST_F(LateVerdicts, AOneShotSongWhoseCheckAnswersLatePlaysOnceItPasses)
{
    world_.write("World/Music/Song.ogg", world_.read(music_file));
    world_.write("World/Music/Music.ini", world_.read("World/Music/Music.ini") + "\n[Song]\nFile=Song\nFull Volume=100\n");
    use_checker("sleep 1.6\n" + run_the_real_checker());
    play_ = std::make_unique<PlaySession>(world_.root(), shared_test_window(), OggVerdicts::as_they_come);
    ASSERT_TRUE(play_->tick_until([&] { return play_->playing(); }, 300));
    TarnokAudio::wait_for_ogg_checks();

    ASSERT_TRUE(exec_python("import interface.functions as f\nf.music_playoneshot('Song')\n"));
    int ticks_with_the_song = 0;
    auto tick = [&] {
        play_->tick();
        ticks_with_the_song += !type_instances<OneshotSongEmitter_158>(play_->game_frame()).empty();
    };
    // A second of play while its check runs, or after it has answered, however busy the machine.
    for (int i = 0; i < 60; ++i)
        tick();
    TarnokAudio::wait_for_ogg_checks();
    for (int i = 0; i < 60; ++i)
        tick();
    EXPECT_EQ(ticks_with_the_song, 120) << "the song's emitter went";
    EXPECT_TRUE(channel_plays(*play_, song_channel));
    EXPECT_EQ(occurrences(play_->run().output(), "Could not load sound"), 0) << play_->run().output();
}

// An ambiance file that no room of the demo plays, refused by its check after its registration
// stopped waiting: it is named within a tick of its verdict, though nothing asks for it again.
TEST_F(LateVerdicts, ASoundRefusedLateAndNeverPlayedIsNamedWithinATickOfItsVerdict)
{
    const std::string definitions = world_.read("World/Ambiance/Ambiance.ini");
    world_.write("World/Ambiance/Ambiance.ini", definitions.substr(0, definitions.find("Ambiance 7=")) +
                                                    "Ambiance 7=Broken" + definitions.substr(definitions.find('\n', definitions.find("Ambiance 7="))));
    world_.write("World/Ambiance/Broken.ogg", damaged_stream(1));
    use_checker("sleep 1.6\n" + run_the_real_checker());
    play_ = std::make_unique<PlaySession>(world_.root(), shared_test_window(), OggVerdicts::as_they_come);
    ASSERT_TRUE(play_->tick_until([&] { return play_->playing(); }, 300));

    TarnokAudio::wait_for_ogg_checks();
    play_->tick();
    const std::string& output = play_->run().output();
    EXPECT_EQ(occurrences(output, "Could not load sound"), 1) << output;
    EXPECT_EQ(occurrences(output, "Could not load sound './World/Ambiance/Broken.ogg'\n"
                                  "Ogg file check of './World/Ambiance/Broken.ogg': the file is damaged: its "
                                  "Vorbis setup cannot be read\n"),
              1)
        << output;
    play_->ticks(60);
    EXPECT_EQ(occurrences(play_->run().output(), "Could not load sound"), 1);
}

using CheckerTrouble = OwnChecker;

int lines_in(const fs::path& file)
{
    std::ifstream in(file);
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// A checker that waits on nothing, at every file: the first checks of the world's files are stopped
// for making no progress, and the tick after they ended names the checker once, for what it does.
// No file is blamed: each is checked again as the game asks for it, and the game plays on.
TEST_F(CheckerTrouble, AHangingCheckerIsNamedOnceWhenItsFirstChecksEndAndNoFileIsBlamed)
{
    const fs::path starts = world_.root() / "checks-started";
    use_checker("echo >> '" + starts.string() + "'\nexec sleep 1000");
    play_ = std::make_unique<PlaySession>(world_.root(), shared_test_window(), OggVerdicts::as_they_come);
    const std::string named = "The Ogg file checker " + (world_.root() / "checker").string() +
                              " does not answer (it made no progress for 5 s): its check is made again later\n";
    ASSERT_TRUE(play_->tick_until([&] { return play_->playing(); }, 300));
    TarnokAudio::wait_for_ogg_checks();
    const int first_checks = lines_in(starts);
    play_->tick();
    EXPECT_EQ(occurrences(play_->run().output(), named), 1) << play_->run().output();
    play_->ticks(60);
    TarnokAudio::wait_for_ogg_checks();
    play_->ticks(60);
    EXPECT_GT(lines_in(starts), first_checks) << "no file was checked again";
    EXPECT_TRUE(play_->playing());
    const std::string& output = play_->run().output();
    EXPECT_EQ(occurrences(output, named), 1) << output;
    EXPECT_EQ(occurrences(output, "Could not load sound"), 0) << output;
    EXPECT_EQ(occurrences(output, "Ogg file check of"), 0) << output;
}

class CheckersTroubleInPlay : public OwnChecker, public testing::WithParamInterface<CheckerTroubleCase> {};

// The checker is killed from outside (as the system's memory killer kills) or stopped, at its first
// checks of the music (the file) or of the file known to be good. That says nothing of the music: it waits as
// playing, is checked again as the game asks for it next, and plays once a working checker passed
// it. The trouble is named once, and no file is blamed.
TEST_P(CheckersTroubleInPlay, LeavesTheValidMusicPlayingAtALaterRequest)
{
    const CheckerTroubleCase& c = GetParam();
    const fs::path marker = world_.root() / "troubles";
    use_checker(troubled_checker(c, (world_.root() / music_file).string(), marker));
    play_ = std::make_unique<PlaySession>(world_.root(), shared_test_window(), OggVerdicts::as_they_come);
    ASSERT_TRUE(play_->tick_until([&] { return play_->playing(); }, 300));
    // Each round: every check under way or due ends, and a tick asks for the music again. However
    // many of the rounds came by in the ticks before (a second apart at the least), after these the
    // music has passed a working checker.
    for (int round = 0; round <= c.times; ++round) {
        TarnokAudio::wait_for_ogg_checks();
        play_->tick();
    }
    EXPECT_TRUE(play_->tick_until([&] { return channel_plays(*play_, music_channel); }, 120));
    EXPECT_EQ(lines_in(marker), c.times);
    const std::string& output = play_->run().output();
    EXPECT_EQ(occurrences(output, "The Ogg file checker " + (world_.root() / "checker").string() + " " + c.named +
                                      ": its check is made again later\n"),
              1)
        << output;
    EXPECT_EQ(occurrences(output, "Could not load sound"), 0) << output;
    EXPECT_EQ(occurrences(output, "Ogg file check of"), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckersTroubleInPlay, testing::ValuesIn(checker_trouble_cases),
                         [](const auto& info) { return test_name(info.param.what); });

// The music at the setup check's bounds: 65 links, each with some 250,000 codebook entries. Opening
// it is the work of most of a second, more than a tick may take: it is opened on a thread of its
// own, off the tick, no tick waits for it (not for the opening, nor for the checks' lock while the
// file opens), and no tick of play takes two seconds of the main thread's processor time, though
// forty threads keep the processor busy.
TEST(OpeningOffTheTick, AFileAtTheSetupBoundsIsOpenedOffTheTickAndStopsNoTickWithFortyBusyThreads)
{
    WorldFolder world;
    world.write(music_file, ogg_at_the_setup_bounds());
    const TarnokAudio::OggCheckWaits waits_before = TarnokAudio::ogg_check_waits();
    PlaySession play(world.root());
    // Read after each tick, as part of it: the reading reaches the music's stream, and so asks for
    // its verdict, as the tick does.
    bool music_plays = false;
    play.after_each_tick([&] { music_plays = channel_plays(play, music_channel); });
    double longest = 0;
    {
        BusyThreads busy(40);
        // Every tick after which the game plays is timed: the first asks for the music.
        auto timed_tick = [&] {
            const double start = thread_cpu_seconds();
            play.tick();
            if (play.playing())
                longest = std::max(longest, thread_cpu_seconds() - start);
        };
        for (int tick = 0; tick < 300 && !play.playing(); ++tick)
            timed_tick();
        ASSERT_TRUE(play.playing());
        // Ticks while the music is opened, and after, once the opening has ended however busy the
        // machine.
        for (int tick = 0; tick < 600 && !music_plays; ++tick)
            timed_tick();
        TarnokAudio::wait_for_ogg_checks();
        for (int tick = 0; tick < 60 && !music_plays; ++tick)
            timed_tick();
        ASSERT_TRUE(music_plays) << play.run().output();
        EXPECT_TRUE(own_thread_named("ogg opener")) << "the music was opened on the tick";
        for (int tick = 0; tick < 120; ++tick)
            timed_tick();
    }
    EXPECT_LT(longest, 2.0);
    EXPECT_EQ(TarnokAudio::ogg_check_waits(), waits_before);
    const testing::AssertionResult waited = ticks_waited_within_bounds(play.blocked());
    std::printf("The ticks of play: %s\n", waited.message());
    EXPECT_TRUE(waited);
    EXPECT_EQ(occurrences(play.run().output(), "Could not load sound"), 0) << play.run().output();
}

}  // namespace
