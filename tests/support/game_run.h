// The project's generated world, copied into a fresh folder for each test that runs the game in
// it, with the per-user data folder inside the same temporary folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/game_manager.h"
#include "engine/core/glfw_window.h"
#include "tests/support/fake_host.h"
#include "tests/support/picture.h"
#include "tests/support/temp_dir.h"

// The generated world that the build writes for the game tests.
const std::filesystem::path& pristine_world();

class WorldFolder {
public:
    WorldFolder();
    ~WorldFolder();

    // The world's folder (it holds "Game.ini", "Data" and "World").
    std::filesystem::path root() const { return dir_.path() / "world"; }
    void write(const std::string& relative, const std::string& contents) const;
    std::string read(const std::string& relative) const;
    void remove(const std::string& relative) const;

private:
    TempDir dir_;
    std::string old_data_home_;
    bool had_data_home_ = false;
};

// How a run's sound keeps time. The system's output (OpenAL Soft's null device in the tests)
// plays by the wall clock, however fast the passes go; in step, a loopback output mixes the 1/60 s
// of each pass, so the music stands where the game's clock says on every run.
enum class RunAudio { system_output, in_step };

// When the game's Ogg files get their verdicts. Awaited: every Ogg file of the world has its
// verdicts before the game starts, as files checked long before have, so that what the game does
// never hangs on when a check answers, however busy the machine. As they come: the checks start
// when the game asks, and the game goes on while they run (tests of slow checks).
enum class OggVerdicts { awaited, as_they_come };

// The steps of one pass and what they cost, as a run that presents its passes measured them:
// real milliseconds of the update, the drawing and the buffer swap, and the process's CPU
// milliseconds over all three. Every pass measures its update's processor time on the main thread:
// the game's logic, without the drawing.
struct PassTimes {
    double update_ms = 0, draw_ms = 0, swap_ms = 0, cpu_ms = 0;
    double update_thread_cpu_ms = 0;
    bool drawn = false;  // a pass that switched frames draws nothing
};

// The game, as the program runs it, in a hidden window with a clock that the test advances. The
// window and its GL context are shared by every run of the test program, as the textures of the
// static bank pictures outlive each run.
class GameRun {
public:
    // The game plays in the shared window, or in a window that wraps it (see shared_test_window).
    explicit GameRun(const std::filesystem::path& world_root, HostWindow* window = nullptr,
                     RunAudio audio = RunAudio::system_output, OggVerdicts verdicts = OggVerdicts::awaited);
    ~GameRun();

    // Runs passes of the main loop (update, then draw unless the pass switched frames) until the
    // current frame has the index or the number of passes is reached; true when it got there.
    bool run_until_frame(int frame_index, int max_passes = 600);
    // One pass, as the main loop runs it with a time step of 1/60 s: the window's events are
    // polled, the current frame updates and, unless it switched frames, the screen is drawn.
    void pass();
    // From now on every drawn pass also presents its picture in the window, as the game's main
    // loop does, and the steps of each pass are timed (see last_pass).
    void present_passes() { presenting_ = true; }
    const PassTimes& last_pass() const { return last_pass_; }

    GameManager& manager() { return *manager_; }
    GlobalStrings& strings() { return *manager_->global_strings; }
    GlobalValues& values() { return *manager_->global_values; }
    const std::string& output() const { return output_; }

private:
    // In step: mixes the pass's 1/60 s and, every 1/8 s of sound, refills the streams as the
    // streaming thread would.
    void play_audio_of_pass();
    // The current frame's update, its processor time kept; false when the pass switched frames.
    bool timed_update();
    void timed_update_draw_and_swap();

    ScopedWorkingDirectory cwd_;
    FakeClock clock_;
    RunAudio audio_;
    int frames_since_stream_pass_ = 0;
    bool presenting_ = false;
    PassTimes last_pass_;
    std::unique_ptr<GameManager> manager_;
    std::string output_;
};

// Pauses the process's audio device (the one the last game run opened): no sound advances or ends
// in real time, so what the channels hold depends on the game's ticks only. False when the device
// cannot be paused.
bool pause_audio_device();

// The hidden window that every game run of the test program draws in.
HostWindow& shared_test_window();

// The 930 x 524 render target as the last drawn pass left it, rows top to bottom.
Picture read_render_target(const GameManager& manager);

// The program's own binary run in a folder; its standard output and error, and its exit code. The
// environment is the test's, changed by the arguments of env(1) given ("-u NAME", "NAME=value").
struct ProgramResult {
    int exit_code;
    std::string output;
};
ProgramResult run_program(const std::filesystem::path& folder, int seconds, const std::string& environment = "");

