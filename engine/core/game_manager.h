// The one application object: it owns the frames and the global stores, runs the main loop,
// switches frames and presents the logical screen in the window.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/fps_limiter.h"
#include "engine/core/frame.h"
#include "engine/objects/value_stores.h"

class Clock;
class Frame;
class GameManager;
class HostWindow;
class Media;

constexpr int frame_count = 5;
using FrameTable = std::array<std::unique_ptr<Frame>, frame_count>;
// Builds the five frames, in index order, for the given manager.
using FrameFactory = std::function<FrameTable(GameManager&)>;

class GameManager {
public:
    // Starts frame 0 before it returns; the window is opened later, by that frame. The sound goes
    // to the system's output with its own streaming thread, unless the owner of the manager mixes
    // and refills a loopback output itself.
    GameManager(HostWindow& host_window, Clock& clock, FrameFactory make_frames,
                AudioOutput audio_output = AudioOutput::default_device,
                StreamDriver stream_driver = StreamDriver::thread);
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The main loop: returns when the game ends.
    void run();
    // One tick of the current frame, after the sounds took the verdicts of their Ogg files' checks
    // that came (Media::take_verdicts): 0 ends the game, 1 goes on and draws, 2 switched frames.
    int update();
    // Takes effect at the next pass.
    void set_framerate(int frames_per_second) { fps_limiter.limit = frames_per_second; }
    // The next time step starts now: for a frame whose start took long, so that its first tick
    // does not take that time as one step.
    void restart_time_step();

    // Opens the window once and prepares the render target; ends the process with code 1 when
    // an OpenGL extension the game needs is missing.
    void create_window(bool full_screen);
    // Presents the current frame letterboxed into the window.
    void draw();

    // 0-4 switches (the current frame too: it restarts), -2 restarts the game at frame 0 with
    // fresh global values and strings. Other indexes are ignored.
    void set_frame(int frame_index);
    void reset_globals();
    Frame* frame_at(int frame_index);

    // Input from the window library: presses set the current frame's flags for one tick.
    void on_key(int key, int action);
    void on_mouse_button(int button, int action);

    HostWindow& window;
    Frame* current_frame = nullptr;
    std::unique_ptr<GlobalValues> global_values;
    std::unique_ptr<GlobalStrings> global_strings;
    std::unique_ptr<Media> media;  // lent to every frame; closed and freed when the loop ends
    FPSLimiter fps_limiter;
    bool window_open = false;
    bool fullscreen = false;
    unsigned render_texture = 0;
    unsigned render_framebuffer = 0;
    int letterbox_x = 0, letterbox_y = 0;
    int letterbox_width = Frame::logical_width, letterbox_height = Frame::logical_height;
    int mouse_x = 0, mouse_y = 0;  // logical screen; 0, 0 until a window reports a cursor
    int exit_code = 0;             // the process's exit code once the loop has ended

private:
    void read_mouse();
    void sleep_until_next_tick();
    void close_media();

    Clock& clock_;
    FrameFactory make_frames_;
    FrameTable frames_;
    int timing_countdown_ = 0;
};

// The process's manager, for the window library's callbacks, the shaders and script functions.
extern GameManager* global_manager;

// Writes the 17 default global values and 14 default global strings.
void set_default_globals(GlobalValues& values, GlobalStrings& strings);
