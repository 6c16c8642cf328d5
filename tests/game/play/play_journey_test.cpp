// The game played as a player plays it: from the start-up frame through the first room, into the
// hermit's clearing with his lines, through the settings menu, into the lava pit and back from the
// checkpoint, to the save point, over the pit to the acorn with its pick-up notice, into the
// inventory that holds it and the map, and from the save again after a fresh start. The journey runs
// twice, in two copies of the world, and must write the same trace.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_grid.h"
#include "tests/support/watchdog_process.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
namespace fs = std::filesystem;

// Where the world's clearing (room 1,0) keeps its checkpoint and its save point, and the column
// to jump from over its pit.
constexpr int checkpoint_column = 6, save_point_column = 10, floor_row = 15, jump_column = 13;
constexpr int jump_hold_ticks = 20;

// The tick of the first trace line with the text, or -1.
int tick_of(const std::vector<std::string>& trace, const std::string& text, std::size_t from = 0)
{
    for (std::size_t i = from; i < trace.size(); ++i)
        if (trace[i].find(text) != std::string::npos)
            return std::stoi(trace[i]);
    return -1;
}

// The index of the first trace line with the text at or after `from`, or the trace's size.
std::size_t line_of(const std::vector<std::string>& trace, const std::string& text, std::size_t from = 0)
{
    for (std::size_t i = from; i < trace.size(); ++i)
        if (trace[i].find(text) != std::string::npos)
            return i;
    return trace.size();
}

class PlayJourney : public testing::Test {
protected:
    // Walks, reads, opens and closes as the journey goes; each check is made where it happens.
    void journey(PlaySession& play);
    void walk_into_the_clearing(PlaySession& play);
    void read_the_hermits_greeting(PlaySession& play);
    void turn_the_sound_up(PlaySession& play);
    void take_the_acorn(PlaySession& play);
    void look_into_the_inventory_and_the_map(PlaySession& play);
    void die_in_the_pit(PlaySession& play);
    void save_at_the_save_point(PlaySession& play);
};

void PlayJourney::journey(PlaySession& play)
{
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    // The first room loads in eight passes, one step per pass, and play starts in the last.
    const std::vector<std::string>& trace = play.trace();
    const int first_pass = tick_of(trace, "room load step 0");
    ASSERT_GE(first_pass, 0);
    const char* steps[] = {"step 0 stop sounds", "step 1 place player", "step 2 clean up", "step 3 contents",
                           "step 4 layering",    "step 5 loaded hook",  "step 6 finish",   "step 7 blackout"};
    for (int step = 0; step < 8; ++step)
        EXPECT_EQ(tick_of(trace, steps[step]), first_pass + step) << steps[step];
    EXPECT_EQ(tick_of(trace, "playing in 0,0"), first_pass + 7);
    EXPECT_EQ(tick_of(trace, "hook room_loaded Startup"), first_pass + 5);
    ASSERT_NE(play.player(), nullptr);
    EXPECT_EQ(play.player()->x, room_grid::middle_x(3) + 8) << "the start cell, 8 pixels towards the facing";

    walk_into_the_clearing(play);
    read_the_hermits_greeting(play);
    turn_the_sound_up(play);
    die_in_the_pit(play);
    save_at_the_save_point(play);
    take_the_acorn(play);
    look_into_the_inventory_and_the_map(play);
}

void PlayJourney::walk_into_the_clearing(PlaySession& play)
{
    const std::size_t from = play.trace().size();
    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.room() == "1,0" && play.playing(); }, 600));
    play.release(right);
    const std::vector<std::string>& trace = play.trace();
    const std::size_t leaving = line_of(trace, "hook room_leaving Right", from);
    const std::size_t loaded = line_of(trace, "hook room_loaded Normal", from);
    EXPECT_LT(leaving, loaded) << "the room is left before the next one loads";
    ASSERT_LT(loaded, trace.size());
    EXPECT_THAT(trace[loaded + 1], HasSubstr("entered room 1,0 at 0,")) << "on the left edge, where it came in";
    EXPECT_THAT(play.lines_with("room load step 1", from), IsEmpty()) << "a change of room keeps the player";
}

// The hermit speaks when the clearing first loads; Select reads on, line by line.
void PlayJourney::read_the_hermits_greeting(PlaySession& play)
{
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_dialog_popup); }, 120));
    EXPECT_FALSE(play.group_on(group_in_room_play)) << "the room stands still while the hermit speaks";
    // The third line shows his signpost where its text would stand.
    EXPECT_THAT(play.read_dialog(), ElementsAre("Well now, a visitor. Few find their way into the hollow.",
                                                "The path runs east, and east again brings you home.", "",
                                                "Home again? Then I shall never be lost!"));
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_in_room_play); }, 60));
    EXPECT_THAT(play.trace(), Contains(HasSubstr("hook dialog_popup Hermit Greeting 0")));
    EXPECT_THAT(play.trace(), Contains(HasSubstr("hook dialog_complete Hermit Greeting")));
}

