/*
 * Plays the game one pass at a time for the tests and turns what changed into lines of a trace.
 * Waiting, menu keys and dialog reading all go through the same tick, so their passes are traced
 * as well. A tick runs the pass, lets go of the tapped keys and, while the game frame is current,
 * reads its group flags, the hooks heard by a Python wrapper and the save slot's file. The fixture
 * at the end writes the save slot before it builds the session, so that the game starts from it.
 */
#include "tests/game/play/play_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/data/python_bridge.h"
#include "engine/data/python_interpreter.h"
#include "engine/data/script_values.h"
#include "engine/objects/active.h"
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/play/room_grid.h"

namespace {

constexpr int position_every = 60;  // ticks between two notes of the player's place
// game_frame() casts the frame at this index to Frame3 unchecked, so the two must stay matched.
constexpr int game_frame_index = 2;

// Paired by position with load_step_names: record_room_load_step takes its bound from this array
// and reads the name at the same index, so both need the same length and order.
constexpr Frame3Group load_steps[] = {group_load_room,     group_place_player,     group_room_cleanup,
                                      group_room_contents, group_room_layering,    group_room_loaded_hook,
                                      group_room_finish,   group_blackout};
constexpr const char* load_step_names[] = {"stop sounds", "place player", "clean up",  "contents",
                                           "layering",    "loaded hook",  "finish",    "blackout"};

// A null result becomes the text "<error>", so a caller that turns the text into a number gets an
// exception from std::stoi.
std::string python_text(const std::string& expression)
{
    PyObject* value = eval_python(expression);
    std::string text = value ? PythonInterpreter::to_std_string(value) : "<error>";
    release_script_value(value);
    return text;
}

// A file that cannot be opened reads as an empty string; binary mode keeps the bytes as they are
// for comparing.
std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

}  // namespace

// The wording must match what record_hooks notes. A trace line has the tick number in front, so
// look for this text inside a line, not for equality.
std::string entered_at_cell(const std::string& room, int column, int row)
{
    return "entered room " + room + " at " + std::to_string(room_grid::middle_x(column) + 8) + "," +
           std::to_string(room_grid::middle_y(row));
}

void report_trace(const std::vector<std::string>& trace)
{
    if (testing::Test::HasFailure() || std::getenv("TARNOK_PRINT_TRACE"))
        for (const std::string& line : trace)
            std::cerr << line << "\n";
}

void resume_game_at(const WorldFolder& world, int room_x, int room_y, int column, int row)
{
    INI named("World", 0, 0, 0);
    named.load_string(world.read("World/World.ini"), false);
    INI save("Save Slot", 0, 0, 0);
    save.load_string(world.read("World/Default Saves/Red.ini"), false);
    // Just these five entries change; the rest of the default save goes into the slot as it was.
    save.write_number("General", "X Room", room_x);
    save.write_number("General", "Y Room", room_y);
    save.write_number("General", "X Position", column);
    save.write_number("General", "Y Position", row);
    save.write_number("General", "Direction", 1);
    std::ostringstream text;
    save.write_text(text);
    // Author "A" and title "T" give "Settings/A - T, Red.ini".
    world.write("Settings/" + named.read_string("General", "Author", "") + " - " +
                    named.read_string("General", "Title", "") + ", Red.ini",
                text.str());
}

PlaySession::PlaySession(const std::filesystem::path& world_root, HostWindow& window, OggVerdicts verdicts)
    : window_(window)
{
    // The run keeps working with the address of window_, which is declared before run_ and
    // therefore destroyed after it.
    run_ = std::make_unique<GameRun>(world_root, &window_, RunAudio::in_step, verdicts);
}

PlaySession::~PlaySession() = default;

void PlaySession::tick()
{
    // Read before the pass, so that the pass in which loading ends still has its steps noted.
    const bool loading = in_game_frame() && game_frame().group_flags[group_room_loading];
    const ThreadTimes before = this_thread_times();
    run_->pass();
    ++tick_;
    // Released after the pass, so the game has had one pass with the key down.
    for (int key : taps_)
        window_.release(key);
    taps_.clear();
    if (in_game_frame())
        trace_tick(loading);
    // Comes after the trace, so the watcher can already read this tick's lines; it runs outside
    // the game frame too.
    if (after_each_tick_)
        after_each_tick_();
    const ThreadTimes after = this_thread_times();
    if (playing())
        blocked_.add(before, after);
}

void PlaySession::trace_tick(bool loading)
{
    // Must come first: record_hooks reads a Python list that exists only once the spy is in place.
    spy_on_script_hooks();
    if (spying_)
        record_hooks();
    if (loading)
        record_room_load_step();
    if (tick_ % position_every == 0 && player())
        note("player at " + std::to_string(player()->x) + "," + std::to_string(player()->y) + " in " + room());
    record_save_slot();
}

