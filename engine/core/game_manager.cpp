#include "engine/core/game_manager.h"

#include <cmath>
#include <iostream>

#include "engine/audio/media.h"
#include "engine/core/clock.h"
#include "engine/core/frame.h"
#include "engine/core/host_window.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"

GameManager* global_manager = nullptr;

namespace {

constexpr int input_press = 1;      // the window library's action code for a press
constexpr int timing_period = 200;  // passes between two sets of timing lines

}  // namespace

void set_default_globals(GlobalValues& values, GlobalStrings& strings)
{
    for (int i = 0; i <= 16; ++i)
        values.set(i, 0.0);
    values.set(11, 60.0);   // the game's frame-rate limit once the pictures are loaded
    values.set(13, -31.0);  // origin of the room's 32-pixel tile grid
    values.set(14, -26.0);
    for (int i = 0; i <= 13; ++i)
        strings.set(i, "");
    strings.set(10, "Vextil\\Quobb Hollowmere");
    strings.set(12, "Internal");  // the achievement system
}

GameManager::GameManager(HostWindow& host_window, Clock& clock, FrameFactory make_frames, AudioOutput audio_output,
                         StreamDriver stream_driver)
    : window(host_window), fps_limiter(clock), clock_(clock), make_frames_(std::move(make_frames))
{
    global_manager = this;
    reset_globals();
    media = std::make_unique<Media>(audio_output, stream_driver);  // opens the audio device
    seed_random_from_time();
    fps_limiter.limit = 60;
    set_frame(0);
}

GameManager::~GameManager()
{
    close_media();
    // Frames delete their instances, which may still look at the manager.
    for (auto& frame : frames_)
        frame.reset();
    if (global_manager == this)
        global_manager = nullptr;
}

void GameManager::run()
{
    for (;;) {
        bool print_timing = --timing_countdown_ <= 0;
        if (print_timing)
            timing_countdown_ = timing_period;

        fps_limiter.tick();
        window.poll_events();
        read_mouse();
        if (print_timing)
            std::cout << "Framerate: " << fps_limiter.framerate << std::endl;

        double update_start = clock_.precise_now();
        int result = update();
        if (print_timing)
            std::cout << "Event update took " << clock_.precise_now() - update_start << std::endl;
        if (result == 0)
            break;
        if (result == 2)
            continue;  // a switching pass draws nothing and does not wait
        if (!window.is_open())
            break;

        double draw_start = clock_.precise_now();
        draw();
        window.swap_buffers();
        if (print_timing)
            std::cout << "Draw took " << clock_.precise_now() - draw_start << std::endl;
        if (fps_limiter.limit < 100)
            sleep_until_next_tick();
    }
    close_media();
}

// The streaming thread is joined before the sound manager goes; the channels' sounds are not
// stopped first.
void GameManager::close_media()
{
    if (!media)
        return;
    close_audio();
    for (auto& frame : frames_) {
        if (frame)
            frame->media = nullptr;
    }
    media.reset();
}

// Sleeps to the deadline fixed at the start of the pass, so update and drawing time count.
// Remainders below a millisecond, negative ones included, sleep one millisecond. A limit of 0 or
// less has no deadline (its next tick would be due at infinity) and only yields.
void GameManager::sleep_until_next_tick()
{
    double remaining = fps_limiter.next_time - clock_.now();
    if (fps_limiter.limit <= 0 || !std::isfinite(remaining) || remaining < 0.001)
        remaining = 0.001;
    clock_.sleep(remaining);
}

// Maps the cursor through the rectangle of the previous presentation into the logical screen.
void GameManager::read_mouse()
{
    double raw_x, raw_y;
    if (!window.cursor_position(raw_x, raw_y))
        return;
    const double screen_width = Frame::logical_width, screen_height = Frame::logical_height;
    mouse_x = saturate_to_int((raw_x - letterbox_x) * (screen_width / letterbox_width));
    mouse_y = saturate_to_int((raw_y - letterbox_y) * (screen_height / letterbox_height));
}

void GameManager::restart_time_step()
{
    fps_limiter.last_time = clock_.now();
}

int GameManager::update()
{
    if (media)
        media->take_verdicts();
    bool keep_running = current_frame->update(static_cast<float>(fps_limiter.dt));
    if (current_frame->next_frame != -1) {
        // A switch wins over a quit request in the same tick.
        set_frame(current_frame->next_frame);
        return 2;
    }
    return keep_running ? 1 : 0;
}

Frame* GameManager::frame_at(int frame_index)
{
    if (!frames_[0])
        frames_ = make_frames_(*this);
    if (frame_index < 0 || frame_index >= frame_count)
        return nullptr;
    return frames_[frame_index].get();
}

void GameManager::set_frame(int frame_index)
{
    int target = frame_index == -2 ? 0 : frame_index;
    Frame* next = frame_at(target);
    if (!next) {
        // Not a frame: the request is dropped and the current frame goes on.
        if (current_frame)
            current_frame->next_frame = -1;
        return;
    }
    if (current_frame)
        current_frame->reset();
    if (frame_index == -2)
        reset_globals();
    current_frame = next;
    current_frame->global_values = global_values.get();
    current_frame->global_strings = global_strings.get();
    current_frame->media = media.get();
    // A frame left with its quit flag set would otherwise end the game when entered again.
    current_frame->quit = false;
    current_frame->on_start();
}

void GameManager::reset_globals()
{
    global_values = std::make_unique<GlobalValues>();
    global_strings = std::make_unique<GlobalStrings>();
    set_default_globals(*global_values, *global_strings);
}

void GameManager::on_key(int key, int action)
{
    if (action != input_press || !current_frame || key < 0 || key >= key_code_count)
        return;
    current_frame->last_key = key;
    current_frame->keys_pressed[key] = 1;
}

void GameManager::on_mouse_button(int button, int action)
{
    if (action != input_press || !current_frame || button < 0 || button >= mouse_button_count)
        return;
    current_frame->mouse_pressed[button] = 1;
}
