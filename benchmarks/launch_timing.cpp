// Times the launch of the game phase by phase, up to the first picture of the game frame on the
// screen, and prints each phase once. It plays the game's own frames in the game's window, so it
// is run like the game, in a world folder and with a display:
//
//   cd build/demo-world && xvfb-run -a ../benchmarks/launch_timing
//
// The game itself stays as it is: it reads nothing from the command line or the environment.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/game_manager.h"
#include "engine/core/glfw_window.h"
#include "game/frames/frame1.h"
#include "game/frames/frame2.h"
#include "game/frames/frame3.h"
#include "game/frames/game_frames.h"

namespace {

// One moment of the launch, in real and process CPU milliseconds since main began.
struct Moment {
    double real = -1, cpu = 0;
};

const auto main_start = std::chrono::steady_clock::now();

double process_cpu_ms()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
const double main_start_cpu = process_cpu_ms();

Moment now()
{
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - main_start).count(),
            process_cpu_ms() - main_start_cpu};
}

struct Launch {
    Moment startup_frame, window_opening, window_open, preloader, game_start, game_started, first_game_frame;
} launch;

// The process's age when main began, from the kernel's start time (in clock ticks, 10 ms here).
double age_at_main_ms()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t after_name = text.rfind(')');
    unsigned long long start_ticks = 0;
    int field = 2;
    for (std::size_t i = after_name + 1; i < text.size() && field < 22; ++i)
        if (text[i] == ' ' && ++field == 22)
            start_ticks = std::stoull(text.substr(i + 1));
    timespec boot;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double since_boot_ms = double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) / 1e6;
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - main_start).count();
    return since_boot_ms - elapsed - double(start_ticks) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// A frame of the game whose start is timed.
template <typename GameFrame>
class Timed : public GameFrame {
public:
    Timed(GameManager* manager, Moment& started, Moment* finished = nullptr)
        : GameFrame(manager), started_(started), finished_(finished)
    {
    }
    void on_start() override
    {
        if (started_.real < 0)
            started_ = now();
        GameFrame::on_start();
        if (finished_ && finished_->real < 0)
            *finished_ = now();
    }

private:
    Moment& started_;
    Moment* finished_;
};

// The game's window, timed: how long it takes to open, and when the game frame's first picture
// is shown. After that picture, or when the game frame was not reached in a minute (a world that
// stops at the error frame), it reports itself closed, which ends the main loop.
class TimedWindow final : public HostWindow {
public:
    bool open(bool fullscreen) override
    {
        launch.window_opening = now();
        const bool opened = window_.open(fullscreen);
        launch.window_open = now();
        return opened;
    }
    bool is_open() const override
    {
        return launch.first_game_frame.real < 0 && now().real < 60000 && window_.is_open();
    }
    void poll_events() override { window_.poll_events(); }
    bool cursor_position(double& x, double& y) const override { return window_.cursor_position(x, y); }
    void framebuffer_size(int& width, int& height) const override { window_.framebuffer_size(width, height); }
    void swap_buffers() override
    {
        window_.swap_buffers();
        if (launch.game_started.real >= 0 && launch.first_game_frame.real < 0)
            launch.first_game_frame = now();
    }
    bool has_gl_context() const override { return window_.has_gl_context(); }
    bool key_down(int key) const override { return window_.key_down(key); }
    bool mouse_button_down(int button) const override { return window_.mouse_button_down(button); }
    bool has_focus() const override { return window_.has_focus(); }
    void restore_or_iconify(bool restore) override { window_.restore_or_iconify(restore); }

private:
    GlfwWindow window_;
};

void print_phase(const char* name, Moment from, Moment to)
{
    if (from.real < 0 || to.real < 0)
        std::printf("%-36s %10s\n", name, "not reached");
    else
        std::printf("%-36s %10.1f %10.1f\n", name, to.real - from.real, to.cpu - from.cpu);
}

}  // namespace

int main()
{
    const double before_main = age_at_main_ms();
    {
        SystemClock clock;
        TimedWindow window;
        GameManager manager(window, clock, [](GameManager& owner) {
            FrameTable frames = make_game_frames(owner);
            frames[0] = std::make_unique<Timed<Frame1>>(&owner, launch.startup_frame);
            frames[1] = std::make_unique<Timed<Frame2>>(&owner, launch.preloader);
            frames[2] = std::make_unique<Timed<Frame3>>(&owner, launch.game_start, &launch.game_started);
            return frames;
        });
        manager.run();
    }
    const Moment start{0, 0};
    std::printf("\nLaunch phases                             real ms     CPU ms\n");
    std::printf("%-36s %10.0f   (clock ticks of %ld ms)\n", "process start to main", before_main,
                1000 / sysconf(_SC_CLK_TCK));
    print_phase("main to the start-up frame (audio)", start, launch.startup_frame);
    print_phase("start-up frame", launch.startup_frame, launch.preloader);
    print_phase("  of which opening the window", launch.window_opening, launch.window_open);
    print_phase("image preloader frame", launch.preloader, launch.game_start);
    print_phase("game frame's start", launch.game_start, launch.game_started);
    print_phase("game frame's first tick and picture", launch.game_started, launch.first_game_frame);
    print_phase("main to the first game frame", start, launch.first_game_frame);
    if (launch.first_game_frame.real >= 0)
        std::printf("%-36s %10.1f\n", "process start to the first game frame", before_main + launch.first_game_frame.real);
    return launch.first_game_frame.real < 0 ? 1 : 0;
}
