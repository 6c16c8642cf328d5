// The game state and debug functions: the program's end, another game, the adventures' save
// slots, the game's mode, adventure and tutorial setting, the player's death and the debug
// messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/media.h"
#include "engine/core/paths.h"
#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/game/events/room_play_test.h"

namespace {

namespace fs = std::filesystem;

constexpr int player_variables_type = 58;

class GameState : public GameFrameTest {
protected:
    // The slot file of an adventure in the generated world's save folder.
    fs::path slot(const std::string& adventure)
    {
        return world.root() / "Settings" / ("Tarnok Project - Little Hollowmere, " + adventure + ".ini");
    }
    void make_slot(const std::string& adventure)
    {
        std::ofstream(slot(adventure)) << "[General]\nX Room=0\n";
    }
};

TEST_F(GameState, ModeAdventureAndTutorialAreReadFromTheGlobalStrings)
{
    game->strings().set(GlobalString::game_mode, "Game");
    game->strings().set(GlobalString::adventure, "Main");
    EXPECT_EQ(call("f.game_mode()"), "'Game'");
    EXPECT_EQ(call("f.game_adventure()"), "'Main'");
    struct Case {
        const char* setting;
        const char* enabled;
    } cases[] = {{"Enabled", "True"}, {"enabled", "False"}, {"Disabled", "False"}, {"", "False"}};
    for (const Case& c : cases) {
        game->strings().set(GlobalString::tutorial, c.setting);
        EXPECT_EQ(call("f.game_tutorial_is_enabled()"), c.enabled) << c.setting;
    }
}

TEST_F(GameState, ASlotExistsWhenItsFileCanBeRead)
{
    EXPECT_EQ(call("f.game_exists('Main')"), "False");
    make_slot("Main");
    EXPECT_EQ(call("f.game_exists('Main')"), "True");
    // The empty adventure names the file with nothing between ", " and ".ini".
    EXPECT_EQ(call("f.game_exists('')"), "False");
    make_slot("");
    EXPECT_EQ(call("f.game_exists('')"), "True");
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 0.0);  // the success flag, inverted
}

TEST_F(GameState, ErasingRemovesTheSlotFile)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(call("f.game_erase('Main')"), "False");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 1.0);
    make_slot("Main");
    EXPECT_EQ(call("f.game_erase('Main')"), "True");
    EXPECT_FALSE(fs::exists(slot("Main")));
}

TEST_F(GameState, ErasingASlotThatCannotBeRemovedStillGivesTrue)
{
    // A folder by the slot's name opens for reading but is not removed while it holds a file.
    fs::create_directories(slot("Stuck"));
    std::ofstream(slot("Stuck") / "inside") << "x";
    testing::internal::CaptureStdout();
    EXPECT_EQ(call("f.game_erase('Stuck')"), "True");
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.rfind("Could not remove ./Settings/Tarnok Project - Little Hollowmere, Stuck.ini", 0), 0u)
        << output;
}

// An adventure whose slot file would lie outside the save folder is refused: the world root's
// "Outside.ini" is neither found nor erased. A refusal is printed once per run for its name. A
// name that only climbs about inside the save folder is no fault.
TEST_F(GameState, AnAdventureNameOutsideTheSaveFolderIsRefused)
{
    std::ofstream(world.root() / "Outside.ini") << "[General]\n";
    const struct {
        const char* function;
        const char* name;
        bool named;  // false: refused before in this run
    } refused[] = {{"game_exists", "/../../Outside", true},
                   {"game_erase", "/../.././Outside", true},
                   {"game_exists", "/../../Outside", false}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.function) + " " + c.name);
        testing::internal::CaptureStdout();
        EXPECT_EQ(call(std::string("f.") + c.function + "('" + c.name + "')"), "False");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  c.named ? std::string("Refusing a save file outside the save folder: Tarnok Project - Little "
                                        "Hollowmere, ") +
                                c.name + "\n"
                          : "");
    }
    EXPECT_TRUE(fs::exists(world.root() / "Outside.ini"));
    // Out of a folder of the save folder and back: still the save folder, and no refusal.
    make_slot("Red");
    testing::internal::CaptureStdout();
    EXPECT_EQ(call("f.game_exists('/../Tarnok Project - Little Hollowmere, Red')"), "True");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GameState, GameLoadAsksForTheJumpToGameFrame)
{
    EXPECT_EQ(call("f.game_load('Chapter Select', 'Epilogue')"), "None");
    EXPECT_EQ(game->strings().get(GlobalString::game_mode), "Chapter Select");
    EXPECT_EQ(game->strings().get(GlobalString::adventure), "Epilogue");
    EXPECT_EQ(frame().next_frame, 4);
    game->pass();
    EXPECT_EQ(game->manager().current_frame->index, 4);
}

