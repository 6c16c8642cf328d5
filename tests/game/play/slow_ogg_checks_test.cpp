// The game on copies of the demo world whose Ogg files keep their check busy, are large, or are
// long: the checks run off the tick, so the game starts and plays on as with sound files, and
// plays each file once its check passes. Also the game's own program ended while a check runs:
// the checker ends with it, whatever ended the game. And a checker that does not work: it is
// named once, and the game plays on in silence.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/media.h"
#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/game_process.h"
#include "tests/support/occurrences.h"
#include "tests/support/resident_memory.h"
#include "tests/support/test_name.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* music_file = "World/Music/Hollow Theme.ogg";
constexpr const char* ambiance_definitions = "World/Ambiance/Ambiance.ini";
constexpr int music_channel = 9;  // the first music channel, counted from 1
// The bounds that the game keeps whatever its Ogg files, in processor time of its main thread: no
// tick takes longer, and its start, to the first playable tick, takes no more than this beyond an
// undamaged world's.
constexpr double longest_tick_seconds = 2.0;
constexpr double start_delay_seconds = 2.0;
// What the game's program prints at its first playable tick (the music events' first run), and
// when an Ogg file is refused.
constexpr const char* first_playable_line = "New Music Group: ";
constexpr const char* refusal_line = "Could not load sound";

// White noise, as dense as sound gets for an encoder.
Samples noise(int sample_rate, int channels, double seconds)
{
    Samples samples(static_cast<std::size_t>(sample_rate * seconds) * channels);
    std::uint32_t state = 12345;
    for (auto& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<std::int16_t>(state >> 16);
    }
    return samples;
}

// Ticks until the first room plays, timing each tick from the one that first asks for its music
// on; the longest of those.
double longest_tick_until_playing(PlaySession& play)
{
    double longest = 0;
    for (int tick = 0; tick < 300 && !play.playing(); ++tick) {
        const double start = thread_cpu_seconds();
        play.tick();
        if (play.playing())
            longest = std::max(longest, thread_cpu_seconds() - start);
    }
    return longest;
}

bool the_music_plays(PlaySession& play)
{
    SoundChannel* channel = play.game_frame().media->channel(music_channel - 1);
    return !channel->is_free() && channel->position_ms() > 0;
}

// Ticks until the music plays on its first channel, once its check has ended however long it took;
// true when it played.
bool tick_until_the_music_plays(PlaySession& play)
{
    TarnokAudio::wait_for_ogg_checks();
    return play.tick_until([&] { return the_music_plays(play); }, 120);
}

std::string ambiance_with_files(const WorldFolder& world, const std::string& files)
{
    const std::string definitions = world.read(ambiance_definitions);
    return "[Files]\n" + files + definitions.substr(definitions.find("\n\n"));
}

// Eight ambiance slots, each its own file on which vorbisfile's open never returns.
void stall_the_ambiance(const WorldFolder& world)
{
    std::string files;
    for (int slot = 0; slot < 8; ++slot) {
        const std::string name = "Stalled " + std::to_string(slot);
        world.write("World/Ambiance/" + name + ".ogg", ogg_whose_open_never_returns());
        files += "Ambiance " + std::to_string(slot) + "=" + name + "\n";
    }
    world.write(ambiance_definitions, ambiance_with_files(world, files));
}

// The processor time of the program's main thread until its first playable tick; nothing when it
// ended before.
std::optional<double> start_processor_seconds(GameProcess& game)
{
    if (!game.wait_for_output(first_playable_line))
        return std::nullopt;
    return game.main_thread_processor_seconds();
}

