// Times the game's ticks on the demo world: a new game in a window of its own, as the player
// sees it, stands still in the first room for five seconds and then walks once round the ring
// with the keys the play tests use (the hermit's greeting, the pit, the switchworks' sign and
// lever, the walls climbed), one tick every 1/60 s as the main loop paces them. It prints, per
// room, the median and 99th percentile of the tick and of its update, drawing and buffer swap,
// the CPU per tick and the share of ticks over the 1/60 s budget; then what standing still
// costs, the time from launch to the first playable tick and the peak memory, with the
// machine's load beside them. Run it under a display, as the game runs:
//
//   cd build && LP_NUM_THREADS=0 ALSOFT_DRIVERS=null xvfb-run -a benchmarks/ring_ticks
//
// Not a Google Benchmark: the figures come from one walk, whose ticks are the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/play_figures.h"
#include "engine/core/glfw_window.h"
#include "tests/game/play/ring_walker.h"

namespace {

using WallClock = std::chrono::steady_clock;

constexpr double tick_budget_ms = 1000.0 / 60;
constexpr auto tick_period = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(1.0 / 60));
constexpr int standing_ticks = 5 * 60;

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(share * double(samples.size())))];
}

struct Ticks {
    std::vector<double> update, draw, swap, whole, cpu;

    void add(const PassTimes& pass)
    {
        update.push_back(pass.update_ms);
        draw.push_back(pass.draw_ms);
        swap.push_back(pass.swap_ms);
        whole.push_back(pass.update_ms + pass.draw_ms + pass.swap_ms);
        cpu.push_back(pass.cpu_ms);
    }
    double over_budget_percent() const
    {
        const auto over = std::count_if(whole.begin(), whole.end(), [](double ms) { return ms > tick_budget_ms; });
        return whole.empty() ? 0 : 100.0 * double(over) / double(whole.size());
    }
};

void print_rooms(const std::vector<std::pair<std::string, Ticks>>& rooms)
{
    std::printf("\nPlaying ticks by room: median / 99th percentile, ms\n");
    std::printf("%-14s %6s %13s %13s %13s %13s %11s %8s\n", "room", "ticks", "tick", "update", "draw", "swap",
                "CPU/tick", "over");
    for (const auto& [room, ticks] : rooms) {
        auto pair = [](const std::vector<double>& samples) {
            char text[32];
            std::snprintf(text, sizeof text, "%5.2f /%6.2f", percentile(samples, 0.5), percentile(samples, 0.99));
            return std::string(text);
        };
        std::printf("%-14s %6zu %13s %13s %13s %13s %11.2f %7.2f%%\n", room.c_str(), ticks.whole.size(),
                    pair(ticks.whole).c_str(), pair(ticks.update).c_str(), pair(ticks.draw).c_str(),
                    pair(ticks.swap).c_str(), percentile(ticks.cpu, 0.5), ticks.over_budget_percent());
    }
}

}  // namespace

int main()
{
    const std::string load_before = machine_load();
    WorldFolder world;
    GlfwWindow window;
    const WallClock::time_point launch = WallClock::now();
    // The Ogg checks start as the game asks for its files, as in the game: a test's wait for every
    // verdict before the start is no part of the launch.
    PlaySession play(world.root(), window, OggVerdicts::as_they_come);
    play.run().present_passes();

    // Each tick is recorded under the room it played in, then the pace waits for the next 1/60 s.
    std::vector<std::pair<std::string, Ticks>> rooms;  // in the order first played
    Ticks all_playing, standing;
    bool standing_still = false;
    double first_playable_ms = -1, peak_at_first_playable_mb = -1;
    WallClock::time_point next_tick = WallClock::now() + tick_period;
    play.after_each_tick([&] {
        const PassTimes& pass = play.run().last_pass();
        if (pass.drawn && play.playing()) {
            if (first_playable_ms < 0) {
                first_playable_ms = std::chrono::duration<double, std::milli>(WallClock::now() - launch).count();
                peak_at_first_playable_mb = process_memory_mb("VmHWM:");
            }
            const std::string room = play.room();
            auto here = std::find_if(rooms.begin(), rooms.end(), [&](const auto& r) { return r.first == room; });
            if (here == rooms.end())
                here = rooms.insert(rooms.end(), {room, Ticks{}});
            here->second.add(pass);
            all_playing.add(pass);
            if (standing_still)
                standing.add(pass);
        }
        std::this_thread::sleep_until(next_tick);
        next_tick = std::max(next_tick + tick_period, WallClock::now());
    });

    RingWalker walker(play);
    if (!play.tick_until([&] { return play.playing(); }, 600)) {
        std::printf("the first room never became playable\n");
        return 1;
    }
    standing_still = true;
    play.ticks(standing_ticks);
    standing_still = false;
    const bool walked = walker.walk_the_ring();
    play.after_each_tick({});

    print_rooms(rooms);
    print_rooms({{"all rooms", all_playing}});
    std::printf("\nStanding still in 0,0: %.2f ms CPU per tick, %.0f %% of a core at 60 ticks a second\n",
                percentile(standing.cpu, 0.5), percentile(standing.cpu, 0.5) * 60 / 10);
    std::printf("Launch to the first playable tick: %.0f ms\n", first_playable_ms);
    std::printf("Peak memory: %.0f MB (%.0f MB by the first playable tick)\n", process_memory_mb("VmHWM:"),
                peak_at_first_playable_mb);
    std::printf("Machine load: before %s, after %s\n", load_before.c_str(), machine_load().c_str());
    if (!walked) {
        std::printf("The walk got stuck: %s\n", walker.stuck_at().c_str());
        return 1;
    }
    return 0;
}
