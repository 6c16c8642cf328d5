// Paths on the world map between a cell and its neighbour to the right or below.
#include <gtest/gtest.h>

#include "tests/game/events/map/map_fixture.h"

namespace {

// Calls the two path functions for cells of the map and checks their result, the stored style and
// the picture on layer 9. SetUp adds one room whose right and bottom sides are closed, where paths
// are accepted, and one where both are open, where they are refused. The tests look at the "Map"
// group of the save data and at layer 9. A stored path blocks a second one, so both must be
// emptied before the same path is tried again.
class MapPaths : public MapScript {
protected:
    void SetUp() override
    {
        MapScript::SetUp();
        add_room(4, 5, {{"Red", "1"}, {"Delimit Right", "1"}, {"Delimit Bottom", "1"}});
        add_room(6, 5, {{"Red", "1"}, {"Delimit Right", "0"}, {"Delimit Bottom", "no"}});
    }
};

TEST_F(MapPaths, ArePaintedAndStoredWhereTheRoomClosesThatSide)
{
    struct Case {
        const char* function;
        int style;
        const char* key;
        MapPaste painted;
    };
    // Only the frame is limited to the two styles, not the stored value. Horizontal paths use
    // frames 0 and 1 of direction 3, vertical ones frames 2 and 3: vertical style 2 shows frame 3
    // but stores "2", and horizontal style -3 shows frame 0 but stores "-3".
    const Case cases[] = {
        {"f.map_horizontalpath_create", 1, "4,5 Horizontal Path", stamp(9, 4, 5, 3, 1)},
        {"f.map_horizontalpath_create", 0, "4,5 Horizontal Path", stamp(9, 4, 5, 3, 0)},
        {"f.map_verticalpath_create", 1, "4,5 Vertical Path", stamp(9, 4, 5, 3, 3)},
        {"f.map_verticalpath_create", 0, "4,5 Vertical Path", stamp(9, 4, 5, 3, 2)},
        {"f.map_verticalpath_create", 2, "4,5 Vertical Path", stamp(9, 4, 5, 3, 3)},
        {"f.map_horizontalpath_create", -3, "4,5 Horizontal Path", stamp(9, 4, 5, 3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.style));
        save_data().delete_group("Map");
        frame().layers[9]->clear_background();
        const std::string arguments = "(4, 5, " + std::to_string(c.style) + ")";
        EXPECT_EQ(result_text(c.function + arguments), "True");
        EXPECT_EQ(map_value(c.key), std::to_string(c.style));
        EXPECT_EQ(map_pastes(9), std::vector<MapPaste>{c.painted});
        // A path is created once.
        EXPECT_EQ(result_text(c.function + arguments), "False");
        EXPECT_EQ(map_pastes(9).size(), 1u);
        EXPECT_FALSE(frame().flag_is_set(group_horizontalpath_step));
        EXPECT_FALSE(frame().flag_is_set(group_verticalpath_step));
    }
}

TEST_F(MapPaths, AreRefusedWithoutChangingAnything)
{
    // Both sides of this room are closed, so only its row can be the ground for refusing its
    // paths.
    add_room(4, 30, {{"Red", "1"}, {"Delimit Right", "1"}, {"Delimit Bottom", "1"}});
    const char* const calls[] = {
        "f.map_horizontalpath_create(6, 5, 1)",  // the right side is open
        "f.map_verticalpath_create(6, 5, 1)",    // "no" reads as 0
        "f.map_verticalpath_create(8, 8, 1)",    // no such room
        "f.map_horizontalpath_create(4, 30, 1)",
        "f.map_verticalpath_create(4, 30, 1)",
    };
    for (const char* expression : calls) {
        SCOPED_TRACE(expression);
        EXPECT_EQ(result_text(expression), "False");
        EXPECT_FALSE(frame().flag_is_set(group_horizontalpath_step));
        EXPECT_FALSE(frame().flag_is_set(group_verticalpath_step));
    }
    EXPECT_FALSE(save_data().group_exists("Map"));
    EXPECT_TRUE(map_pastes(9).empty());
    // Row 30 is refused before the archive is read: the settings read last are still those of
    // the open room.
    EXPECT_EQ(room_settings().read_current_string("Delimit Right", ""), "0");
}

TEST_F(MapPaths, AHorizontalPathOfTheLastColumnIsPaintedButNotRedrawn)
{
    add_room(47, 2, {{"Red", "1"}, {"Delimit Right", "1"}});
    EXPECT_EQ(result_text("f.map_horizontalpath_create(47, 2, 1)"), "True");
    EXPECT_EQ(map_pastes(9), std::vector<MapPaste>{stamp(9, 47, 2, 3, 1)});
    // The refresh rebuilds layer 9, and column 47 then has no horizontal path, though the test
    // never deletes the key.
    result_text("f.map_refresh()");
    EXPECT_TRUE(map_pastes(9).empty());
}

}  // namespace
