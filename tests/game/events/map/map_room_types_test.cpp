// Room types on the world map: revealing, unlocking, deleting and setting them.
#include <gtest/gtest.h>

#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/map/map_fixture.h"
#include "tests/support/test_picture.h"

namespace {

using Items = std::map<std::string, std::string>;

class MapRoomTypes : public MapScript {
protected:
    // A room at (4, 5) of the adventure with the given type, availability and lock ("" leaves
    // the item out).
    void add_typed_room(const char* type, const char* availability = "1", const char* lock = "0")
    {
        Items items{{"Red", "1"}};
        for (const auto& [key, value] :
             {std::pair{"Room Type", type}, {"Room Type Red Availability", availability}, {"Room Type Lock", lock}})
            if (*value)
                items[key] = value;
        add_room(4, 5, items);
    }
    // A picture over the whole of a cell on layer 9, as the game's own room type pictures are
    // (the generated world's are smaller than a cell and do not reach its centre), and one that
    // ends just short of the centre.
    void cover_cell(int x, int y)
    {
        Layer& layer = *frame().layers[9];
        layer.create_background();
        layer.background->paste(&cover.image, origin_x + 16 * x, origin_y + 16 * y, 0, 0, 16, 16, 0, true);
        layer.background->paste(&cover.image, origin_x + 16 * x, origin_y + 16 * y, 0, 0, 8, 16, 0, true);
    }
    // How many pictures of the cover stand on layer 9.
    int covers_left()
    {
        int count = 0;
        for (const PasteCommand& paste : frame().layers[9]->background->pastes())
            count += paste.image == &cover.image;
        return count;
    }
    bool any_step_flag_on()
    {
        return frame().flag_is_set(group_roomtype_reveal_step) || frame().flag_is_set(group_roomtype_unlock_step) ||
               frame().flag_is_set(group_roomtype_set_step);
    }