// The game's program on the stalled world and on the undamaged one, run side by side: the stalled
// one plays before any of its checks has answered (its start does not wait for them), and its start
// takes its main thread no more than two seconds beyond the undamaged one's.
TEST(SlowOggChecks, EightAmbianceFilesThatNeverOpenKeepTheStartAsItWas)
{
    WorldFolder undamaged;
    GameProcess undamaged_game(undamaged.root());
    WorldFolder world;
    stall_the_ambiance(world);
    GameProcess stalled_game(world.root());
    ASSERT_TRUE(undamaged_game.started() && stalled_game.started());
    auto undamaged_start = std::async(std::launch::async, [&] { return start_processor_seconds(undamaged_game); });
    auto stalled_start = std::async(std::launch::async, [&] { return start_processor_seconds(stalled_game); });
    const std::optional<double> undamaged_seconds = undamaged_start.get();
    const std::optional<double> stalled_seconds = stalled_start.get();
    ASSERT_TRUE(undamaged_seconds) << undamaged_game.output();
    ASSERT_TRUE(stalled_seconds) << stalled_game.output();
    std::printf("The start took the main thread %.2f s of processor time, %.2f s in the undamaged world\n",
                *stalled_seconds, *undamaged_seconds);
    const std::string& output = stalled_game.output();
    EXPECT_LT(output.find(first_playable_line), output.find(refusal_line)) << output;
    EXPECT_LT(*stalled_seconds, *undamaged_seconds + start_delay_seconds) << *undamaged_seconds << " s undamaged";
}

// Every stalled file is refused in its time, named once with the reason, and the game plays on.
TEST(SlowOggChecks, EightAmbianceFilesThatNeverOpenAreEachNamedOnce)
{
    WorldFolder world;
    stall_the_ambiance(world);
    PlaySession play(world.root(), shared_test_window(), OggVerdicts::as_they_come);
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300));
    TarnokAudio::wait_for_ogg_checks();
    play.ticks(60);
    EXPECT_TRUE(play.playing());
    const std::string& output = play.run().output();
    EXPECT_EQ(occurrences(output, "Could not load sound"), 8) << output;
    for (int slot = 0; slot < 8; ++slot) {
        const std::string file = "./World/Ambiance/Stalled " + std::to_string(slot) + ".ogg";
        EXPECT_EQ(occurrences(output, "Could not load sound '" + file + "'\nOgg file check of '" + file +
                                          "': decoding it takes too long (more than "),
                  1)
            << file;
    }
}

// A valid file's first pages, then a gigabyte of nothing (a sparse file: a moment to write). Its
// check takes the checker some twenty seconds of processor time: no tick waits for it beyond the
// first request's allowance, by the game's count or by the main thread's blocked time, and none
// takes two seconds of the main thread's processor time.
TEST(SlowOggChecks, AGigabyteMusicFileStopsNoTick)
{
    WorldFolder world;
    fs::resize_file(world.root() / music_file, std::uintmax_t(1) << 30);
    const TarnokAudio::OggCheckWaits waits_before = TarnokAudio::ogg_check_waits();
    PlaySession play(world.root(), shared_test_window(), OggVerdicts::as_they_come);
    double longest = longest_tick_until_playing(play);
    ASSERT_TRUE(play.playing());
    for (int tick = 0; tick < 600; ++tick) {
        const double start = thread_cpu_seconds();
        play.tick();
        longest = std::max(longest, thread_cpu_seconds() - start);
    }
    std::printf("The longest tick took %.3f s of processor time\n", longest);
    EXPECT_FALSE(checkers_of(::getpid(), fs::canonical(world.root() / music_file)).empty())
        << "the music's check ended within 600 ticks: a tick waited for it";
    EXPECT_LT(longest, longest_tick_seconds);
    EXPECT_EQ(TarnokAudio::ogg_check_waits(), waits_before);
    const testing::AssertionResult waited = ticks_waited_within_bounds(play.blocked());
    std::printf("The ticks of play: %s\n", waited.message());
    EXPECT_TRUE(waited);
    EXPECT_TRUE(play.playing());
    EXPECT_EQ(play.room(), "0,0");
}

// How much the game's own memory grows from the tick before its first room asks for the music to
// 300 ticks after the music plays; nothing when the music did not play.
std::optional<long long> memory_growth_while_the_music_plays(const WorldFolder& world)
{
    PlaySession play(world.root());
    long long before_the_music = own_resident_bytes();
    const bool started = play.tick_until(
        [&] {
            if (!play.playing())
                before_the_music = own_resident_bytes();
            return play.playing();
        },
        300);
    if (!started || !tick_until_the_music_plays(play))
        return std::nullopt;
    play.ticks(300);
    EXPECT_FALSE(play.game_frame().media->channel(music_channel - 1)->is_free());
    EXPECT_EQ(occurrences(play.run().output(), "Could not load sound"), 0) << play.run().output();
    return own_resident_bytes() - before_the_music;
}

