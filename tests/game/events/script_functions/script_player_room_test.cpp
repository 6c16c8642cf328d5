// The player and room functions: the player's facing, form and tile, form change requests, and
// the current room, tested against the rooms of "World.bin".
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/data/binary_array.h"
#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"
#include "tests/game/events/game_frame_test.h"

namespace {

constexpr int world_bin_reader_type = 25;
constexpr int room_settings_scratch_type = 26;
constexpr int player_variables_type = 58;

// One entry of the workspace archive: its name, a 0 byte, the data's length (32 bits, little
// endian) and the data.
std::string archive_entry(const std::string& name, const std::string& data)
{
    std::string entry = name + '\0';
    auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        entry += static_cast<char>((size >> shift) & 0xff);
    return entry + data;
}

class PlayerAndRoom : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        game->strings().set(GlobalString::adventure, "Red");
        // The rooms of the generated world (0,0 and 1,0 of the adventure "Red"), and three of
        // this test: one of "Red" at 5,-2, one that names "Red" with 0 and one without it.
        ASSERT_TRUE(reader().load_file(game->strings().get(GlobalString::world_folder) + "/World.bin"));
        ASSERT_TRUE(reader().load_bytes(archive_entry("5,-2 Settings", "[General]\nRed=1\n") +
                                            archive_entry("6,-2 Settings", "[General]\nRed=0\nSide=1\n") +
                                            archive_entry("7,-2 Settings", "[General]\nSide=1\n"),
                                        "test rooms"));
    }
    BinaryArray& reader() { return static_cast<BinaryArray&>(first(world_bin_reader_type)); }
    INI& scratch() { return ini(room_settings_scratch_type); }
    FrameObject& variables() { return first(player_variables_type); }
};

TEST_F(PlayerAndRoom, DirectionAndFormAreThePlayerVariables)
{
    EXPECT_EQ(call("f.player_form()"), "''");  // never set
    variables().strings->set(CommonPlayerVariablesResettedOnDeath_69::body, "Ball");
    EXPECT_EQ(call("f.player_form()"), "'Ball'");
    struct Case {
        double facing;
        const char* direction;
    } cases[] = {{-1, "-1"}, {1, "1"}, {-2.7, "-2"}, {0, "0"}};
    for (const Case& c : cases) {
        variables().values->set(CommonPlayerVariablesResettedOnDeath_69::facing, c.facing);
        EXPECT_EQ(call("f.player_direction()"), c.direction) << c.facing;
    }
}

TEST_F(PlayerAndRoom, TransformAsksForTheOtherFormOnly)
{
    struct Case {
        const char* form;       // the player's current form
        const char* requested;  // the argument
        bool transforms;
    } cases[] = {
        {"Quobb", "'Ball'", true},    {"Quobb", "'Quobb'", false}, {"Ball", "'Quobb'", true},
        {"Ball", "'Ball'", false},    {"Quobb", "'Toggle'", true}, {"Ball", "'Toggle'", true},
        {"Quobb", "'ball'", false},   {"Quobb", "'toggle'", false}, {"", "'Toggle'", true},
        {"", "'Ball'", false},
    };
    for (const Case& c : cases) {
        frame().deactivate_group(group_player_transform);
        variables().strings->set(CommonPlayerVariablesResettedOnDeath_69::body, c.form);
        EXPECT_EQ(call(std::string("f.player_transform(") + c.requested + ")"), "None");
        EXPECT_EQ(frame().flag_is_set(group_player_transform), c.transforms) << c.form << " " << c.requested;
    }
    // A request for the present form leaves an earlier request standing.
    frame().activate_group(group_player_transform);
    variables().strings->set(CommonPlayerVariablesResettedOnDeath_69::body, "Quobb");
    call("f.player_transform('Quobb')");
    EXPECT_TRUE(frame().flag_is_set(group_player_transform));
}

