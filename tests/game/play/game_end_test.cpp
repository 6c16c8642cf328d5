// The game's own program ended while eight hostile Ogg checks run: by its window's close button, or
// by SIGTERM. Its end does not wait for the checkers, and each has been sent its kill, whether or
// not the system has run it since: the test adopts them as the game ends, and reaps each itself
// (the game did not wait for it), ended with the game (not by its own limit of processor time). The
// same end in a process of the test's own, where the game's count of what it waited for is read as
// the process ends: it rises the moment the end waits for a checker, however busy the machine; and
// neither a tick nor the end is blocked past a tick's bounds, whatever held it.
// And no thread of the game runs below the game's priority: the process ends when its last thread
// does, which on a busy machine a thread of the least priority holds back by seconds.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/game_process.h"
#include "tests/support/game_run.h"
#include "tests/support/run_queue_time.h"
#include "tests/support/test_name.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* ambiance_definitions = "World/Ambiance/Ambiance.ini";
constexpr const char* first_playable_line = "New Music Group: ";

// Eight ambiance slots, each a file on which vorbisfile's open never returns, with a quarter of a
// gibibyte of nothing behind it (a sparse file): a checker walks it, then spins in the open for as
// long as the file's size lets it, several seconds of processor time. The files, as the checkers
// read them.
std::vector<fs::path> give_the_ambiance_hostile_files(const WorldFolder& world)
{
    const std::string definitions = world.read(ambiance_definitions);
    std::string files = "[Files]\n";
    std::vector<fs::path> hostile;
    for (int slot = 0; slot < 8; ++slot) {
        const std::string name = "Hostile " + std::to_string(slot);
        const fs::path file = world.root() / ("World/Ambiance/" + name + ".ogg");
        world.write("World/Ambiance/" + name + ".ogg", ogg_whose_open_never_returns());
        fs::resize_file(file, fs::file_size(file) + (std::uintmax_t(1) << 28));
        files += "Ambiance " + std::to_string(slot) + "=" + name + "\n";
        hostile.push_back(fs::canonical(file));
    }
    world.write(ambiance_definitions, files + definitions.substr(definitions.find("\n\n")));
    return hostile;
}

struct Ending {
    const char* how;
    bool (*end)(GameProcess&);
    bool (*ended_so)(int status);  // the game's status, as waitpid gives it
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.how;
}

class GameEnd : public testing::TestWithParam<Ending> {};