// Music of over 130 MB, as a long track at the highest quality comes: it plays, read as it plays.
TEST(SlowOggChecks, AMusicFileOver130MegabytesPlaysWithoutBeingHeldInMemory)
{
    // A game of the undamaged world first: what a process's first game keeps for good (a
    // sanitizer's store of freed memory among it) is not counted against the large file.
    WorldFolder undamaged;
    const auto undamaged_growth = memory_growth_while_the_music_plays(undamaged);
    ASSERT_TRUE(undamaged_growth) << "the demo's music did not play";

    constexpr std::size_t file_bytes = std::size_t(131) << 20;
    WorldFolder world;
    {
        const std::string clip = ogg_bytes(noise(44100, 2, 4.0), 2, 44100, 1, "", 1.0f);
        const std::string music = ogg_repeated(clip, 1.1 * 4.0 * static_cast<double>(file_bytes) / clip.size());
        ASSERT_GT(music.size(), file_bytes);
        world.write(music_file, music);
    }
    const auto growth = memory_growth_while_the_music_plays(world);
    ASSERT_TRUE(growth) << "the large music did not play";
    EXPECT_LT(*growth, 64LL << 20) << "with the demo's music: " << *undamaged_growth;
}

// Six and a half minutes of a stereo tone at the lowest quality, in a file small enough to be kept
// in memory were it a sound of the bank: a long track is never refused for its length.
TEST(SlowOggChecks, ALongToneInASmallFilePlaysAsTheMusic)
{
    WorldFolder world;
    const std::string tone_file = long_tone_in_a_small_file();
    ASSERT_LE(static_cast<long long>(tone_file.size()), TarnokAudio::in_memory_sound_limit);
    world.write(music_file, tone_file);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300));
    EXPECT_TRUE(tick_until_the_music_plays(play)) << tone_file.size() << " bytes";
    EXPECT_EQ(occurrences(play.run().output(), "Could not load sound"), 0) << play.run().output();
}

// A checker that fails on every file, a file known to be good among them.
TEST(SlowOggChecks, ABrokenCheckerIsNamedOnceAndTheGamePlaysInSilence)
{
    WorldFolder world;
    const std::string checker = (world.root() / "broken-checker").string();
    world.write("broken-checker", "#!/bin/sh\nexit 7\n");
    ::chmod(checker.c_str(), 0755);
    TarnokAudio::use_ogg_checker_program(checker);
    {
        PlaySession play(world.root());
        EXPECT_TRUE(play.tick_until([&] { return play.playing(); }, 300));
        play.ticks(120);
        EXPECT_TRUE(play.playing());
        const std::string& output = play.run().output();
        EXPECT_EQ(occurrences(output, "The Ogg file checker " + checker + " failed on a file known to be good"), 1)
            << output;
        for (const char* file : {"./World/Ambiance/Wind.ogg", "./World/Ambiance/Drone.ogg", "./World/Music/Hollow Theme.ogg"})
            EXPECT_EQ(occurrences(output, "Could not load sound '" + std::string(file) + "'"), 1) << file;
        EXPECT_EQ(occurrences(output, "Ogg file check of"), 0) << output;
    }
    TarnokAudio::use_ogg_checker_program("");
}

class GameEndedDuringACheck : public testing::TestWithParam<int> {};

// The game's program plays a world whose music keeps its checker busy for seconds, and is ended by
// the signal while the checker runs. The test adopts the checker as the game ends: the checker ends
// with the game, unless it had ended before and the game reaped it.
TEST_P(GameEndedDuringACheck, LeavesNoCheckerRunning)
{
    const AdoptingOrphans adopting;
    WorldFolder world;
    fs::resize_file(world.root() / music_file, std::uintmax_t(1) << 30);
    GameProcess game(world.root());
    ASSERT_TRUE(game.started());
    const std::vector<pid_t> checkers = game.wait_for_checkers(1, fs::canonical(world.root() / music_file));
    game.signal(GetParam());
    game.wait_until_ended();
    ASSERT_FALSE(checkers.empty()) << "the game ran no checker";
    for (pid_t checker : checkers) {
        if (const std::optional<int> status = reaped_status(checker)) {
            EXPECT_TRUE(ended_with_its_game(*status))
                << "checker " << checker << " ended with status " << *status;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, GameEndedDuringACheck, testing::Values(SIGKILL, SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return test_name(strsignal(info.param)); });

}  // namespace

