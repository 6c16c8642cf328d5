// The save-game functions on the save data of the slot in play, and the writing of the slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/watchdog_process.h"

namespace {

constexpr int savedata_type = 74;

class Savegame : public GameFrameTest {
protected:
    INI& data() { return ini(savedata_type); }
    // The number of keys over every group of the save data.
    int key_total()
    {
        int keys = 0;
        for (int group = 0; group < data().group_count(); ++group)
            keys += data().key_count(data().group_name(group));
        return keys;
    }
    // The groups that the game start loaded from the world's default save (no slot is stored).
    std::vector<std::string> loaded_groups()
    {
        std::vector<std::string> groups;
        for (int group = 0; group < data().group_count(); ++group)
            groups.push_back(data().group_name(group));
        return groups;
    }
    // The script list of the names in byte order, as the list functions give it.
    static std::string byte_ordered(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        std::string list = "[";
        for (const std::string& name : names)
            list += (list.size() > 1 ? ", '" : "'") + name + "'";
        return list + "]";
    }
    static std::vector<std::string> with(std::vector<std::string> names, const std::string& name)
    {
        names.push_back(name);
        return names;
    }
    // The slot file that savegame_save writes for the save name, below the world's folder.
    std::filesystem::path slot(const std::string& save_name)
    {
        return world.root() / "Settings" / (save_name + ".ini");
    }
    void play_slot(const std::string& mode, const std::string& save_name)
    {
        game->strings().set(GlobalString::game_mode, mode);
        game->strings().set(GlobalString::save_name, save_name);
    }
};

TEST_F(Savegame, ValuesAreTheLeadingNumberTruncatedOrFalseWhenMissing)
{
    struct Case {
        const char* stored;
        const char* value;
    } cases[] = {{"3.9", "3"}, {"-3.9", "-3"}, {"12abc", "12"}, {"abc", "0"}, {"", "0"}};
    for (const Case& c : cases) {
        data().write_string("General", "Key", c.stored);
        EXPECT_EQ(call("f.savegame_value('General', 'Key')"), c.value) << c.stored;
        EXPECT_EQ(call("f.savegame_string('General', 'Key')"), "'" + std::string(c.stored) + "'");
    }
    EXPECT_EQ(call("f.savegame_value('General', 'Missing')"), "False");
    EXPECT_EQ(call("f.savegame_string('General', 'Missing')"), "False");
    EXPECT_EQ(call("f.savegame_value('Missing', 'Key')"), "False");
}

TEST_F(Savegame, SetKeyStoresTextsAndIsReadBackBeforeAnySave)
{
    EXPECT_EQ(call("f.savegame_set_key('Map', 3, 1)"), "None");
    EXPECT_EQ(data().read_string("Map", "3", "-"), "1");  // integers arrive as their decimal text
    call("f.savegame_set_key('General', 'Name', 'Quobb')");
    EXPECT_EQ(call("f.savegame_string('General', 'Name')"), "'Quobb'");
    call("f.savegame_set_key('General', 'Name', True)");
    EXPECT_EQ(call("f.savegame_string('General', 'Name')"), "'True'");
}

TEST_F(Savegame, ListsComeInByteOrder)
{
    const std::vector<std::string> loaded = loaded_groups();
    ASSERT_FALSE(data().group_exists("Items"));
    EXPECT_EQ(call("f.savegame_list_groups()"), byte_ordered(loaded));
    call("f.savegame_set_key('Items', 'b', 1)");
    call("f.savegame_set_key('Items', 'B', 1)");
    call("f.savegame_set_key('Items', 'a', 1)");
    call("f.savegame_set_key('General', 'X', 1)");
    EXPECT_EQ(call("f.savegame_list_keys('Items')"), "['B', 'a', 'b']");
    EXPECT_EQ(call("f.savegame_list_groups()"), byte_ordered(with(loaded, "Items")));
}

TEST_F(Savegame, ListingTheKeysOfAMissingGroupCreatesItEmpty)
{
    const std::vector<std::string> loaded = loaded_groups();
    ASSERT_FALSE(data().group_exists("Marks"));
    EXPECT_EQ(call("f.savegame_list_keys('Marks')"), "[]");
    EXPECT_EQ(call("f.savegame_list_groups()"), byte_ordered(with(loaded, "Marks")));
    EXPECT_EQ(call("f.savegame_delete_group('Marks')"), "True");
    EXPECT_EQ(call("f.savegame_delete_group('Marks')"), "False");
    EXPECT_EQ(call("f.savegame_list_groups()"), byte_ordered(loaded));
}

TEST_F(Savegame, DeletingTheLastKeyLeavesTheGroup)
{
    const std::vector<std::string> loaded = loaded_groups();
    ASSERT_FALSE(data().group_exists("Chests"));
    call("f.savegame_set_key('Chests', 'Key', 1)");
    EXPECT_EQ(call("f.savegame_delete_key('Chests', 'Other')"), "False");
    EXPECT_EQ(call("f.savegame_delete_key('Chests', 'Key')"), "True");
    EXPECT_EQ(call("f.savegame_delete_key('Chests', 'Key')"), "False");
    EXPECT_EQ(call("f.savegame_list_groups()"), byte_ordered(with(loaded, "Chests")));
    EXPECT_EQ(call("f.savegame_list_keys('Chests')"), "[]");
}

TEST_F(Savegame, DeletePatternRemovesWhatMatchesAllThreePatterns)
{
    struct Case {
        const char *group, *key, *value;
        const char* keys_left;  // of group "Map", whose keys hold "1" but "Empty", which is empty
    } cases[] = {
        {"*", "*", "*", "['Empty']"},
        {"*", "Room*", "*", "['Empty', 'room 1']"},
        {"Ma*", "*s", "1", "['Empty', 'Room 1', 'room 1']"},
        {"Map", "Room 1", "2", "['Empty', 'Room 1', 'Rooms', 'room 1']"},
        {"*", "Room*", "", "['Empty', 'Room 1', 'Rooms', 'room 1']"},
    };
    for (const Case& c : cases) {
        data().reset();
        for (const char* key : {"Room 1", "Rooms", "room 1"})
            data().write_string("Map", key, "1");
        data().write_string("Map", "Empty", "");
        data().write_string("", "Nameless", "1");  // a group with an empty name matches only ""
        call(std::string("f.savegame_delete_pattern('") + c.group + "', '" + c.key + "', '" + c.value + "')");
        EXPECT_EQ(call("f.savegame_list_keys('Map')"), c.keys_left) << c.group << " " << c.key << " " << c.value;
        EXPECT_TRUE(data().key_exists("", "Nameless"));
    }
    // Emptied groups stay.
    call("f.savegame_delete_pattern('Map', '*', '*')");
    EXPECT_EQ(call("f.savegame_list_groups()"), "['', 'Map']");
}

TEST_F(Savegame, AWildcardInTheMiddleMatchesNothingAndSaysSoForEveryKeyTested)
{
    data().write_string("Map", "ab", "1");
    data().write_string("Map", "axb", "1");
    // Every key of every group is tested: those of the default save and the two above.
    const int keys = key_total();
    ASSERT_GT(keys, 2);
    std::string expected;
    for (int key = 0; key < keys; ++key)
        expected += "Generic wildcard not implemented yet: a*b\n";
    testing::internal::CaptureStdout();
    call("f.savegame_delete_pattern('*', 'a*b', '*')");
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, expected);
    EXPECT_EQ(call("f.savegame_list_keys('Map')"), "['ab', 'axb']");
    EXPECT_EQ(key_total(), keys);
}