TEST_P(GameEnd, KillsTheCheckersWithoutWaitingForThem)
{
    const AdoptingOrphans adopting;
    WorldFolder world;
    const std::vector<fs::path> hostile_files = give_the_ambiance_hostile_files(world);
    GameProcess game(world.root());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.wait_for_output(first_playable_line)) << game.output();
    // The eight checks start as the first room asks for its ambiance; they run for seconds.
    std::vector<pid_t> checkers;
    for (const fs::path& file : hostile_files) {
        const std::vector<pid_t> reading = game.wait_for_checkers(1, file);
        ASSERT_EQ(reading.size(), 1u) << file << "\n" << game.output();
        checkers.push_back(reading.front());
    }

    ASSERT_TRUE(GetParam().end(game));
    game.wait_until_ended();
    EXPECT_TRUE(GetParam().ended_so(game.status())) << "status " << game.status() << "\n" << game.output();
    for (pid_t checker : checkers) {
        const std::optional<int> status = reaped_status(checker);
        ASSERT_TRUE(status) << "checker " << checker << " was reaped by the game: its end waited for it";
        EXPECT_TRUE(ended_with_its_game(*status))
            << "checker " << checker << " ended with status " << *status;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GameEnd,
    testing::Values(Ending{"its window closed", [](GameProcess& game) { return game.close_window(); },
                           [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
                    Ending{"SIGTERM",
                           [](GameProcess& game) {
                               game.signal(SIGTERM);
                               return true;
                           },
                           [](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM; }}),
    [](const auto& info) { return test_name(info.param.how); });

// When the game's end began in this process, read by a handler that the process runs as it ends,
// after the game's own: registered before them, it runs after them.
std::optional<ThreadTimes> end_began;

void judge_the_end()
{
    if (!end_began)
        return;
    const double blocked = blocked_seconds(*end_began, this_thread_times());
    if (blocked > longest_blocked_tick_seconds) {
        std::fprintf(stderr, "The game's end was blocked for %.3f s\n", blocked);
        std::_Exit(5);
    }
}

// The game played in this process on a world of eight hostile ambiance files until their checkers
// run, then ended as its program ends: the game goes, then the process. The process ends with 1
// the moment the game's count of what it waited for rises, as it plays or as it ends; with 4 when
// its ticks were blocked past their bounds, and 5 when its end was blocked for longer than a tick
// may be; with 0 once it has ended; with 2 or 3 when it never played or its checkers were never all
// seen running.
int end_while_eight_hostile_checks_run()
{
    // Removed as the process ends, after the game's checks have ended: made before them.
    static const WorldFolder world;
    const std::vector<fs::path> hostile_files = give_the_ambiance_hostile_files(world);
    // Before the game's first use of its checks, which registers the game's own handler.
    std::atexit(judge_the_end);
    const TarnokAudio::OggCheckWaits before = TarnokAudio::ogg_check_waits();
    std::thread([before] {
        count_out_this_thread();
        TarnokAudio::OggCheckWaits now;
        while ((now = TarnokAudio::ogg_check_waits()) == before)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::fprintf(stderr, "The game waited: %d verdicts, %d openings and %d checkers\n",
                     now.verdicts - before.verdicts, now.openings - before.openings, now.checkers - before.checkers);
        std::_Exit(1);
    }).detach();
    {
        PlaySession play(world.root(), shared_test_window(), OggVerdicts::as_they_come);
        if (!play.tick_until([&] { return play.playing(); }, 300))
            return 2;
        // Each checker seen once: they run for seconds. A game that held its ticks back long
        // enough for them to end before they were seen fails here rather than waiting on.
        std::vector<fs::path> unseen = hostile_files;
        const auto given_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!unseen.empty()) {
            std::erase_if(unseen, [](const fs::path& file) { return !checkers_of(::getpid(), file).empty(); });
            if (std::chrono::steady_clock::now() > given_up) {
                std::fprintf(stderr, "The checkers of %zu files were never seen running\n", unseen.size());
                return 3;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (const testing::AssertionResult ticks = ticks_waited_within_bounds(play.blocked()); !ticks) {
            std::fprintf(stderr, "The ticks waited: %s\n", ticks.message());
            return 4;
        }
        end_began = this_thread_times();
    }
    std::exit(0);
}

// The game's end waits for none of the eight checkers, and its play for no verdict or opening: the
// count of what it waited for does not rise as the process plays and ends.
TEST(GameEndInItsProcess, WaitsForNoChecker)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(end_while_eight_hostile_checks_run()), testing::ExitedWithCode(0), "");
}

// Mesa's shader cache writes on a thread that lowers its own priority to the least: it keeps the
// game's, as every other thread of the game does.
TEST(GameEndOnABusyMachine, NoThreadOfTheGameRunsBelowTheGamesPriority)
{
    WorldFolder world;
    GameProcess game(world.root());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.wait_for_output(first_playable_line)) << game.output();
    const std::vector<ThreadListed> threads = threads_of(game.pid());
    const auto main_thread =
        std::find_if(threads.begin(), threads.end(), [&](const ThreadListed& thread) { return thread.id == game.pid(); });
    ASSERT_NE(main_thread, threads.end());
    bool cache_writer = false;
    for (const ThreadListed& thread : threads) {
        EXPECT_EQ(thread.nice, main_thread->nice) << thread.name;
        cache_writer = cache_writer || thread.name.find("disk$") != std::string::npos;
    }
    EXPECT_TRUE(cache_writer) << "no thread of the shader cache (is MESA_SHADER_CACHE_DISABLE set?)";
}

}  // namespace
