// Times the game's ticks in the demo world's robots room when its far-right robot fires pulses with
// no reload time and bullets that never move, in a window of its own, one tick every 1/60 s as the
// main loop paces them: a minute of the room with its own data, then a minute of the pulses. Every
// 10 s it prints the ticks played in a second, the main thread's processor time per tick (median),
// the shots in the air and the process's memory, with the machine's load. Once the room holds all
// the shots it may, the figures stay where they are. Run it under a display, as the game runs:
//
//   cd build && LP_NUM_THREADS=0 ALSOFT_DRIVERS=null xvfb-run -a benchmarks/shooting_ticks
//
// Not a Google Benchmark: the figures come from one stretch of play, whose ticks are the samples.
#include <algorithm>
#include <chrono>
#include <cstdio>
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
    std::printf("\n%s\n%8s %12s %14s %12s %12s\n", what, "seconds", "ticks a s", "CPU/tick, ms", "shots", "memory, MB");
    WallClock::time_point next_tick = WallClock::now() + tick_period;
    play.after_each_tick([&] {
        std::this_thread::sleep_until(next_tick);
        next_tick = std::max(next_tick + tick_period, WallClock::now());
    });
    for (int n = 1; n <= stretches; ++n) {
        const WallClock::time_point start = WallClock::now();
        std::vector<double> cpu;
        while (WallClock::now() - start < stretch) {
            play.tick();
            cpu.push_back(play.run().last_pass().cpu_ms);
        }
        const double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
        std::printf("%8d %12.1f %14.2f %12zu %12.0f\n", n * 10, double(cpu.size()) / seconds, median(cpu),
                    play.in_game_frame() ? shots_alive(play.game_frame()) : 0, process_memory_mb("VmRSS:"));
    }
    play.after_each_tick({});
    return true;
}

}  // namespace

int main()
{
    const std::string load_before = machine_load();
    GlfwWindow window;
    WorldFolder own_data, pulses;
    arm_robot(pulses, "Pulse", 0, 0, 0);
    for (const WorldFolder* world : {&own_data, &pulses})
        resume_game_at(*world, robots_room_x, 0, resume_column, resume_row);
    const bool played = play_robots_room(own_data, window, "The robots room with its own data", 6) &&
                        play_robots_room(pulses, window, "Its far-right robot firing pulses without end", 6);
    std::printf("\nMachine load: before %s, after %s\n", load_before.c_str(), machine_load().c_str());
    return played ? 0 : 1;
}