// The condition is asked only after a tick, so at least one tick passes even if it holds already.
// A limit of 0 gives false without asking.
bool PlaySession::tick_until(const std::function<bool()>& condition, int limit)
{
    for (int i = 0; i < limit; ++i) {
        tick();
        if (condition())
            return true;
    }
    return false;
}

void PlaySession::ticks(int count)
{
    for (int i = 0; i < count; ++i)
        tick();
}

// The key goes down at once and comes up in the next tick(); without a further tick it stays down.
void PlaySession::tap(int key)
{
    window_.press(key);
    taps_.push_back(key);
}

void PlaySession::press_menu_keys(const std::vector<const char*>& names)
{
    for (const char* name : names) {
        tap(menu_key(name));
        // One tick with the key down and two with it up, so the same name twice in a row makes two
        // separate presses.
        ticks(3);
    }
}

std::vector<std::string> PlaySession::read_dialog(int lines)
{
    const int select = control_key("Select");
    std::vector<std::string> read;
    for (int line = 0; line < lines; ++line) {
        // A Select after the last line would be the room's again (a sign read anew).
        if (!tick_until([&] { return group_on(group_dialog_popup) || !group_on(group_dialog); }, 60) ||
            !group_on(group_dialog))
            break;
        // Time for the letters to appear. If some are still absent, an empty string is recorded
        // for this line and Select is tapped all the same.
        ticks(30);
        read.push_back(shown_dialog_line());
        tap(select);
        // The popup has to go first, or the next round's wait would end at once on the line just
        // read.
        tick_until([&] { return !group_on(group_dialog_popup); }, 60);
    }
    return read;
}

std::string PlaySession::shown_dialog_line() const
{
    auto* lines = in_game_frame() ? first_instance<DialogIni_10>(game_frame()) : nullptr;
    if (!lines || !group_on(group_dialog_popup))
        return "";
    // The speaker's name is written first, then the line. A letter shows frame n + 1 for the
    // character at n of the font's characters (frame 0 for one that the font lacks); spaces are
    // gaps, not letters.
    const TextGenerator_134 font(0, 0);
    const std::string settings = string_of(&font, TextGenerator_134::font_settings);
    const std::string marker = "Character Set=";
    // The leading space takes index 0, so a frame number indexes the string directly: with the
    // characters "ABC", frame 2 is B.
    const std::string characters = " " + settings.substr(settings.find(marker) + marker.size());
    std::string written;
    for (FrameObject* letter : tagged_letters(game_frame(), speak_text_tag))
        written += characters.at(static_cast<Active*>(letter)->current_frame_index());
    // The letters on screen carry no spaces, so the line is compared without them. Speaker "Tom"
    // and line "Hi there" show as "TomHithere", which ends with "Hithere".
    std::string text = string_of(lines, DialogIni_10::line_rest), letters = text;
    std::erase(letters, ' ');
    return written.ends_with(letters) ? text : "";
}

int PlaySession::control_key(const std::string& control) const
{
    auto* settings = first_instance<SettingsIni_192>(game_frame());
    return settings ? static_cast<int>(settings->read_number("Controls", control, -1)) : -1;
}

int PlaySession::menu_key(const std::string& name) const
{
    auto* keyboard = first_instance<KeyboardIni_5>(game_frame());
    return keyboard ? static_cast<int>(keyboard->read_number("Menu Keys", name, -1)) : -1;
}

// The group maps numbers to names, so it is searched backwards: an entry 87=W makes "W" give 87.
// The first match wins if a name occurs twice.
int PlaySession::key_named(const std::string& name) const
{
    auto* keyboard = first_instance<KeyboardIni_5>(game_frame());
    const int count = keyboard ? keyboard->key_count("Names") : 0;
    for (int index = 0; index < count; ++index)
        if (keyboard->key_value_at("Names", index) == name)
            return std::stoi(keyboard->key_name_at("Names", index));
    return -1;
}

bool PlaySession::in_game_frame() const
{
    return run_->manager().current_frame && run_->manager().current_frame->index == game_frame_index;
}

Frame3& PlaySession::game_frame() const
{
    return static_cast<Frame3&>(*run_->manager().frame_at(game_frame_index));
}

std::string PlaySession::room() const
{
    const GlobalValues& values = *run_->manager().global_values;
    return number_to_string(values.get(GlobalValue::room_x)) + "," + number_to_string(values.get(GlobalValue::room_y));
}

// The file is loaded anew on each call, so the answer follows the disk and not the settings the
// game holds in memory.
std::string PlaySession::stored_setting(const std::string& group, const std::string& key) const
{
    const GlobalStrings& strings = *run_->manager().global_strings;
    INI stored("Stored Settings", 0, 0, 0);
    const std::string file = "/Settings - " + strings.get(GlobalString::platform_name) + ".ini";
    stored.load_file(strings.get(GlobalString::save_folder) + file, true, false);
    return stored.read_string(group, key, "");
}

