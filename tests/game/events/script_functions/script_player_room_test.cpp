// The player and room functions: the player's facing, form and tile, form change requests, and
// the current room, tested against the rooms of "World.bin".
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/data/binary_array.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/test_world.h"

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

// The game frame's first pass in the generated world, whose adventure is "Red": the rooms of the
// world (0,0 and 1,0 of "Red"), and three of this test in its archive: one of "Red" at 5,-2, one
// that names "Red" with 0 and one without it.
class PlayerAndRoom : public GameFrameTest {
protected:
    void write_world() override
    {
        world.write("World/World.bin", world.read("World/World.bin") +
                                           archive_entry("5,-2 Settings", "[General]\nRed=1\n") +
                                           archive_entry("6,-2 Settings", "[General]\nRed=0\nSide=1\n") +
                                           archive_entry("7,-2 Settings", "[General]\nSide=1\n"));
        if (placed_start)
            start_new_game_at(world, *placed_start);
    }
    // The first room's load goes on until it has placed the player.
    void place_player() { ASSERT_TRUE(load_through(group_place_player)); }

    BinaryArray& reader() { return static_cast<BinaryArray&>(first(world_bin_reader_type)); }
    INI& scratch() { return ini(room_settings_scratch_type); }
    FrameObject& variables() { return first(player_variables_type); }

    // Where the new game puts the player in the world's first room (set before SetUp).
    std::optional<StartPlace> placed_start;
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

struct TransformCase {
    const char* form;       // the player's current form
    const char* requested;  // the argument
    bool transforms;
};

// Each request in a game of its own, in which no transform has been asked for yet.
class TransformRequest : public PlayerAndRoom, public testing::WithParamInterface<TransformCase> {};

TEST_P(TransformRequest, TransformAsksForTheOtherFormOnly)
{
    const TransformCase& c = GetParam();
    ASSERT_FALSE(frame().flag_is_set(group_player_transform));
    variables().strings->set(CommonPlayerVariablesResettedOnDeath_69::body, c.form);
    EXPECT_EQ(call(std::string("f.player_transform(") + c.requested + ")"), "None");
    EXPECT_EQ(frame().flag_is_set(group_player_transform), c.transforms) << c.form << " " << c.requested;
}

INSTANTIATE_TEST_SUITE_P(Forms, TransformRequest,
                         testing::Values(TransformCase{"Quobb", "'Ball'", true}, TransformCase{"Quobb", "'Quobb'", false},
                                         TransformCase{"Ball", "'Quobb'", true}, TransformCase{"Ball", "'Ball'", false},
                                         TransformCase{"Quobb", "'Toggle'", true}, TransformCase{"Ball", "'Toggle'", true},
                                         TransformCase{"Quobb", "'ball'", false}, TransformCase{"Quobb", "'toggle'", false},
                                         TransformCase{"", "'Toggle'", true}, TransformCase{"", "'Ball'", false}));

TEST_F(PlayerAndRoom, ARequestForThePresentFormLeavesAnEarlierRequestStanding)
{
    variables().strings->set(CommonPlayerVariablesResettedOnDeath_69::body, "Quobb");
    call("f.player_transform('Ball')");
    ASSERT_TRUE(frame().flag_is_set(group_player_transform));
    call("f.player_transform('Quobb')");
    EXPECT_TRUE(frame().flag_is_set(group_player_transform));
}

// The default origin is (-31, -26); tiles are 32 pixels. A new game puts the character at the
// position on both axes.
struct TileCase {
    int position;
    const char* x_tile;
    const char* y_tile;
};

class PlayerTile : public PlayerAndRoom, public testing::WithParamInterface<TileCase> {
protected:
    PlayerTile() { placed_start = StartPlace{0, 0, GetParam().position, GetParam().position}; }
};

TEST_P(PlayerTile, TilesCountFromTheGridOriginTruncatedTowardZero)
{
    const TileCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(place_player());
    FrameObject* player = frame().first_qualifier_instance(qualifier_player);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->x, c.position);
    ASSERT_EQ(player->y, c.position);
    EXPECT_EQ(call("f.player_x_tile()"), c.x_tile) << c.position;
    EXPECT_EQ(call("f.player_y_tile()"), c.y_tile) << c.position;
}

INSTANTIATE_TEST_SUITE_P(Positions, PlayerTile,
                         testing::Values(TileCase{-31, "0", "0"}, TileCase{1, "1", "0"}, TileCase{6, "1", "1"},
                                         TileCase{-40, "0", "0"}, TileCase{-62, "0", "-1"}, TileCase{-63, "-1", "-1"},
                                         TileCase{900, "29", "28"}));

// A new game whose body is the ball.
class BallTile : public PlayerAndRoom {
protected:
    BallTile() { placed_start = StartPlace{0, 0, 97, 70, 1, "Ball"}; }
};

TEST_F(BallTile, TheBallIsThePlayerWhenNoWalkingPlayerExists)
{
    ASSERT_NO_FATAL_FAILURE(place_player());
    ASSERT_TRUE(frame().instances_of(Quobb_52::type_id).empty());
    ASSERT_EQ(frame().instances_of(Ball_53::type_id).size(), 1u);
    EXPECT_EQ(call("f.player_x_tile()"), "4");
    EXPECT_EQ(call("f.player_y_tile()"), "3");
}

TEST_F(PlayerAndRoom, WithoutAPlayerTheTileIsNone)
{
    // The first pass of the game frame: the room's load has not placed the player yet.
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