// Escape opens the menu; Settings, Volume, the sound volume, ten ticks of Right; it is kept in the
// settings file; Escape goes back, page by page, to the game.
void PlayJourney::turn_the_sound_up(PlaySession& play)
{
    const int escape = play.menu_key("Open and Close"), down = play.menu_key("Down");
    const int select = play.menu_key("Select"), right = play.menu_key("Right");
    const auto stored_volume = [&] { return std::stod(play.stored_setting("Sound", "Sound Volume")); };
    const double volume = stored_volume();
    const auto press = [&](int key) {
        play.tap(key);
        play.ticks(3);
    };
    press(escape);
    ASSERT_TRUE(play.group_on(group_settings_menu));
    EXPECT_FALSE(play.group_on(group_in_room_play));
    press(down);
    press(select);
    ASSERT_TRUE(play.group_on(group_settings_main_page));
    press(down);
    press(select);
    ASSERT_TRUE(play.group_on(group_settings_volume_value));
    press(select);
    ASSERT_TRUE(play.group_on(group_settings_volume));
    play.hold(right);
    play.ticks(10);
    play.release(right);
    press(select);
    EXPECT_EQ(stored_volume(), volume + 10);
    for (int page = 0; page < 3; ++page)
        press(escape);
    EXPECT_FALSE(play.group_on(group_settings_menu));
    EXPECT_TRUE(play.group_on(group_in_room_play));
}

// A jump over the pit, and walking onto the acorn beyond it takes it: it leaves the room, and the
// notice at the bottom of the screen shows the one item gained.
void PlayJourney::take_the_acorn(PlaySession& play)
{
    const std::size_t from = play.trace().size();
    Frame3& frame = play.game_frame();
    const int right = play.control_key("Right"), jump = play.control_key("Up");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.player() && play.player()->x >= room_grid::middle_x(jump_column); }, 100));
    play.hold(jump);
    play.ticks(jump_hold_ticks);
    play.release(jump);
    ASSERT_TRUE(play.tick_until([&] { return !play.lines_with("hook sprite_item_touched", from).empty(); }, 200));
    play.release(right);
    EXPECT_THAT(play.lines_with("hook death", from), IsEmpty()) << "the jump fell short of the pit's far side";
    EXPECT_THAT(play.lines_with("hook sprite_item_touched", from), ElementsAre(HasSubstr("Acorn")));
    auto* grid = first_instance<TransactionGrid_185>(frame);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(play.tick_until([&] { return grid->visible; }, 30)) << "no pick-up notice";
    EXPECT_EQ(first_instance<TransactionIni_186>(frame)->read_number("Transaction", "Acorn", 0), 1);
    EXPECT_EQ(type_instances<ItemTransaction_187>(frame).size(), 1u) << "one item on the notice";
    EXPECT_TRUE(first_instance<TransactionBackground_189>(frame)->visible);
    EXPECT_TRUE(type_instances<ItemSprite_129>(frame).empty()) << "the acorn is still in the room";
}

void PlayJourney::look_into_the_inventory_and_the_map(PlaySession& play)
{
    const int inventory = play.control_key("Inventory"), quick_map = play.control_key("Quick Map");
    play.tap(inventory);
    play.ticks(5);
    EXPECT_TRUE(play.group_on(group_inventory));
    const SelectionList& items = type_instances<ItemInventory_132>(play.game_frame());
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](FrameObject* item) {
        return item->visible && string_of(item, ItemInventory_132::item) == "Acorn";
    })) << "the acorn is not in the inventory";
    play.tap(inventory);
    play.ticks(5);
    EXPECT_FALSE(play.group_on(group_inventory));
    // The quick map shows while its key is held.
    play.hold(quick_map);
    play.ticks(20);
    EXPECT_TRUE(play.group_on(group_map_screen));
    play.release(quick_map);
    play.ticks(20);
    EXPECT_FALSE(play.group_on(group_map_screen));
    EXPECT_TRUE(play.group_on(group_in_room_play));
}

// Past the checkpoint and the save point into the lava; the room loads again with the player at
// the checkpoint.
void PlayJourney::die_in_the_pit(PlaySession& play)
{
    const std::size_t from = play.trace().size();
    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return !play.lines_with("hook death", from).empty(); }, 600));
    play.release(right);
    ASSERT_TRUE(play.tick_until([&] { return !play.lines_with("hook room_loaded After Death", from).empty(); }, 300));
    EXPECT_THAT(play.lines_with("hook death", from), ElementsAre(HasSubstr("hook death Lava")));
    const std::vector<std::string> entered = play.lines_with("entered room", from);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_THAT(entered[0], HasSubstr(entered_at_cell("1,0", checkpoint_column, floor_row)));
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 30));
}

