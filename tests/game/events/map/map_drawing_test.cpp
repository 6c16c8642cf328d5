// Redrawing the world map from the save data, the stamp the map draws with, and the reading of
// a room's settings from the archive.
#include <gtest/gtest.h>

#include "engine/data/ini_values.h"
#include "tests/game/events/map/map_fixture.h"
#include "tests/support/test_picture.h"

namespace {

using MapDrawing = MapScript;

TEST_F(MapDrawing, ARefreshOfAnEmptyMapClearsBothMapLayers)
{
    TestPicture picture(16, 16);
    for (int layer : {8, 9}) {
        frame().layers[layer]->create_background();
        frame().layers[layer]->background->paste(&picture.image, 10, 10, 0, 0, 16, 16, 0, true);
    }
    frame().layers[2]->create_background();
    frame().layers[2]->background->paste(&picture.image, 10, 10, 0, 0, 16, 16, 1, true);
    EXPECT_EQ(result_text("f.map_refresh()"), "None");
    EXPECT_TRUE(map_pastes(8).empty());
    EXPECT_TRUE(map_pastes(9).empty());
    EXPECT_EQ(frame().layers[2]->background->pastes().size(), 1u);  // not a map layer
}

TEST_F(MapDrawing, ARefreshDrawsEachStoredKeyWithItsClampedFrame)
{
    struct Case {
        const char* key;
        const char* value;
        std::vector<MapPaste> drawn;
    };
    const Case cases[] = {
        {"3,4", "37", {stamp(8, 3, 4, 1, 37)}},
        {"3,4", "300", {stamp(8, 3, 4, 1, 255)}},
        {"3,4", "-4", {stamp(8, 3, 4, 1, 0)}},
        {"3,4", "-1", {stamp(8, 3, 4, 1, 0)}},
        {"3,4", "junk", {stamp(8, 3, 4, 1, 0)}},  // a key that exists is drawn, as 0
        {"3,4 Type", "0", {}},
        {"3,4 Type", "0.5", {}},
        {"3,4 Type", "1", {stamp(9, 3, 4, 2, 1)}},
        {"3,4 Type", "15", {stamp(9, 3, 4, 2, 11)}},
        {"3,4 Type Unlocked", "1", {}},
        {"46,2 Horizontal Path", "1", {stamp(9, 46, 2, 3, 1)}},
        {"47,2 Horizontal Path", "0", {}},  // it would lead off the grid
        {"3,4 Horizontal Path", "2", {stamp(9, 3, 4, 3, 2)}},
        {"3,4 Horizontal Path", "5", {stamp(9, 3, 4, 3, 3)}},
        {"3,29 Vertical Path", "1", {stamp(9, 3, 29, 3, 3)}},  // below the last row
        {"3,4 Vertical Path", "5", {stamp(9, 3, 4, 3, 3)}},
        {"3,4 Vertical Path", "0", {stamp(9, 3, 4, 3, 2)}},
        {"48,4", "1", {}},  // outside the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        save_data().delete_group("Map");
        save_data().write_string("Map", c.key, c.value);
        result_text("f.map_refresh()");
        std::vector<MapPaste> drawn = map_pastes(8);
        for (const MapPaste& paste : map_pastes(9))
            drawn.push_back(paste);
        EXPECT_EQ(drawn, c.drawn);
    }
    // Paths land across the border: a horizontal one 12 pixels right of the cell's corner, a
    // vertical one 12 pixels below it.
    EXPECT_EQ(stamp(9, 3, 4, 3, 1).x, origin_x + 48 + 12);
    EXPECT_EQ(stamp(9, 3, 4, 3, 3).y, origin_y + 64 + 12);
}

TEST_F(MapDrawing, ACellsTypeIsPastedBetweenThePathsThatReachItAndItsOwn)
{
    for (const char* key : {"2,4 Horizontal Path", "2,4 Type", "1,4 Horizontal Path", "2,3 Vertical Path"})
        save_data().write_string("Map", key, "1");
    result_text("f.map_refresh()");
    const std::vector<MapPaste> expected = {stamp(9, 1, 4, 3, 1), stamp(9, 2, 3, 3, 3), stamp(9, 2, 4, 2, 1),
                                            stamp(9, 2, 4, 3, 1)};
    EXPECT_EQ(map_pastes(9), expected);
}

TEST_F(MapDrawing, StampsAccumulateUntilTheNextRefresh)
{
    save_data().write_string("Map", "5,6", "3");
    EXPECT_EQ(frame().stamp_map_picture(5, 6, 1, 3, 8), 3);
    EXPECT_EQ(frame().stamp_map_picture(5, 6, 1, 3, 8), 3);
    EXPECT_EQ(map_pastes(8).size(), 2u);
    result_text("f.map_refresh()");
    EXPECT_EQ(map_pastes(8), std::vector<MapPaste>{stamp(8, 5, 6, 1, 3)});
}

TEST_F(MapDrawing, TheStampShowsTheNearestFrameAndKeepsTheDrawerHidden)
{
    struct Case {
        int direction, frame, shown;
    };
    for (const Case& c : {Case{1, 256, 255}, Case{2, 12, 11}, Case{3, 9, 3}, Case{2, -1, 0}, Case{3, -7, 0}}) {
        SCOPED_TRACE(std::to_string(c.direction) + "/" + std::to_string(c.frame));
        EXPECT_EQ(frame().stamp_map_picture(1, 1, c.direction, c.frame, 9), c.shown);
        EXPECT_EQ(drawer().forced_frame, c.shown);
        EXPECT_EQ(drawer().layer_index, 9);
        EXPECT_FALSE(drawer().visible);
    }
    // A cell far off the grid stays at the edge of the positions' range instead of overflowing.
    frame().stamp_map_picture(2000000000, 0, 2, 1, 9);
    EXPECT_EQ(drawer().x, FrameObject::position_limit);
}

TEST_F(MapDrawing, RoomSettingsReplaceTheScratchSettings)
{
    add_room(7, 7, {{"Red", "1"}, {"Room Type", "4"}});
    room_settings().write_string("Old", "Item", "1");
    frame().load_room_settings("7,7 Settings");
    EXPECT_FALSE(room_settings().group_exists("Old"));
    EXPECT_EQ(room_settings().current_group, "General");
    EXPECT_EQ(room_settings().read_current_string("Room Type", ""), "4");
    // An unknown name reads the current workspace again.
    room_settings().write_string("General", "Room Type", "9");
    frame().load_room_settings("99,99 Settings");
    EXPECT_EQ(room_settings().read_current_string("Room Type", ""), "4");
    // The generated world's rooms come from the archive.
    frame().load_room_settings("1,0 Settings");
    EXPECT_EQ(room_settings().read_current_string("Room Type", ""), "2");
}

// The game as its first pass leaves it: the game start done, and no room read yet by the first
// room's load.
class MapDrawingAtTheStart : public MapScript {
protected:
    MapDrawingAtTheStart() { start_in_set_up = false; }
};

TEST_F(MapDrawingAtTheStart, RoomSettingsOfAnUnknownRoomAreEmptyBeforeAnyRoomWasRead)
{
    start_game();
    ASSERT_FALSE(HasFatalFailure());
    room_settings().write_string("General", "Room Type", "9");
    frame().load_room_settings("99,99 Settings");
    EXPECT_FALSE(room_settings().group_exists("General"));
    EXPECT_EQ(room_settings().current_group, "General");
}

}  // namespace
