// What a room costs: the eight passes of loading a dense room (every one of its 558 tile cells
// filled on each of the three tilesets, 40 sprites and 100 decoration entries) and one tick of play
// in it, each beside the 16.7 ms that one tick may take at 60 ticks per second. The game runs on
// the project's generated world, with the dense room added to its archive, in a hidden window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/game_manager.h"
#include "engine/core/glfw_window.h"
#include "engine/data/binary_array.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"
#include "game/frames/game_frames.h"

namespace {

namespace fs = std::filesystem;

constexpr double tick_budget_ms = 1000.0 / 60;
constexpr int dense_room_x = 9, dense_room_y = 9;

class StepClock final : public Clock {
public:
    double now() override { return time; }
    double precise_now() override { return time; }
    void sleep(double seconds) override { time += seconds; }
    double time = 0;
};

std::string tile_rows()
{
    std::string rows = "[General]\nTileset 0=Meadow\nTileset 1=Stone\nTileset 2=Moss\n[Tile Map]\n";
    for (int row = 0; row < 18; ++row) {
        rows += std::to_string(row) + "=";
        for (int column = 0; column < 31; ++column)
            rows += std::to_string((row + column) % 3) + std::to_string(column % 4) + std::to_string(row % 2);
        rows += "\n";
    }
    return rows;
}

std::string sprite_list()
{
    const char* kinds[] = {"Orb 0", "Lava 0", "Bell 0", "Bouncy Ring 0", "Checkpoint 1",
                           "Switch Block 1", "Time Block 0", "Simple Animation 0", "Water 0", "Slime 0"};
    std::string list = "[General]\nSprite Count=40\n";
    for (int i = 0; i < 40; ++i)
        list += "[Sprite " + std::to_string(i) + "]\nSprite=" + kinds[i % 10] + "\nX=" + std::to_string(1 + i % 29) +
                "\nY=" + std::to_string(2 + i / 29 * 4) + "\n";
    return list;
}

std::string decoration_list()
{
    std::string list = "[General]\nObject Count=100\n";
    for (int i = 0; i < 100; ++i)
        list += "[Object " + std::to_string(i) + "]\nObject=Fern\nObject ID=" + std::to_string(i) +
                "\nX=" + std::to_string(9 * i % 930) + "\nY=" + std::to_string(400 + i % 90) + "\n";
    return list;
}

// The game on a fresh copy of the generated world, with the dense room in its archive and the
// first room loaded and playing.
class DenseRoomGame {
public:
    DenseRoomGame()
    {
        folder_ = fs::temp_directory_path() / "tarnok-room-load-benchmark";
        fs::remove_all(folder_);
        const std::string command = "'" TARNOK_SOURCE_ROOT "/tools/make-world' '" + folder_.string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0)
            std::abort();
        fs::current_path(folder_);
        window_.set_hidden(true);
        manager_ = std::make_unique<GameManager>(window_, clock_, make_game_frames);
        while (manager_->current_frame->index != 2)
            pass();
        frame().group_flags[group_room_loading] = 0;  // the game start first, alone
        pass();
        auto* archive = first_instance<WorldBinForTemporaryReading_34>(frame());
        const std::string key = std::to_string(dense_room_x) + "," + std::to_string(dense_room_y);
        const std::pair<const char*, std::string> workspaces[] = {
            {" Script", ""},
            {" Settings", "[General]\nRed=1\nGradient Top=3355443\n"},
            {" Tiles", tile_rows()},
            {" Robots", "[General]\nRobot Count=0\n"},
            {" Objects", decoration_list()},
            {" Sprites", sprite_list()},
        };
        for (const auto& [suffix, data] : workspaces) {
            archive->create_workspace(key + suffix);
            archive->workspaces.find(key + suffix)->second.data = data;
        }
        manager_->global_values->set(0, dense_room_x);
        manager_->global_values->set(1, dense_room_y);
        frame().activate_group(group_room_loading);
        while (!frame().group_flags[group_running_game])
            pass();
    }
    ~DenseRoomGame() { manager_.reset(); }

    Frame3& frame() { return static_cast<Frame3&>(*manager_->current_frame); }
    void pass()
    {
        clock_.time += 1.0 / 60;
        manager_->fps_limiter.tick();
        if (manager_->update() != 2)
            manager_->draw();
    }
    // The room loads again, as after leaving it to the same room.
    void load_room()
    {
        frame().deactivate_group(group_running_game);
        frame().activate_group(group_room_loading);
        for (int pass_index = 0; pass_index < 8; ++pass_index)
            pass();
    }

private:
    fs::path folder_;
    StepClock clock_;
    GlfwWindow window_;
    std::unique_ptr<GameManager> manager_;
};

DenseRoomGame& game()
{
    static DenseRoomGame running;
    return running;
}

void report(benchmark::State& state, double total_ms)
{
    const double per_iteration = total_ms / static_cast<double>(state.iterations());
    state.counters["ms"] = per_iteration;
    state.counters["x_tick_budget"] = per_iteration / tick_budget_ms;
}

template <typename Work>
double timed_ms(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadADenseRoom(benchmark::State& state)
{
    DenseRoomGame& running = game();
    double total = 0;
    for (auto _ : state)
        total += timed_ms([&] { running.load_room(); });
    report(state, total);
}
BENCHMARK(BM_LoadADenseRoom)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OneTickInADenseRoom(benchmark::State& state)
{
    DenseRoomGame& running = game();
    double total = 0;
    for (auto _ : state)
        total += timed_ms([&] { running.pass(); });
    report(state, total);
}
BENCHMARK(BM_OneTickInADenseRoom)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
