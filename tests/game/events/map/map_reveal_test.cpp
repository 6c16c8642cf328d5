// Revealing rooms on the world map: the border mask from a room's "Delimit" items and the
// neighbour pass that closes the borders to rooms missing from the adventure.
#include <gtest/gtest.h>

#include "engine/objects/value_stores.h"
#include "game/objects/object_types.h"
#include "tests/game/events/map/map_fixture.h"

namespace {

using MapReveal = MapScript;
using Items = std::map<std::string, std::string>;

// The names stand in the order of the mask bits: index i counts 2 to the power i, from 1 for the
// top clockwise to 128 for the top-left corner. Sides have even indexes and corners odd ones, so
// four closed sides make 1 + 4 + 16 + 64 = 85 and four closed corners 2 + 8 + 32 + 128 = 170.
const char* const sides[] = {"Delimit Top",    "Delimit Top-Right",  "Delimit Right", "Delimit Bottom-Right",
                             "Delimit Bottom", "Delimit Bottom-Left", "Delimit Left",  "Delimit Top-Left"};

// A room of the adventure with every side and corner open, then the given items.
Items open_room(const Items& changes = {})
{
    Items items{{"Red", "1"}};
    for (const char* side : sides)
        items[side] = "0";
    // The changes come last so that they replace the open default of the same key.
    for (const auto& [key, value] : changes)
        items[key] = value;
    return items;
}

TEST_F(MapReveal, TheMaskComesFromTheRoomAndItsNeighbours)
{
    struct Case {
        const char* name;
        Items room;
        std::vector<std::pair<int, int>> neighbours;  // offsets of neighbour rooms of the adventure
        const char* pass;                              // the third argument
        int mask;
    };
    // Offsets are column, then row, and rows grow downwards: {0, -1} is the room above.
    const std::vector<std::pair<int, int>> four_sides = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const std::vector<std::pair<int, int>> all_eight = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                        {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    // An item is a factor of its bit, not a yes or no: without the pass, Top -1 and Right 1 give
    // -1 + 4 = 3, and Top-Left 3 gives 3 * 128 = 384, cut to 255. With the pass, a missing right
    // neighbour closes the right side (4) and leaves the two corners beside it at 0, while the
    // left corners lie between open sides and close for want of a diagonal room (32 + 128).
    const Case cases[] = {
        {"all open, no pass", open_room(), {}, "False", 0},
        {"top and left", open_room({{"Delimit Top", "1"}, {"Delimit Left", "1"}}), {}, "False", 65},
        {"no neighbours: the sides close", open_room(), {}, "True", 85},
        {"lower-case true skips the pass", open_room(), {}, "'true'", 0},
        {"only the diagonals missing: the corners close", open_room(), four_sides, "True", 170},
        {"every neighbour there", open_room(), all_eight, "True", 0},
        {"a closed side stays closed", open_room({{"Delimit Right", "1"}}), all_eight, "True", 4},
        {"a corner beside a closed side keeps its item", open_room(), {{0, -1}, {0, 1}, {-1, 0}}, "True", 4 + 32 + 128},
        {"a negative side is opened to 0 by an available neighbour", open_room({{"Delimit Top", "-1"}}), all_eight,
         "True", 0},
        {"without the pass a negative item counts", open_room({{"Delimit Top", "-1"}, {"Delimit Right", "1"}}),
         {}, "False", 3},
        {"items above 1 give masks beyond 255, clamped", open_room({{"Delimit Top-Left", "3"}}), {}, "False", 255},
    };
    int column = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int x = column, y = 10;
        // At three columns apart the neighbours of two cases never meet: columns 1 to 3 around
        // column 2, then 4 to 6 around column 5. Rooms left from an earlier case can thus not open
        // a border of a later one.
        column += 3;
        add_room(x, y, c.room);
        for (const auto& [dx, dy] : c.neighbours)
            add_room(x + dx, y + dy, {{"Red", "1"}});
        frame().layers[8]->clear_background();
        const std::string cell = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(result_text("f.map_reveal(" + cell + ", " + c.pass + ")"), "True");
        EXPECT_EQ(map_value(cell), std::to_string(c.mask));
        EXPECT_EQ(map_pastes(8), std::vector<MapPaste>{stamp(8, x, y, 1, c.mask)});
        EXPECT_FALSE(frame().flag_is_set(group_map_reveal_step));
        EXPECT_FALSE(frame().flag_is_set(group_map_reveal_neighbours));
    }
}

TEST_F(MapReveal, ANeighbourOutsideTheAdventureCountsAsMissing)
{
    add_room(20, 20, open_room());
    for (const auto& [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}})
        add_room(20 + dx, 20 + dy, {{"Red", "1"}});
    // This room is in the archive, but its "Red" item of 0 is enough for the pass to treat it as
    // missing.
    add_room(19, 20, {{"Red", "0"}, {"Other", "1"}});
    EXPECT_EQ(result_text("f.map_reveal(20, 20, True)"), "True");
    // The left side closes; the corners between open sides close as their diagonals are missing.
    EXPECT_EQ(map_value("20,20"), std::to_string(64 + 2 + 8));
    // The left neighbour's availability.
    EXPECT_EQ(drawer().values->get(MapDrawer_75::first_neighbour_availability + 6), 0);
    // These offsets follow the mask bits too: 6 is the left neighbour, 2 the right one.
    EXPECT_EQ(drawer().values->get(MapDrawer_75::first_neighbour_availability + 2), 1);
    // Only the scratch copy of the room's settings changed, not the archive.
    EXPECT_EQ(room_settings().read_current_string("Delimit Left", ""), "1");
    // Loading the settings again replaces the scratch copy, so the next line sees the archive's
    // value.
    frame().load_room_settings("20,20 Settings");
    EXPECT_EQ(room_settings().read_current_string("Delimit Left", ""), "0");
}

