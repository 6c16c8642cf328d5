// The game start: the save data it chooses, the save name, the flag of the world's default game,
// the inventory cursor and the master volume without the window's focus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/media.h"
#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"
#include "tests/support/game_run.h"

namespace {

// The game run until its game frame has started; the test prepares, then start() runs the game
// frame's first pass: the game start, and the first step of the first room's load.
class GameStart : public testing::Test {
protected:
    void SetUp() override
    {
        game.reset();
        game = std::make_unique<GameRun>(world.root());
        ASSERT_TRUE(game->run_until_frame(2, 30)) << game->output();
    }
    void start()
    {
        game->pass();
        ASSERT_FALSE(frame().group_flags[group_game_start]) << "the game start runs once";
    }
    Frame3& frame() { return static_cast<Frame3&>(*game->manager().current_frame); }
    INI& save() { return *first_instance<Savedata_85>(frame()); }
    INI& world_ini() { return *first_instance<WorldIni_2>(frame()); }
    std::string slot_path()
    {
        return game->strings().get(GlobalString::save_folder) + "/Tarnok Project - Little Hollowmere, Red.ini";
    }

    WorldFolder world;
    std::unique_ptr<GameRun> game;
};

TEST_F(GameStart, TheSaveDataComeFromTheSlotOrTheDefaultSaves)
{
    struct Case {
        const char* name;
        const char* mode;
        bool slot_written;
        double room_x;  // 5 from the slot, 7 from the mode's default save, 0 from the adventure's
    } cases[] = {
        {"a game with a save slot", "Game", true, 5},
        {"a game without one", "Game", false, 0},
        {"another mode, whatever slots exist", "Tutorial", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        world.write("World/Default Saves/Tutorial.ini", "[General]\nX Room=7\n");
        std::remove(slot_path().c_str());
        if (c.slot_written)
            std::ofstream(slot_path()) << "[General]\nX Room=5\n";
        game->strings().set(GlobalString::game_mode, c.mode);
        start();
        EXPECT_EQ(save().read_number("General", "X Room", -1), c.room_x);
        EXPECT_EQ(save().current_group, "General");
    }
}

TEST_F(GameStart, TheSaveNameIsAuthorTitleAndAdventure)
{
    start();
    EXPECT_EQ(game->strings().get(GlobalString::save_name), "Tarnok Project - Little Hollowmere, Red");
}

TEST_F(GameStart, AnEmptyAuthorAndTitleLeaveOnlyTheSeparators)
{
    world_ini().write_string("General", "Author", "");
    world_ini().write_string("General", "Title", "");
    start();
    EXPECT_EQ(game->strings().get(GlobalString::save_name), " - , Red");
}

TEST_F(GameStart, OnlyTheWorldsDefaultGameKeepsItsProgressOnExit)
{
    struct Case {
        const char* name;
        const char* adventure;
        const char* mode;
        double default_game;
    } cases[] = {
        {"the default adventure in the default mode", "Red", "Game", 1},
        {"the default adventure in the return mode", "Red", "Return", 1},
        {"another adventure", "Side", "Game", 0},
        {"another mode", "Red", "Tutorial", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        world_ini().write_string("General", "Return Game Mode", "Return");
        game->strings().set(GlobalString::adventure, c.adventure);
        game->strings().set(GlobalString::game_mode, c.mode);
        FrameObject* selector = first_instance<MainMenuSelector_240>(frame());
        const int direction = selector->get_direction();
        start();
        EXPECT_EQ(game->values().get(GlobalValue::default_world_mode), c.default_game);
        EXPECT_EQ(selector->get_direction(), c.default_game == 1 ? direction : 1);
    }
}

TEST_F(GameStart, TheInventoryCursorStartsOnTheFirstItemOwnedFromTheStart)
{
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "an item owned from the start" : "none owned");
        SetUp();
        world.write("World/Items/Inventory (Red).ini",
                    std::string("[General]\n0=aaaaaa;bbbbbb;cccccc\n[Lamp]\nInventory Position=cccccc\nDefault=") +
                        (owned ? "True" : "False") + "\n");
        FrameObject* cursor = first_instance<InventoryCursor_128>(frame());
        const int x = cursor->x, y = cursor->y;
        start();
        const SelectionList& cells = type_instances<ItemInventory_132>(frame());
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cursor->x, owned ? cells.front()->x : x);
        EXPECT_EQ(cursor->y, owned ? cells.front()->y : y);
        EXPECT_EQ(cursor->layer_index, 10);
    }
}

// The test window is hidden and has no focus: the sound starts silent and rises as play runs.
TEST_F(GameStart, WithoutTheFocusTheSoundStartsSilent)
{
    start();
    EXPECT_EQ(game->manager().media->get_master_volume(), 0);
}