// The channels that hold a sound that has not stopped.
std::vector<int> sounding_channels(Media& media)
{
    std::vector<int> sounding;
    for (int channel = 0; channel < sound_channel_count; ++channel) {
        if (!media.sound_channels[channel].is_free())
            sounding.push_back(channel);
    }
    return sounding;
}

TEST_F(GameState, TheJumpToGameFrameSilencesEveryChannelInItsFirstTick)
{
    Media& media = *game->manager().media;
    EXPECT_EQ(call("f.music_playoneshot('Hollow Theme')"), "True");
    for (int tick = 0; tick < 10 && sounding_channels(media).empty(); ++tick)
        game->pass();
    const std::vector<int> before = sounding_channels(media);
    ASSERT_FALSE(before.empty()) << "the song never reached a channel";
    call("f.game_load('Game', 'Main')");
    game->pass();
    ASSERT_EQ(game->manager().current_frame->index, 4);
    game->pass();
    EXPECT_EQ(sounding_channels(media), std::vector<int>{}) << "sounding before: " << testing::PrintToString(before);
    EXPECT_EQ(game->manager().current_frame->index, 4) << "half a second has not passed";
}

TEST_F(GameState, DebugStopAfterGameLoadEndsOnTheErrorFrame)
{
    call("f.game_load('Game', 'Main')");
    EXPECT_EQ(call("f.debug_stop('abc')"), "None");
    EXPECT_EQ(game->strings().get(GlobalString::error_message), "[Stop]\r\n\r\nabc\r\n\r\n");
    call("f.debug_stop(2)");
    EXPECT_EQ(game->strings().get(GlobalString::error_message), "[Stop]\r\n\r\nabc\r\n\r\n[Stop]\r\n\r\n2\r\n\r\n");
    game->pass();
    EXPECT_EQ(game->manager().current_frame->index, 3);
}

TEST_F(GameState, GameEndSetsTheQuitFlag)
{
    EXPECT_EQ(call("f.game_end()"), "None");
    EXPECT_TRUE(frame().quit);
}

// A room in play, where no death is under way.
class GameStateInPlay : public RoomPlayTest {};

TEST_F(GameStateInPlay, TriggeredDeathCarriesItsCauseToTheDeathGroup)
{
    ASSERT_FALSE(frame().flag_is_set(group_death));
    EXPECT_EQ(call("f.game_trigger_death('Lava', 7)"), "None");
    FrameObject& variables = first(player_variables_type);
    EXPECT_EQ(variables.strings->get(CommonPlayerVariablesResettedOnDeath_69::death_cause), "Lava");
    EXPECT_EQ(variables.values->get(CommonPlayerVariablesResettedOnDeath_69::death_delay), 7.0);
    EXPECT_TRUE(frame().flag_is_set(group_death));
    call("f.game_trigger_death(3, 0)");
    EXPECT_EQ(variables.strings->get(CommonPlayerVariablesResettedOnDeath_69::death_cause), "3");
}

TEST_F(GameState, DebugConsolePrintsOneLine)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(call("f.debug_console('hello')"), "None");
    call("f.debug_console(42)");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Python] hello\n[Python] 42\n");
}

}  // namespace