FrameObject* PlaySession::player() const
{
    if (!in_game_frame())
        return nullptr;
    SelectionList players = game_frame().qualifier_instances(qualifier_player);
    return players.empty() ? nullptr : players.front();
}

// Take trace().size() before an action and pass it as from to get only the lines that came after;
// a position past the end finds nothing.
std::vector<std::string> PlaySession::lines_with(const std::string& text, std::size_t from) const
{
    std::vector<std::string> found;
    for (std::size_t i = from; i < trace_.size(); ++i)
        if (trace_[i].find(text) != std::string::npos)
            found.push_back(trace_[i]);
    return found;
}

void PlaySession::note(const std::string& line)
{
    trace_.push_back(std::to_string(tick_) + ": " + line);
}

// Every start of the game frame runs the main script afresh, which defines the hook anew; the
// spy wraps it once per start, when the game start has run.
void PlaySession::spy_on_script_hooks()
{
    // While the start is under way the old wrapper counts as lost; the first later tick without
    // this flag wraps the new hook.
    if (game_frame().group_flags[group_game_start]) {
        spying_ = false;
        return;
    }
    if (spying_)
        return;
    // The arguments are joined by spaces, so script_call('room_loaded', 1, 0) is heard as
    // "room_loaded 1 0". The wrapper hands back the hook's own result, so the game's call still
    // gets its answer. If exec_python reports failure, spying_ stays false and the next tick tries
    // again.
    spying_ = exec_python("heard_hooks = []\n"
                          "def spy_on(hook):\n"
                          "    def spy(*arguments):\n"
                          "        heard_hooks.append(' '.join(str(a) for a in arguments))\n"
                          "        return hook(*arguments)\n"
                          "    return spy\n"
                          "script_call = spy_on(script_call)\n");
}

void PlaySession::record_hooks()
{
    const int count = std::stoi(python_text("len(heard_hooks)"));
    for (int i = 0; i < count; ++i) {
        const std::string hook = python_text("heard_hooks[" + std::to_string(i) + "]");
        note("hook " + hook);
        // True when the text begins with room_loaded. The player's place is read after the whole
        // pass, so it may differ from the place at the moment of the call.
        if (hook.rfind("room_loaded", 0) == 0)
            note("entered room " + room() + (player() ? " at " + std::to_string(player()->x) + "," +
                                                            std::to_string(player()->y)
                                                      : std::string()));
    }
    // Emptied so that the next tick does not note the same calls again.
    exec_python("heard_hooks.clear()\n");
}

// Several steps can be on after one pass; they are noted in array order. As this runs only for
// ticks that began while loading, "playing in" marks the change into play and is not repeated on
// every tick.
void PlaySession::record_room_load_step()
{
    for (int step = 0; step < int(std::size(load_steps)); ++step)
        if (game_frame().group_flags[load_steps[step]])
            note("room load step " + std::to_string(step) + " " + load_step_names[step]);
    if (game_frame().group_flags[group_running_game])
        note("playing in " + room());
}

void PlaySession::record_save_slot()
{
    const GlobalStrings& strings = *run_->manager().global_strings;
    const std::string slot =
        read_file(strings.get(GlobalString::save_folder) + "/" + strings.get(GlobalString::save_name) + ".ini");
    if (!slot_seen_) {
        // What the slot held when the game frame started is no save of this session.
        slot_seen_ = true;
        last_slot_ = slot;
        return;
    }
    // Contents are compared, not file times, so a save that writes identical bytes leaves no line.
    if (slot == last_slot_)
        return;
    last_slot_ = slot;
    INI saved("Save Slot", 0, 0, 0);
    saved.load_string(slot, false);
    note("saved: room " + saved.read_string("General", "X Room", "?") + "," + saved.read_string("General", "Y Room", "?") +
         " cell " + saved.read_string("General", "X Position", "?") + "," +
         saved.read_string("General", "Y Position", "?"));
}

void ResumedPlay::resume_at(int room_x, int column, int row)
{
    resume_game_at(world_, room_x, 0, column, row);
    play_ = std::make_unique<PlaySession>(world_.root());
}

void ResumedPlay::play_at(int room_x, int column, int row)
{
    resume_at(room_x, column, row);
    // A failed ASSERT leaves only this helper, not the test that called it; a test that cannot go
    // on without the room has to check HasFatalFailure() itself.
    ASSERT_TRUE(play_->tick_until([&] { return play_->playing(); }, 300)) << "the room never became playable";
    ASSERT_EQ(play_->room(), std::to_string(room_x) + ",0");
}

void ResumedPlay::TearDown()
{
    // A test that never resumed a game has no session to report.
    if (play_)
        report_trace(play_->trace());
}