// Right to the save point, Select: the save slot holds the clearing and the save point's cell.
void PlayJourney::save_at_the_save_point(PlaySession& play)
{
    const std::size_t from = play.trace().size();
    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.player() && play.player()->x >= room_grid::middle_x(save_point_column); }, 300));
    play.release(right);
    play.ticks(40);  // coming to a stop on the save point
    play.tap(play.control_key("Select"));
    play.ticks(5);
    EXPECT_THAT(play.lines_with("saved:", from),
                ElementsAre(HasSubstr("saved: room 1,0 cell " + std::to_string(save_point_column) + "," +
                                               std::to_string(floor_row))));
}

TEST_F(PlayJourney, FromTheStartThroughTheClearingAndBackFromTheSave)
{
    WorldFolder world;
    std::vector<std::string> first_trace;
    {
        PlaySession play(world.root());
        journey(play);
        first_trace = play.trace();
        report_trace(first_trace);
    }
    if (HasFailure())
        return;

    // A fresh start of the game resumes the save: the clearing, at the save point.
    {
        PlaySession resumed(world.root());
        ASSERT_TRUE(resumed.tick_until([&] { return resumed.playing(); }, 300));
        EXPECT_EQ(resumed.room(), "1,0");
        EXPECT_THAT(resumed.lines_with("entered room"),
                    ElementsAre(HasSubstr(entered_at_cell("1,0", save_point_column, floor_row))));
    }

    // The same keys in a fresh copy of the world give the same game.
    WorldFolder second_world;
    PlaySession again(second_world.root());
    journey(again);
    EXPECT_EQ(again.trace(), first_trace);
}

// The game's files beside another program that holds locks on the save folder and the save slot
// (a backup program, a second game) and on a temporary of a save of its own, stopped in the middle:
// the game starts, writes its settings, plays and saves at the save point without waiting for it.
// The other's temporary is left to it; one that a killed save left behind is removed by the save.
TEST_F(PlayJourney, SavesWithoutWaitingForAnotherProgramHoldingTheSaveFolder)
{
    WorldFolder world;
    resume_game_at(world, 0, 0, 3, floor_row);  // where a new game starts, with a slot to hold
    const std::string slot = "Tarnok Project - Little Hollowmere, Red.ini";
    const fs::path folder = world.root() / "Settings";
    const std::string abandoned = "." + slot + ".0123456789abcdef.tmp", held = "." + slot + ".fedcba9876543210.tmp";
    world.write("Settings/" + abandoned, "what a killed save wrote");
    world.write("Settings/" + held, "what a stopped save is writing");
    WatchdogProcess holder(
        [&] { return lock_every_way(folder) && lock_every_way(folder / slot) && lock_every_way(folder / held); }, [] {});
    ASSERT_TRUE(holder.held());

    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    EXPECT_NE(play.stored_setting("General", "Window Mode"), "") << "the settings were written at the start";
    walk_into_the_clearing(play);
    read_the_hermits_greeting(play);
    save_at_the_save_point(play);
    play.ticks(10);
    EXPECT_TRUE(holder.released_in_order()) << "the game waited for the other program to let go";

    EXPECT_FALSE(fs::exists(folder / abandoned)) << "the save removes what a killed save left";
    EXPECT_EQ(world.read("Settings/" + held), "what a stopped save is writing") << "a live save's temporary is its own";
    EXPECT_THAT(world.read("Settings/" + slot), HasSubstr("X Position=" + std::to_string(save_point_column)));
    report_trace(play.trace());
}

// A world whose title makes its save slot's name 240 bytes long, and its achievements file's 249:
// the game writes its settings, the achievement that a game in the first room wins at once and its
// save at the save point, as it does for a short title, and names no failed save.
TEST_F(PlayJourney, SavesAWorldWhoseTitleMakesItsFileNamesLong)
{
    WorldFolder world;
    const std::string title = "Little Hollowmere, a Lo" + std::string(184, 'o') + "ng Tale";
    INI world_data("World", 0, 0, 0);
    world_data.load_string(world.read("World/World.ini"), false);
    world_data.write_string("General", "Title", title);
    std::ostringstream text;
    world_data.write_text(text);
    world.write("World/World.ini", text.str());
    const std::string slot = "Tarnok Project - " + title + ", Red.ini";
    const std::string achievements = "Tarnok Project - " + title + ", Achievements.ini";
    ASSERT_EQ(slot.size(), 240u);
    resume_game_at(world, 0, 0, 3, floor_row);

    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    walk_into_the_clearing(play);
    read_the_hermits_greeting(play);
    save_at_the_save_point(play);

    EXPECT_THAT(world.read("Settings/" + slot), HasSubstr("X Position=" + std::to_string(save_point_column)));
    EXPECT_THAT(world.read("Settings/" + achievements), HasSubstr("First Steps=1"));
    EXPECT_THAT(play.run().output(), Not(HasSubstr("save failed")));
    std::vector<std::string> saved;
    for (const auto& entry : fs::directory_iterator(world.root() / "Settings"))
        saved.push_back(entry.path().filename().string());
    EXPECT_THAT(saved, testing::UnorderedElementsAre("Settings - Tarnok Windows.ini", achievements, slot));
    report_trace(play.trace());
}

}  // namespace
