// The achievement functions: the system and its title, the list of the world's achievements, and
// the unlocked state that the built-in system keeps in its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/watchdog_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int achievements_savedata_type = 9;
constexpr int achievements_ini_type = 10;
constexpr int achievement_icon_type = 192;

// A room in play.
class Achievements : public RoomPlayTest {
protected:
    INI& unlocked() { return ini(achievements_savedata_type); }
    fs::path file() { return world.root() / "Settings" / "Tarnok Project - Little Hollowmere, Achievements.ini"; }
};

TEST_F(Achievements, SystemTitleAndListComeFromTheWorld)
{
    EXPECT_EQ(call("f.achievement_system()"), "'Internal'");
    EXPECT_EQ(call("f.achievement_title()"), "'Little Hollowmere'");
    EXPECT_EQ(call("f.achievement_list()"), "['Far Side', 'First Steps']");
    // Another system has no title here, and the list does not depend on the system.
    game->strings().set(GlobalString::achievement_system, "Elsewhere");
    EXPECT_EQ(call("f.achievement_system()"), "'Elsewhere'");
    EXPECT_EQ(call("f.achievement_title()"), "''");
    EXPECT_EQ(call("f.achievement_list()"), "['Far Side', 'First Steps']");
}

TEST_F(Achievements, DefinitionsWithOnlyTheirGeneralGroupListNothing)
{
    INI& definitions = ini(achievements_ini_type);
    definitions.delete_group("Far Side");
    definitions.delete_group("First Steps");
    EXPECT_EQ(call("f.achievement_list()"), "[]");
}

TEST_F(Achievements, UnlockingRecordsSavesAndPresentsTheAchievementOnce)
{
    ASSERT_FALSE(frame().flag_is_set(group_achievements));
    ASSERT_FALSE(frame().flag_is_set(group_achievement_popup));
    EXPECT_EQ(call("f.achievement_unlocked('Not Listed')"), "False");
    EXPECT_EQ(call("f.achievement_unlock('Not Listed')"), "True");  // a missing key reads as 0
    EXPECT_EQ(unlocked().read_string("General", "Not Listed", ""), "1");
    INI saved("check", 0, 0, 0);
    saved.load_file(file().string(), true, false);
    EXPECT_EQ(saved.read_string("General", "Not Listed", ""), "1");
    EXPECT_EQ(first(achievement_icon_type).strings->get(AchievementIcon_205::achievement), "Not Listed");
    EXPECT_TRUE(frame().flag_is_set(group_achievements));
    EXPECT_TRUE(frame().flag_is_set(group_achievement_popup));

    EXPECT_EQ(call("f.achievement_unlocked('Not Listed')"), "True");
    EXPECT_EQ(call("f.achievement_unlock('Not Listed')"), "False");
}

TEST_F(Achievements, AStoredValueOtherThanZeroOrOneGivesNone)
{
    unlocked().write_string("General", "Odd", "2");
    EXPECT_EQ(call("f.achievement_unlocked('Odd')"), "None");
    EXPECT_EQ(call("f.achievement_unlock('Odd')"), "None");
    EXPECT_EQ(unlocked().read_string("General", "Odd", ""), "2");
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Achievements, OnlyTheInternalSystemKeepsUnlocks)
{
    game->strings().set(GlobalString::achievement_system, "Elsewhere");
    EXPECT_EQ(call("f.achievement_unlocked('First Steps')"), "None");
    EXPECT_EQ(call("f.achievement_unlock('First Steps')"), "None");
    EXPECT_FALSE(unlocked().key_exists("General", "First Steps"));
    EXPECT_FALSE(fs::exists(file()));
}

// The file no longer fits on the disk: the unlock says so in one line naming the file, and the
// file keeps the unlocks saved before.
TEST_F(Achievements, AnUnlockWhoseFileDoesNotFitIsNamedAndTheFileKeepsItsLastSave)
{
    ASSERT_EQ(call("f.achievement_unlock('First Steps')"), "True");
    const std::string saved = world.read("Settings/Tarnok Project - Little Hollowmere, Achievements.ini");
    unlocked().write_string("General", "Notes", std::string(100000, 'x'));
    std::string result;
    EXPECT_EQ(printed_under_file_size_limit(65536, [&] { result = call("f.achievement_unlock('Far Side')"); }),
              "INI save failed (./Settings/Tarnok Project - Little Hollowmere, Achievements.ini): File too large\n");
    EXPECT_EQ(result, "False");
    EXPECT_EQ(world.read("Settings/Tarnok Project - Little Hollowmere, Achievements.ini"), saved);
}

// Another process holding locks on the file's folder and on the file is not waited for: the unlock
// is written while it holds them.
TEST_F(Achievements, AnUnlockDoesNotWaitForAnotherProcessHoldingLocksOnTheFile)
{
    ASSERT_EQ(call("f.achievement_unlock('First Steps')"), "True");
    WatchdogProcess holder([&] { return lock_every_way(file().parent_path()) && lock_every_way(file()); }, [] {});
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(call("f.achievement_unlock('Far Side')"), "True");
    EXPECT_TRUE(holder.released_in_order()) << "the unlock waited for the holder to let go";
    INI saved("check", 0, 0, 0);
    saved.load_file(file().string(), true, false);
    EXPECT_EQ(saved.read_string("General", "Far Side", ""), "1");
}

TEST_F(Achievements, AnUnlockWhoseFileCannotBeWrittenGivesFalse)
{
    std::ofstream(world.root() / "Blocker") << "a file where the save folder should be";
    game->strings().set(GlobalString::save_folder, "./Blocker");
    EXPECT_EQ(call("f.achievement_unlock('First Steps')"), "False");
    // The unlock itself stands: it is shown, and a later save of the file keeps it.
    EXPECT_EQ(unlocked().read_string("General", "First Steps", ""), "1");
    EXPECT_EQ(first(achievement_icon_type).strings->get(AchievementIcon_205::achievement), "First Steps");
    EXPECT_EQ(call("f.achievement_unlock('First Steps')"), "False");
}

}  // namespace