TEST_F(PlayerAndRoom, TilesCountFromTheGridOriginTruncatedTowardZero)
{
    // The default origin is (-31, -26); tiles are 32 pixels.
    struct Case {
        int position;
        const char* x_tile;
        const char* y_tile;
    } cases[] = {{-31, "0", "0"}, {1, "1", "0"}, {6, "1", "1"}, {-40, "0", "0"}, {-62, "0", "-1"},
                 {-63, "-1", "-1"}, {900, "29", "28"}};
    FrameObject* player = frame().add_created_instance(new Quobb_52(0, 0), 2).front();
    for (const Case& c : cases) {
        player->set_position(c.position, c.position);
        EXPECT_EQ(call("f.player_x_tile()"), c.x_tile) << c.position;
        EXPECT_EQ(call("f.player_y_tile()"), c.y_tile) << c.position;
    }
}

TEST_F(PlayerAndRoom, TheBallIsThePlayerWhenNoWalkingPlayerExists)
{
    frame().add_created_instance(new Ball_53(97, 70), 2);
    EXPECT_EQ(call("f.player_x_tile()"), "4");
    EXPECT_EQ(call("f.player_y_tile()"), "3");
}

TEST_F(PlayerAndRoom, WithoutAPlayerTheTileIsNone)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(call("f.player_x_tile()"), "None");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fatal error: invalid instance count\n");
}

TEST_F(PlayerAndRoom, ARoomExistsWhenItsSettingsListTheAdventure)
{
    struct Case {
        const char* arguments;
        const char* exists;
    } cases[] = {{"0, 0", "True"},       {"1, 0", "True"},    {"'1', '0'", "True"}, {"5, -2", "True"},
                 {"'5', '-2'", "True"},  {"6, -2", "False"}, {"7, -2", "False"},   {"9, 0", "False"},
                 {"'5 ', '-2'", "False"}};
    for (const Case& c : cases) {
        EXPECT_EQ(call(std::string("f.room_exists(") + c.arguments + ")"), c.exists) << c.arguments;
        EXPECT_EQ(game->values().get(GlobalValue::script_success), c.exists == std::string("True") ? 0.0 : 1.0);
    }
    game->strings().set(GlobalString::adventure, "Side");
    EXPECT_EQ(call("f.room_exists(6, -2)"), "True");
}

TEST_F(PlayerAndRoom, TheTestedRoomsSettingsStayInTheScratchData)
{
    call("f.room_exists(6, -2)");  // exists, but not in "Red"
    EXPECT_EQ(scratch().current_group, "General");
    EXPECT_EQ(scratch().read_string("General", "Side", ""), "1");
    EXPECT_EQ(reader().current_workspace->name, "6,-2 Settings");
    // A room that does not exist changes neither.
    call("f.room_exists(9, 9)");
    EXPECT_EQ(scratch().read_string("General", "Side", ""), "1");
    EXPECT_EQ(reader().current_workspace->name, "6,-2 Settings");
    // The next room replaces the settings rather than merging them.
    call("f.room_set(5, -2)");
    EXPECT_FALSE(scratch().key_exists("General", "Side"));
}

TEST_F(PlayerAndRoom, RoomSetChangesTheCurrentRoomOnlyForARoomOfTheAdventure)
{
    EXPECT_EQ(call("f.room_x()"), "0");
    EXPECT_EQ(call("f.room_set(5, -2)"), "True");
    EXPECT_EQ(call("f.room_x()"), "5");
    EXPECT_EQ(call("f.room_y()"), "-2");
    for (const char* refused : {"6, -2", "7, -2", "8, 8"}) {
        EXPECT_EQ(call(std::string("f.room_set(") + refused + ")"), "False") << refused;
        EXPECT_EQ(call("f.room_x()"), "5");
        EXPECT_EQ(call("f.room_y()"), "-2");
    }
    EXPECT_EQ(call("f.room_set(1, 0)"), "True");
    EXPECT_EQ(game->values().get(GlobalValue::room_x), 1.0);
    EXPECT_EQ(game->values().get(GlobalValue::room_y), 0.0);
    // Room coordinates in the global values are whole by truncation when read back.
    game->values().set(GlobalValue::room_x, -2.7);
    EXPECT_EQ(call("f.room_x()"), "-2");
}

}  // namespace
