// Times the game's ticks in the demo world's robots room while its shooters fire without end, in a
// window of its own, one tick every 1/60 s as the main loop paces them: the room with its own data,
// its far-right robot firing pulses with no reload time and bullets that never move, 120 more
// robots firing chaos laser beams at the demo's own values, 480 more robots firing pulses with no
// reload time (a glow from each every tick), and the ghost cannon in a wall, whose bullets bubble in
// the stone. Every 10 s it prints the ticks played in a second, the processor time per tick, the
// time of its update, without the drawing, and the main thread's processor time in that update
// (medians), the shots in the air, the objects in the room and the process's memory, with the
// machine's load. Once the room holds all the shots it may, the figures level off.
// Run it under a display, as the game runs, with the names of the rooms to play (all by default):
//
//   cd build && LP_NUM_THREADS=0 ALSOFT_DRIVERS=null xvfb-run -a benchmarks/shooting_ticks [own pulses crowd pulse-crowd ghost]
//
// Not a Google Benchmark: the figures come from one stretch of play, whose ticks are the samples.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/play_figures.h"
#include "engine/core/glfw_window.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_shooters.h"

namespace {

using WallClock = std::chrono::steady_clock;

constexpr auto tick_period = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(1.0 / 60));
constexpr auto stretch = std::chrono::seconds(10);
constexpr int resume_column = 2, resume_row = 15;

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Plays the robots room of the world for the stretches, printing each; false when the room never
// became playable.
bool play_robots_room(const WorldFolder& world, HostWindow& window, const char* what, int stretches)
{
    PlaySession play(world.root(), window, OggVerdicts::as_they_come);
    play.run().present_passes();
    const std::string room = std::to_string(robots_room_x) + ",0";
    if (!play.tick_until([&] { return play.playing() && play.room() == room; }, 600)) {
        std::printf("%s: the robots room never became playable\n", what);
        return false;
    }
    std::printf("\n%s\n%8s %12s %14s %12s %16s %8s %8s %12s\n", what, "seconds", "ticks a s", "CPU/tick, ms",
                "update, ms", "update CPU, ms", "shots", "objects", "memory, MB");
    WallClock::time_point next_tick = WallClock::now() + tick_period;
    play.after_each_tick([&] {
        std::this_thread::sleep_until(next_tick);
        next_tick = std::max(next_tick + tick_period, WallClock::now());
    });
    for (int n = 1; n <= stretches; ++n) {
        const WallClock::time_point start = WallClock::now();
        std::vector<double> cpu, update, update_cpu;
        while (WallClock::now() - start < stretch) {
            play.tick();
            cpu.push_back(play.run().last_pass().cpu_ms);
            update.push_back(play.run().last_pass().update_ms);
            update_cpu.push_back(play.run().last_pass().update_thread_cpu_ms);
        }
        const double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
        const bool in_game = play.in_game_frame();
        std::printf("%8d %12.1f %14.2f %12.2f %16.2f %8zu %8zu %12.0f\n", n * 10, double(cpu.size()) / seconds,
                    median(cpu), median(update), median(update_cpu), in_game ? shots_alive(play.game_frame()) : 0, in_game ? play.game_frame().instances.size() : 0,
                    process_memory_mb("VmRSS:"));
    }
    play.after_each_tick({});
    return true;
}

struct Scenario {
    const char* name;
    const char* what;
    std::function<void(const WorldFolder&)> fire;
    int stretches;
};

const Scenario scenarios[] = {
    {"own", "The robots room with its own data", [](const WorldFolder&) {}, 6},
    {"pulses", "Its far-right robot firing pulses without end",
     [](const WorldFolder& world) { arm_robot(world, "Pulse", 0, 0, 0); }, 6},
    {"crowd", "120 more robots firing chaos laser beams every tick",
     [](const WorldFolder& world) { add_robots(world, {120, "Chaos Laser", 6, 2, 0}); }, 6},
    {"pulse-crowd", "480 more robots firing pulses with no reload time",
     [](const WorldFolder& world) { add_robots(world, {480, "Pulse", 0, 0, 0}); }, 6},
    {"ghost", "Its far-right robot in a wall, firing ghost bullets without end",
     [](const WorldFolder& world) {
         arm_robot(world, "Ghost Cannon", 0, 0, 0);
         move_far_right_robot(world, 20, 5);
     },
     18},
    // Robots that cannot die (without arms) on lava, found on it every tick; beside it; over much
    // lava that touches none of them; and without it.
    {"on-lava", "434 robots without arms, one to a cell of its upper 14 rows, each on lava",
     [](const WorldFolder& world) {
         add_robots_in_cells(world, cells_of_rows(0, 14), "None");
         add_lava(world, cells_of_rows(0, 14));
     },
     3},
    {"beside-lava", "The same robots beside the same lava, below the floor",
     [](const WorldFolder& world) {
         add_robots_in_cells(world, cells_of_rows(0, 14), "None");
         add_lava(world, cells_of_rows(18, 14));
     },
     3},
    {"over-lava", "480 robots without arms in its top-right corner over 2,232 lava below the floor, touching none",
     [](const WorldFolder& world) {
         add_robots(world, {480, "None", 0, 0, 0, false});
         add_lava(world, cells_of_rows(18, 72));
     },
     3},
    {"no-lava", "The same 480 robots without the lava",
     [](const WorldFolder& world) { add_robots(world, {480, "None", 0, 0, 0, false}); }, 3},
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string load_before = machine_load();
    GlfwWindow window;
    bool played = true;
    for (const Scenario& scenario : scenarios) {
        if (argc > 1 && std::none_of(argv + 1, argv + argc, [&](const char* name) { return scenario.name == std::string(name); }))
            continue;
        WorldFolder world;
        scenario.fire(world);
        resume_game_at(world, robots_room_x, 0, resume_column, resume_row);
        played = play_robots_room(world, window, scenario.what, scenario.stretches) && played;
    }
    std::printf("\nMachine load: before %s, after %s\n", load_before.c_str(), machine_load().c_str());
    return played ? 0 : 1;
}
