// The game's own program ended while eight hostile Ogg checks run, on a busy machine: by its
// window's close button, or by SIGTERM. The checkers are ended, not waited for, so the game ends as
// soon as the same game without them, ended at the same moment (each timed less the time its main
// thread waited for a processor), and its checkers are gone with it.
#include <gmock/gmock.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/busy_threads.h"
#include "tests/support/game_process.h"
#include "tests/support/game_run.h"
#include "tests/support/test_name.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* ambiance_definitions = "World/Ambiance/Ambiance.ini";
constexpr const char* first_playable_line = "New Music Group: ";
// How much later than its twin the game may end.
constexpr double end_delay_seconds = 1.0;

// Eight ambiance slots, each a file on which vorbisfile's open never returns, with a quarter of a
// gibibyte of nothing behind it (a sparse file): a checker walks it, then spins in the open for as
// long as the file's size lets it, several seconds of processor time.
void give_the_ambiance_hostile_files(const WorldFolder& world)
{
    const std::string definitions = world.read(ambiance_definitions);
    std::string files = "[Files]\n";
    for (int slot = 0; slot < 8; ++slot) {
        const std::string name = "Hostile " + std::to_string(slot);
        const fs::path file = world.root() / ("World/Ambiance/" + name + ".ogg");
        world.write("World/Ambiance/" + name + ".ogg", ogg_whose_open_never_returns());
        fs::resize_file(file, fs::file_size(file) + (std::uintmax_t(1) << 28));
        files += "Ambiance " + std::to_string(slot) + "=" + name + "\n";
    }
    world.write(ambiance_definitions, files + definitions.substr(definitions.find("\n\n")));
}

struct Ending {
    const char* how;
    bool (*end)(GameProcess&);
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.how;
}

class GameEnd : public testing::TestWithParam<Ending> {};

TEST_P(GameEnd, ComesAsSoonAsWithoutTheChecksAndEndsTheCheckers)
{
    // Both draw on their main thread, as scripts/play.sh runs the game: the end of neither then
    // waits on the busy machine for Mesa's drawing threads to end.
    const char* drawing_threads = std::getenv("LP_NUM_THREADS");
    const std::string kept = drawing_threads ? drawing_threads : "";
    ::setenv("LP_NUM_THREADS", "0", 1);
    WorldFolder undamaged;
    GameProcess calm(undamaged.root());
    WorldFolder world;
    give_the_ambiance_hostile_files(world);
    GameProcess busy(world.root());
    if (drawing_threads)
        ::setenv("LP_NUM_THREADS", kept.c_str(), 1);
    else
        ::unsetenv("LP_NUM_THREADS");
    ASSERT_TRUE(calm.started() && busy.started());
    ASSERT_TRUE(calm.seconds_until(first_playable_line, 600)) << calm.output();
    ASSERT_TRUE(busy.seconds_until(first_playable_line, 600)) << busy.output();
    std::vector<pid_t> checkers;
    for (const auto start = Clock::now(); checkers.size() < 8 && Clock::now() - start < std::chrono::minutes(2);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        checkers = busy.checkers();
    }
    ASSERT_GE(checkers.size(), 8u) << busy.output();

    BusyThreads load(std::thread::hardware_concurrency());
    ASSERT_TRUE(GetParam().end(calm));
    ASSERT_TRUE(GetParam().end(busy));
    auto calm_end = std::async(std::launch::async, [&] { return calm.seconds_until_ended(); });
    auto busy_end = std::async(std::launch::async, [&] { return busy.seconds_until_ended(); });
    // Each less the time its main thread waited for a processor: the checkers it kills draw on
    // the processors too, until they are gone.
    const double calm_seconds = calm_end.get() - calm.seconds_waited_while_ending();
    const double busy_seconds = busy_end.get() - busy.seconds_waited_while_ending();
    EXPECT_LT(busy_seconds, calm_seconds + end_delay_seconds) << calm_seconds << " s without the checks";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (pid_t checker : checkers)
        EXPECT_TRUE(process_ended(checker)) << "checker " << checker;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GameEnd,
    testing::Values(Ending{"its window closed", [](GameProcess& game) { return game.close_window(); }},
                    Ending{"SIGTERM",
                           [](GameProcess& game) {
                               game.signal(SIGTERM);
                               return true;
                           }}),
    [](const auto& info) { return test_name(info.param.how); });

}  // namespace