TEST_F(MapReveal, TheGeneratedWorldsRoomsOpenOntoEachOther)
{
    EXPECT_EQ(result_text("f.map_reveal(0, 0, True)"), "True");
    EXPECT_EQ(result_text("f.map_reveal(1, 0, True)"), "True");
    EXPECT_EQ(map_value("0,0"), std::to_string(255 - 4));  // open to the right
    EXPECT_EQ(map_value("1,0"), std::to_string(255 - 64 - 4));  // open to both sides
    EXPECT_EQ(map_pastes(8), (std::vector<MapPaste>{stamp(8, 0, 0, 1, 251), stamp(8, 1, 0, 1, 187)}));
}

TEST_F(MapReveal, IsRefusedWhereTheRoomCannotBeRevealed)
{
    // Each room fails for one reason: row 30, a "Red" of 0, no "Red" item, and a "Red" that is not
    // a number. Cell (9, 9) has no room at all.
    add_room(3, 30, open_room());
    add_room(4, 4, {{"Red", "0"}});
    add_room(5, 5, {{"Other", "1"}});
    add_room(6, 6, {{"Red", "yes"}});
    struct Case {
        const char* arguments;
        const char* key;
    };
    for (const Case& c : {Case{"3, 30, False", "3,30"}, Case{"4, 4, False", "4,4"}, Case{"5, 5, True", "5,5"},
                          Case{"6, 6, False", "6,6"}, Case{"9, 9, False", "9,9"}}) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(result_text(std::string("f.map_reveal(") + c.arguments + ")"), "False");
        EXPECT_EQ(map_value(c.key), "<none>");
        EXPECT_FALSE(frame().flag_is_set(group_map_reveal_step));
    }
    EXPECT_TRUE(map_pastes(8).empty());
}

TEST_F(MapReveal, AnyColumnButOnlyOnceUntilTheKeyIsDeleted)
{
    add_room(50, 3, open_room({{"Delimit Bottom", "1"}}));
    EXPECT_EQ(result_text("f.map_reveal(50, 3, False)"), "True");
    EXPECT_EQ(map_value("50,3"), "16");
    EXPECT_EQ(result_text("f.map_reveal(50, 3, False)"), "False");
    EXPECT_EQ(map_pastes(8).size(), 1u);
    // The stored key alone blocks a second reveal. Deleting it leaves the first picture on the
    // layer, so the next reveal adds another.
    save_data().delete_key("Map", "50,3");
    EXPECT_EQ(result_text("f.map_reveal(50, 3, False)"), "True");
    EXPECT_EQ(map_pastes(8).size(), 2u);
}

}  // namespace