TEST_F(Savegame, SaveWritesTheSlotOnlyInNormalPlay)
{
    call("f.savegame_set_key('General', 'X Room', 4)");
    play_slot("Game", "Tarnok Project - Little Hollowmere, Red");
    EXPECT_EQ(call("f.savegame_save()"), "True");
    ASSERT_TRUE(std::filesystem::exists(slot("Tarnok Project - Little Hollowmere, Red")));
    INI reread("check", 0, 0, 0);
    reread.load_file(slot("Tarnok Project - Little Hollowmere, Red").string(), true, false);
    EXPECT_EQ(reread.read_string("General", "X Room", ""), "4");

    call("f.savegame_set_key('General', 'X Room', 5)");
    play_slot("Title Screen", "Tarnok Project - Little Hollowmere, Red");
    EXPECT_EQ(call("f.savegame_save()"), "False");
    reread.load_file(slot("Tarnok Project - Little Hollowmere, Red").string(), true, false);
    EXPECT_EQ(reread.read_string("General", "X Room", ""), "4");  // left as it was
}

TEST_F(Savegame, ASaveThatFailsGivesFalse)
{
    play_slot("Game", "Slot");
    call("f.savegame_set_key('General', 'Broken', 'two\\nlines')");  // would not read back
    EXPECT_EQ(call("f.savegame_save()"), "False");
    EXPECT_FALSE(std::filesystem::exists(slot("Slot")));
}

// The slot does not fit on the disk any more: the save says so in one line naming the file, gives
// False, and the slot keeps what was saved before.
TEST_F(Savegame, ASlotThatCannotBeWrittenIsNamedAndKeepsItsLastSave)
{
    play_slot("Game", "Tarnok Project - Little Hollowmere, Red");
    call("f.savegame_set_key('General', 'X Room', 4)");
    ASSERT_EQ(call("f.savegame_save()"), "True");
    const std::string saved = world.read("Settings/Tarnok Project - Little Hollowmere, Red.ini");
    call("f.savegame_set_key('General', 'X Room', 5)");
    call("f.savegame_set_key('Notes', 'Long', '" + std::string(100000, 'x') + "')");
    std::string result;
    EXPECT_EQ(printed_under_file_size_limit(65536, [&] { result = call("f.savegame_save()"); }),
              "INI save failed (./Settings/Tarnok Project - Little Hollowmere, Red.ini): File too large\n");
    EXPECT_EQ(result, "False");
    EXPECT_EQ(world.read("Settings/Tarnok Project - Little Hollowmere, Red.ini"), saved);
}

// Another process holding locks on the slot's folder and on the slot (a second game, a backup
// program) is not waited for: the slot is written while it holds them.
TEST_F(Savegame, ASaveDoesNotWaitForAnotherProcessHoldingLocksOnTheSlot)
{
    play_slot("Game", "Slot");
    call("f.savegame_set_key('General', 'X Room', 4)");
    ASSERT_EQ(call("f.savegame_save()"), "True");
    call("f.savegame_set_key('General', 'X Room', 5)");
    WatchdogProcess holder([&] { return lock_every_way(slot("Slot").parent_path()) && lock_every_way(slot("Slot")); },
                           [] {});
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(call("f.savegame_save()"), "True");
    EXPECT_TRUE(holder.released_in_order()) << "the save waited for the holder to let go";
    INI reread("check", 0, 0, 0);
    reread.load_file(slot("Slot").string(), true, false);
    EXPECT_EQ(reread.read_string("General", "X Room", ""), "5");
}

TEST_F(Savegame, ASaveNameOutsideTheSaveFolderIsRefused)
{
    play_slot("Game", "../../Escaped");
    testing::internal::CaptureStdout();
    EXPECT_EQ(call("f.savegame_save()"), "False");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Refusing a save file outside the save folder: ../../Escaped\n");
    EXPECT_FALSE(std::filesystem::exists(world.root() / ".." / "Escaped.ini"));
}

}  // namespace
