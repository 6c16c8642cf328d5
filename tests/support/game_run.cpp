#include "tests/support/game_run.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/sound_decoder.h"
#include "engine/core/frame.h"
#include "engine/objects/random.h"
#include "game/frames/game_frames.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t game_run_seed = 20261214;
constexpr double pass_seconds = 1.0 / 60;
// Sound frames of one pass, and between two passes of the streaming thread (125 ms).
constexpr int frames_per_pass = loopback_rate / 60;
constexpr int frames_per_stream_pass = loopback_rate / 8;

// Mesa's software renderer draws on the thread that asks, as the game's play script has it under a
// virtual X server, in the games of the test program and in the game programs it starts. A tick's
// time is then its main thread's own: the time that thread was blocked is what the game waited
// for, not the renderer's threads waiting for a processor on a busy machine. Set before main, while
// the program has one thread.
[[maybe_unused]] const bool drawn_on_one_thread = ::setenv("LP_NUM_THREADS", "0", 1) == 0;

}  // namespace

const fs::path& pristine_world()
{
    // Written by the build (the test-world target) before any game test runs.
    static const fs::path world = TARNOK_TEST_WORLD;
    return world;
}

WorldFolder::WorldFolder()
{
    fs::copy(pristine_world(), root(), fs::copy_options::recursive);
    if (const char* old = std::getenv("XDG_DATA_HOME"))
        old_data_home_ = old, had_data_home_ = true;
    setenv("XDG_DATA_HOME", (dir_.path() / "user-data").c_str(), 1);
}

WorldFolder::~WorldFolder()
{
    if (had_data_home_)
        setenv("XDG_DATA_HOME", old_data_home_.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

void WorldFolder::write(const std::string& relative, const std::string& contents) const
{
    fs::create_directories((root() / relative).parent_path());
    std::ofstream(root() / relative, std::ios::binary) << contents;
}

std::string WorldFolder::read(const std::string& relative) const
{
    std::ifstream stream(root() / relative, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

void WorldFolder::remove(const std::string& relative) const
{
    fs::remove_all(root() / relative);
}

// Never destroyed: the bank pictures' textures live in its context until the process ends.
// Opened here rather than by the game, whose complaint would vanish into captured output.
HostWindow& shared_test_window()
{
    static GlfwWindow* window = [] {
        auto* hidden = new GlfwWindow;
        hidden->set_hidden(true);
        if (!hidden->open(false)) {
            std::fprintf(stderr, "cannot open a window on the display '%s'\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            std::abort();
        }
        return hidden;
    }();
    return *window;
}

namespace {

// Every Ogg file of the world, as the game uses it: streamed (the music, and a sound of the bank
// larger than what is kept in memory), and decoded whole (a sound of the bank, unless it is music).
void await_ogg_verdicts_of(const fs::path& world_root)
{
    std::vector<std::pair<std::string, TarnokAudio::SoundUse>> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(world_root / "World", error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (!entry.is_regular_file() || extension != ".ogg")
            continue;
        files.emplace_back(entry.path().string(), TarnokAudio::SoundUse::streamed);
        const bool music = entry.path().parent_path().filename() == "Music";
        if (!music && entry.file_size() <= static_cast<std::uintmax_t>(TarnokAudio::in_memory_sound_limit))
            files.emplace_back(entry.path().string(), TarnokAudio::SoundUse::decoded_whole);
    }
    TarnokAudio::await_ogg_verdicts(files);
}

}  // namespace

GameRun::GameRun(const fs::path& world_root, HostWindow* window, RunAudio audio, OggVerdicts verdicts)
    : cwd_(world_root), audio_(audio)
{
    // The checks that an earlier run of the test program left running answer first: their
    // refusals are not this game's to name.
    TarnokAudio::wait_for_ogg_checks();
    TarnokAudio::take_arrived_ogg_refusals();
    if (verdicts == OggVerdicts::awaited)
        await_ogg_verdicts_of(world_root);
    HostWindow& played_in = window ? *window : shared_test_window();
    testing::internal::CaptureStdout();
    if (audio == RunAudio::in_step)
        manager_ = std::make_unique<GameManager>(played_in, clock_, make_game_frames, AudioOutput::loopback,
                                                 StreamDriver::manual);
    else
        manager_ = std::make_unique<GameManager>(played_in, clock_, make_game_frames);
    // The manager seeds the random generator from the time of day; a run of a test does not.
    set_random_seed(game_run_seed);
    output_ = testing::internal::GetCapturedStdout();
}

GameRun::~GameRun()
{
    manager_.reset();
}

void GameRun::pass()
{
    testing::internal::CaptureStdout();
    clock_.time += pass_seconds;
    manager_->fps_limiter.tick();
    manager_->window.poll_events();
    if (presenting_)
        timed_update_draw_and_swap();
    else if (timed_update())
        manager_->draw();
    if (audio_ == RunAudio::in_step)
        play_audio_of_pass();
    output_ += testing::internal::GetCapturedStdout();
}

namespace {

double process_cpu_ms()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double thread_cpu_ms()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

bool GameRun::timed_update()
{
    last_pass_ = PassTimes{};
    const double cpu_start = thread_cpu_ms();
    last_pass_.drawn = manager_->update() != 2;
    last_pass_.update_thread_cpu_ms = thread_cpu_ms() - cpu_start;
    return last_pass_.drawn;
}

void GameRun::timed_update_draw_and_swap()
{
    const double cpu_start = process_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    timed_update();
    const auto updated = std::chrono::steady_clock::now();
    auto drawn = updated, swapped = updated;
    if (last_pass_.drawn) {
        manager_->draw();
        drawn = std::chrono::steady_clock::now();
        manager_->window.swap_buffers();
        swapped = std::chrono::steady_clock::now();
    }
    last_pass_.update_ms = milliseconds(start, updated);
    last_pass_.draw_ms = milliseconds(updated, drawn);
    last_pass_.swap_ms = milliseconds(drawn, swapped);
    last_pass_.cpu_ms = process_cpu_ms() - cpu_start;
}

void GameRun::play_audio_of_pass()
{
    if (!audio_device || !audio_device->is_open())
        return;
    audio_device->render(frames_per_pass);
    frames_since_stream_pass_ += frames_per_pass;
    if (frames_since_stream_pass_ >= frames_per_stream_pass) {
        frames_since_stream_pass_ -= frames_per_stream_pass;
        audio_device->update_streams();
    }
}

bool GameRun::run_until_frame(int frame_index, int max_passes)
{
    for (int i = 0; i < max_passes && manager_->current_frame->index != frame_index; ++i)
        pass();
    return manager_->current_frame->index == frame_index;
}

bool pause_audio_device()
{
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    if (!device)
        return false;
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    if (!pause)
        return false;
    pause(device);
    return alcGetError(device) == ALC_NO_ERROR;
}

Picture read_render_target(const GameManager& manager)
{
    Picture picture(930, 524);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, manager.render_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(picture.rgba.size());
    glReadPixels(0, 0, 930, 524, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // GL rows run bottom to top; the render target holds logical row 0 at the bottom.
    for (int y = 0; y < 524; ++y)
        std::copy_n(&rows[std::size_t(y) * 930 * 4], 930 * 4, &picture.rgba[std::size_t(523 - y) * 930 * 4]);
    return picture;
}

// The game's binary run under timeout(1).
ProgramResult run_program(const fs::path& folder, int seconds, const std::string& environment)
{
    std::string command = "cd '" + folder.string() + "' && env " + environment + " timeout " +
                          std::to_string(seconds) + " '" TARNOK_GAME_BINARY "' 2>&1";
    ProgramResult result{-1, {}};
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
