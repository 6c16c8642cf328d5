// A game played from its start-up frame on a copy of the generated world, one tick at a time,
// with keys pressed and released by the test and a fixed random seed. It keeps a trace of what a
// player would notice: the rooms entered, the hooks the scripts hear with their arguments, the
// steps of each room load, the player's place at regular ticks, deaths and saves. Its sound plays
// in step with the ticks, 1/60 s of music per tick, as a real device plays it at the game's frame
// rate; so what follows the music (danger sync blocks, synced decorations) does the same on every
// run. Two sessions given the same keys write the same trace.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frames/frame3.h"
#include "tests/support/blocked_time.h"
#include "tests/support/game_run.h"
#include "tests/support/scripted_window.h"

// The save slot that a new game of the demo world resumes (named after the world's author and
// title): the world's default save, moved to a cell of a room (the cell the player stands in),
// facing right.
void resume_game_at(const WorldFolder& world, int room_x, int room_y, int column, int row);

// The trace's line of a room entered with the player placed in the cell of the room: 8 pixels
// right of the cell's middle, as a player facing right is placed.
std::string entered_at_cell(const std::string& room, int column, int row);

// The trace of a game on standard error, when the running test has failed or TARNOK_PRINT_TRACE
// is set: a failed play test shows what happened on the way.
void report_trace(const std::vector<std::string>& trace);

class PlaySession {
public:
    // Starts the game in the world folder (its per-user data where the environment says), in the
    // tests' shared hidden window or in a window of its own that the game opens; its Ogg files'
    // verdicts awaited first, unless said otherwise.
    explicit PlaySession(const std::filesystem::path& world_root, HostWindow& window = shared_test_window(),
                         OggVerdicts verdicts = OggVerdicts::awaited);
    ~PlaySession();

    // One tick of the main loop; the trace notes what it changed.
    void tick();
    // Ticks until the condition holds after a tick, at most `limit` ticks; true when it held.
    bool tick_until(const std::function<bool()>& condition, int limit);
    void ticks(int count);
    // Runs after every tick of the session, whoever asked for it.
    void after_each_tick(std::function<void()> watcher) { after_each_tick_ = std::move(watcher); }

    // A control of the settings ("Right", "Select", "Inventory") or a menu key of the keyboard
    // file ("Open and Close"), by the key that the player's files bind to it.
    int control_key(const std::string& control) const;
    int menu_key(const std::string& name) const;
    // A key by the name the keyboard file gives it ("Keypad Enter", "W"); -1 when none has it.
    int key_named(const std::string& name) const;
    void hold(int key) { window_.press(key); }
    void release(int key) { window_.release(key); }
    // Pressed in the next tick and released after it.
    void tap(int key);
    // Each menu key of the keyboard file in turn ("Open and Close", "Down"), tapped three ticks apart.
    void press_menu_keys(const std::vector<const char*>& names);
    // The window's close button, clicked: the window is closed from the next event poll on.
    void close_window() { window_.request_close(); }
    // Select reads the open dialog on, line by line, until it closes or `lines` lines were read;
    // the text of each line read, as it showed.
    std::vector<std::string> read_dialog(int lines = 8);
    // The dialog line on the screen: its text once every letter of it shows, else empty.
    std::string shown_dialog_line() const;

    bool in_game_frame() const;
    Frame3& game_frame() const;
    bool group_on(Frame3Group group) const { return in_game_frame() && game_frame().group_is_on(group); }
    // The room the game is in, "x,y".
    std::string room() const;
    // The first player body, or null.
    FrameObject* player() const;
    bool playing() const { return group_on(group_running_game); }
    // A setting as the settings file on disk holds it; empty when it holds none.
    std::string stored_setting(const std::string& group, const std::string& key) const;

    const std::vector<std::string>& trace() const { return trace_; }
    // The trace lines from the given position on that contain the text.
    std::vector<std::string> lines_with(const std::string& text, std::size_t from = 0) const;
    int tick_count() const { return tick_; }
    GameRun& run() { return *run_; }

    // The time the test's thread, the game's main thread, was blocked in each tick so far after
    // which the game plays, with what runs after the tick (the trace's and the watcher's reading of
    // the game, which may reach the game's sounds as the tick does). The start's ticks are not
    // counted: they wait by design for the work of the threads that prepare the game (its
    // scripts' translation, its pictures).
    const BlockedTicks& blocked() const { return blocked_; }

private:
    void note(const std::string& line);
    void trace_tick(bool loading_before);
    void spy_on_script_hooks();
    void record_hooks();
    void record_room_load_step();
    void record_save_slot();

    ScriptedWindow window_;
    std::unique_ptr<GameRun> run_;
    std::vector<std::string> trace_;
    std::vector<int> taps_;
    std::function<void()> after_each_tick_;
    int tick_ = 0;
    BlockedTicks blocked_;
    bool spying_ = false;
    bool slot_seen_ = false;
    std::string last_slot_;
};

// The fixture of a play test on one game resumed at a cell of a room of the demo world: the
// world folder and the session; the session's trace shows on standard error when the test fails.
class ResumedPlay : public testing::Test {
protected:
    // The game resumed at the cell of room (room_x, 0), as resume_game_at places it, and started.
    void resume_at(int room_x, int column, int row);
    // The same, ticked until it plays in that room.
    void play_at(int room_x, int column, int row);
    void TearDown() override;

    WorldFolder world_;
    std::unique_ptr<PlaySession> play_;
};