    TestPicture cover{16, 16};
};

TEST_F(MapRoomTypes, ARevealShowsAndStoresTheRoomsTypeOnce)
{
    add_typed_room("3");
    EXPECT_EQ(result_text("f.map_roomtype_reveal(4, 5)"), "True");
    EXPECT_EQ(map_value("4,5 Type"), "3");
    EXPECT_EQ(map_pastes(9), std::vector<MapPaste>{stamp(9, 4, 5, 2, 3)});
    EXPECT_EQ(result_text("f.map_roomtype_reveal(4, 5)"), "False");
    EXPECT_EQ(map_pastes(9).size(), 1u);
    EXPECT_FALSE(any_step_flag_on());
}

TEST_F(MapRoomTypes, RoomsWhoseTypeMayNotBeShownAreRefused)
{
    struct Case {
        const char* name;
        const char* type;
        const char* availability;
        const char* arguments;
    };
    const Case cases[] = {
        {"type 0", "0", "1", "4, 5"},
        {"no availability item", "3", "", "4, 5"},
        {"availability 0", "3", "0", "4, 5"},
        {"type not a number", "many", "1", "4, 5"},
        {"row 30", "3", "1", "4, 30"},
        {"no room", "3", "1", "8, 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add_typed_room(c.type, c.availability, "2");
        add_room(4, 30, {{"Red", "1"}, {"Room Type", "3"}, {"Room Type Red Availability", "1"}});
        EXPECT_EQ(result_text(std::string("f.map_roomtype_reveal(") + c.arguments + ")"), "False");
        EXPECT_EQ(result_text(std::string("f.map_roomtype_unlock(") + c.arguments + ")"), "False");
        EXPECT_TRUE(save_data().key_count("Map") == 0);
        EXPECT_FALSE(any_step_flag_on());
    }
    EXPECT_TRUE(map_pastes(9).empty());
}

TEST_F(MapRoomTypes, AClampedTypeIsStoredAsShown)
{
    add_typed_room("15");
    EXPECT_EQ(result_text("f.map_roomtype_reveal(4, 5)"), "True");
    EXPECT_EQ(map_value("4,5 Type"), "11");
    EXPECT_EQ(map_pastes(9), std::vector<MapPaste>{stamp(9, 4, 5, 2, 11)});
}

TEST_F(MapRoomTypes, ALockedTypeIsRevealedOnlyAfterTheUnlock)
{
    add_typed_room("3", "1", "1");
    EXPECT_EQ(result_text("f.map_roomtype_reveal(4, 5)"), "False");
    EXPECT_EQ(result_text("f.map_roomtype_unlock(4, 5)"), "True");
    EXPECT_EQ(map_value("4,5 Type Unlocked"), "1");
    EXPECT_EQ(map_value("4,5 Type"), "<none>");  // the unlock shows no type the cell never had
    EXPECT_TRUE(map_pastes(9).empty());
    EXPECT_EQ(result_text("f.map_roomtype_unlock(4, 5)"), "False");
    EXPECT_EQ(result_text("f.map_roomtype_reveal(4, 5)"), "True");
    EXPECT_EQ(map_value("4,5 Type"), "3");
    EXPECT_FALSE(any_step_flag_on());
}

TEST_F(MapRoomTypes, AnUnlockBringsADeletedTypeBack)
{
    add_typed_room("6", "1", "2");  // any lock but 0 can be unlocked; only 1 hides the type
    save_data().write_string("Map", "4,5 Type", "0");
    EXPECT_EQ(result_text("f.map_roomtype_unlock(4, 5)"), "True");
    EXPECT_EQ(map_value("4,5 Type"), "6");
    EXPECT_EQ(map_pastes(9), std::vector<MapPaste>{stamp(9, 4, 5, 2, 6)});
    // Without a lock there is nothing to lift.
    add_typed_room("6", "1", "0");
    EXPECT_EQ(result_text("f.map_roomtype_unlock(4, 5)"), "False");
}

TEST_F(MapRoomTypes, ADeleteRemovesThePictureOnlyOfATypeTheRoomMayNotAlwaysShow)
{
    struct Case {
        const char* availability;
        int covers_left;
    };
    for (const Case& c : {Case{"1", 2}, Case{"2", 1}}) {
        SCOPED_TRACE(c.availability);
        save_data().delete_group("Map");
        frame().layers[9]->clear_background();
        add_typed_room("3", c.availability);
        EXPECT_EQ(result_text("f.map_roomtype_reveal(4, 5)"), "True");
        cover_cell(4, 5);
        EXPECT_EQ(result_text("f.map_roomtype_delete(4, 5)"), "True");
        EXPECT_EQ(map_value("4,5 Type"), "0");
        EXPECT_EQ(covers_left(), c.covers_left);
        EXPECT_EQ(game->values().get(GlobalValue::script_success), 0);
    }
}

TEST_F(MapRoomTypes, ADeleteNeedsAStoredType)
{
    add_typed_room("3");
    EXPECT_EQ(result_text("f.map_roomtype_delete(4, 5)"), "False");
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 1);
    EXPECT_EQ(map_value("4,5 Type"), "<none>");
    // A room that always shows its type is deleted again each time, also once the key holds 0.
    save_data().write_string("Map", "4,5 Type", "0");
    EXPECT_EQ(result_text("f.map_roomtype_delete(4, 5)"), "True");
    // A type stored for a cell without a room is deleted with its picture.
    EXPECT_EQ(result_text("f.map_roomtype_set(9, 9, 4)"), "True");
    cover_cell(9, 9);
    EXPECT_EQ(result_text("f.map_roomtype_delete(9, 9)"), "True");
    EXPECT_EQ(map_value("9,9 Type"), "0");
    EXPECT_EQ(covers_left(), 1);
    EXPECT_EQ(result_text("f.map_roomtype_delete(9, 9)"), "False");
}

TEST_F(MapRoomTypes, ASetStoresAnyTypeAndShowsTheNearestPicture)
{
    add_typed_room("3");
    EXPECT_EQ(result_text("f.map_roomtype_set(4, 5, 20)"), "True");
    EXPECT_EQ(map_value("4,5 Type"), "20");
    EXPECT_EQ(map_pastes(9), std::vector<MapPaste>{stamp(9, 4, 5, 2, 11)});
    // A set takes away what covers the cell's centre before it stamps.
    frame().layers[9]->clear_background();
    cover_cell(4, 5);
    cover_cell(5, 5);
    EXPECT_EQ(result_text("f.map_roomtype_set(4, 5, 2)"), "True");
    EXPECT_EQ(covers_left(), 3);
    EXPECT_EQ(map_pastes(9).back(), stamp(9, 4, 5, 2, 2));
    save_data().write_string("Map", "4,5 Type", "20");
    result_text("f.map_refresh()");
    EXPECT_EQ(map_pastes(9), std::vector<MapPaste>{stamp(9, 4, 5, 2, 11)});
    // Type 0 is stamped as frame 0, though a refresh draws nothing for it.
    EXPECT_EQ(result_text("f.map_roomtype_set(4, 5, 0)"), "True");
    EXPECT_EQ(map_pastes(9).back(), stamp(9, 4, 5, 2, 0));
    EXPECT_FALSE(any_step_flag_on());
}

TEST_F(MapRoomTypes, ASetIsRefusedOnlyByALockOfExactlyOne)
{
    struct Case {
        const char* lock;
        bool unlocked;
        const char* result;
    };
    for (const Case& c : {Case{"1", false, "False"}, Case{"1", true, "True"}, Case{"2", false, "True"}}) {
        SCOPED_TRACE(std::string(c.lock) + (c.unlocked ? " unlocked" : ""));
        save_data().delete_group("Map");
        if (c.unlocked)
            save_data().write_string("Map", "4,5 Type Unlocked", "1");
        add_typed_room("3", "1", c.lock);
        EXPECT_EQ(result_text("f.map_roomtype_set(4, 5, 7)"), c.result);
        EXPECT_EQ(map_value("4,5 Type"), c.result == std::string("True") ? "7" : "<none>");
    }
    // For a room the archive lacks, the lock of the room read last decides.
    EXPECT_EQ(result_text("f.map_roomtype_set(30, 3, 1)"), "True");
    add_typed_room("3", "1", "1");
    result_text("f.map_roomtype_reveal(4, 5)");
    EXPECT_EQ(result_text("f.map_roomtype_set(31, 3, 1)"), "False");
}

}  // namespace