TEST_F(GameStart, LaysOutTheSettingsMenuFromTheStoredSettings)
{
    INI& settings = *first_instance<SettingsIni_192>(frame());
    settings.write_string("General", "Window Mode", "Full Screen");
    settings.write_number("Sound", "Music Volume", 35);
    start();
    EXPECT_EQ(first_instance<WindowMode_219>(frame())->text, "Window Mode: Full Screen");
    EXPECT_FALSE(first_instance<WindowMode_219>(frame())->visible) << "the pages stay hidden until opened";
    EXPECT_EQ(value_of(first_instance<MusicVolume_210>(frame()), MusicVolume_210::volume_percent), 35);
    EXPECT_EQ(settings.current_group, "Controls") << "the player's keys are read from it";
    EXPECT_EQ(type_instances<AmbianceEmitter_154>(frame()).size(), 8u);
}

// An adventure or a game mode names files of the world's folder (and the adventure the save slot
// in the save folder); each file is read unless it would lie outside its folder, which one line
// says, and a name may lead through another folder of the world. Each case's names are its own:
// a name is refused in one line once per run.
TEST_F(GameStart, OnlyNamesThatLeadOutsideTheWorldReadNothing)
{
    std::ofstream(world.root() / ".." / "elsewhere.ini") << "[General]\nX Room=9\n";
    world.write("World/Ambiance/Chart.ini", "[General]\nX Room=4\n");
    const std::string slot_prefix = "Refusing a save file outside the save folder: Tarnok Project - Little Hollowmere, ";
    struct Case {
        const char* name;
        std::string adventure, mode;
        double room_x;                      // -1: no save data read
        std::vector<std::string> refused;  // the lines that refuse a name, in order
    } cases[] = {
        // From a folder of "World" to beside the game: its default save and its slot.
        {"an adventure", "../../../elsewhere", "Game", -1,
         {"Refusing a path outside the world folder: ../../../elsewhere", slot_prefix + "../../../elsewhere"}},
        // Its inventory, "Inventory (../.././../elsewhere)", stays in the world.
        {"an adventure in another mode", "../.././../elsewhere", "Trial", -1, {}},
        {"a game mode", "Red", "../../.././elsewhere", -1,
         {"Refusing a path outside the world folder: ../../.././elsewhere"}},
        {"a game mode in another folder of the world", "Red", "../Ambiance/Chart", 4, {}},
        {"an adventure in another folder of the world", "../Ambiance/Chart", "Game", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        game->strings().set(GlobalString::adventure, c.adventure);
        game->strings().set(GlobalString::game_mode, c.mode);
        const std::size_t printed_before = game->output().size();
        start();
        const std::string output = game->output().substr(printed_before);
        EXPECT_EQ(save().read_number("General", "X Room", -1), c.room_x) << output;
        std::vector<std::string> refusals;
        for (std::size_t at = output.find("Refusing"); at != std::string::npos; at = output.find("Refusing", at + 1))
            refusals.push_back(output.substr(at, output.find('\n', at) - at));
        EXPECT_EQ(refusals, c.refused);
        EXPECT_THAT(output, testing::Not(testing::HasSubstr("elsewhere.ini")));
    }
}

// The world's global script does not compile: its error names the file and the line once, and the
// rooms' own scripts still hear their events (the meadow's shows the tutorial's first hint).
TEST(GameStartScripts, ABrokenGlobalScriptIsNamedOnceAndTheRoomScriptsGoOn)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    WorldFolder world;
    std::string script = world.read("World/Global Script.py");
    const std::size_t third_line = script.find('\n', script.find('\n') + 1) + 1;
    script.insert(third_line, "def broken(:\n");
    world.write("World/Global Script.py", script);

    testing::internal::CaptureStderr();
    std::string output;
    bool playing = false;
    std::size_t hints = 0;
    {
        GameRun game(world.root());
        if (game.run_until_frame(2, 30)) {
            auto& frame = static_cast<Frame3&>(*game.manager().current_frame);
            for (int pass = 0; pass < 120 && !playing; ++pass) {
                game.pass();
                playing = frame.group_flags[group_running_game] != 0;
            }
            hints = type_instances<ControlHint_197>(frame).size();
        }
        output = game.output();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(playing) << output << errors;
    EXPECT_EQ(output.find("Error!\n"), output.rfind("Error!\n")) << output;
    EXPECT_THAT(output, testing::HasSubstr("Error!\n"));
    EXPECT_THAT(errors, testing::HasSubstr("File \"./World/Global Script.py\", line 3\n"));
    EXPECT_THAT(errors, testing::HasSubstr("SyntaxError"));
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr("KeyError")));
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("[Python] Little Hollowmere: starting")));  // the global script's
    EXPECT_EQ(hints, 1u);
}

}  // namespace
