// Minimaps drawn from a save slot's explored rooms, and the transaction row of inventory changes.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/layer.h"
#include "engine/data/ini_object.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/interface/overlay_fixture.h"

namespace {

// A room of the test's own with a minimap of each save slot (Red, Green and Blue, from left to
// right); a room load draws them at its finish, from the slots' save files as they are then.
class Minimaps : public OverlayTest {
protected:
    Minimaps()
    {
        room.sprites = TestRoom::sprite_list({{"Minimap 0", 3, 5}, {"Minimap 1", 13, 7}, {"Minimap 2", 23, 5}});
    }
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        drawer = first_instance<MinimapDrawer_194>(frame());
    }

    // The save file of the slot, as the save functions write it.
    std::string slot_file(const std::string& slot)
    {
        INI& world = ini(WorldIni_2::type_id);
        return game->strings().get(GlobalString::save_folder) + "/" + world.read_string("General", "Author", "") +
            " - " + world.read_string("General", "Title", "") + ", " + slot + ".ini";
    }
    void write_slot(const std::string& slot, const std::string& text)
    {
        const std::string file = slot_file(slot);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << text;
    }
    // The room is left and loads again, which draws its minimaps anew.
    void load_the_room_again()
    {
        ASSERT_TRUE(leave_by_the_right());
        ASSERT_TRUE(play());
    }
    FrameObject* minimap_of(const std::string& slot)
    {
        const SelectionList minimaps = with_string(type_instances<Minimap_193>(frame()), Minimap_193::slot_name, slot);
        return minimaps.empty() ? nullptr : minimaps.front();
    }
    // Where the drawer's picture of the frame lands for a drawer position.
    std::pair<int, int> paste_corner(int frame_index, int x, int y)
    {
        drawer->force_frame(frame_index);
        Image* picture = drawer->get_image();
        return {x - picture->hot_x, y - picture->hot_y};
    }
    std::vector<std::pair<int, int>> pastes()
    {
        std::vector<std::pair<int, int>> corners;
        if (LayerBackground* background = frame().layer_at(drawer->layer_index)->background.get())
            for (const PasteCommand& paste : background->pastes())
                corners.emplace_back(paste.dest_x, paste.dest_y);
        return corners;
    }

    Active* drawer = nullptr;
};

TEST_F(Minimaps, ExploredRoomsAreCentredOnTheSpriteWithTheCurrentRoomMarked)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: no save file
        double centre_x, centre_y;
        std::vector<std::pair<int, int>> tiles, signs;  // drawer positions from the minimap's
    } cases[] = {
        {"two rooms", "[Map]\n10,5=1\n20,9=1\n[General]\nX Room=20\nY Room=9\n", 90, 42,
         {{-30, -12}, {30, 12}}, {{30, 12}}},
        {"one room", "[Map]\n3,4=1\n", 18, 24, {{0, 0}}, {}},
        {"current room below the map", "[Map]\n3,4=1\n[General]\nX Room=3\nY Room=30\n", 18, 24, {{0, 0}}, {}},
        {"no save file", nullptr, 141, 87, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(slot_file("Green"));
        if (c.file)
            write_slot("Green", c.file);
        load_the_room_again();
        FrameObject* minimap = minimap_of("Green");
        ASSERT_NE(minimap, nullptr);
        EXPECT_EQ(value_of(minimap, Minimap_193::centre_x), c.centre_x);
        EXPECT_EQ(value_of(minimap, Minimap_193::centre_y), c.centre_y);
        std::vector<std::pair<int, int>> expected;
        for (auto [x, y] : c.tiles)
            expected.push_back(paste_corner(0, minimap->x + x, minimap->y + y));
        for (auto [x, y] : c.signs)
            expected.push_back(paste_corner(1, minimap->x + x, minimap->y + y));
        EXPECT_EQ(pastes(), expected);
    }
}

// A slot that was never saved leaves its minimap empty; it is loaded as any INI file is, so the
// load names the missing file.
TEST_F(Minimaps, ASlotNeverSavedDrawsNothingAndItsLoadNamesTheFile)
{
    write_slot("Green", "[Map]\n1,1=1\n");  // some data loaded before
    const std::size_t before = game->output().size();
    load_the_room_again();
    const std::string output = game->output().substr(before);
    const std::string failure = "INI load failed (" + slot_file("Blue") + ") with code -1\n";
    EXPECT_THAT(output, testing::HasSubstr("Loading " + slot_file("Blue") + " (Minimap Savedata)\n" + failure));
    EXPECT_EQ(output.find(failure), output.rfind(failure)) << "one load per room load";
    FrameObject* blue = minimap_of("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(value_of(blue, Minimap_193::centre_x), 141);
    EXPECT_EQ(pastes().size(), 1u) << "the Green minimap's one room";
}

TEST_F(Minimaps, EachSlotReadsItsOwnSaveFile)
{
    write_slot("Red", "[Map]\n1,1=1\n");
    write_slot("Green", "[Map]\n2,2=1\n");
    write_slot("Blue", "[Map]\n3,3=1\n");
    load_the_room_again();
    EXPECT_EQ(value_of(minimap_of("Red"), Minimap_193::min_column), 1);
    EXPECT_EQ(value_of(minimap_of("Green"), Minimap_193::min_column), 2);
    EXPECT_EQ(value_of(minimap_of("Blue"), Minimap_193::min_column), 3);
}

// The transaction row shows once the countdown that a script's inventory refresh starts has run
// out in running play.
class Transactions : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        transactions = first_instance<TransactionIni_186>(frame());
    }
    // The inventory that the scripts take as the baseline.
    void baseline(const std::vector<std::pair<std::string, int>>& inventory)
    {
        hold(inventory);
        result_text("f.inventory_refresh('False')");
    }
    // The inventory after it changed, which the scripts show as a transaction; the comparison
    // runs when the countdown runs out.
    void change_to(const std::vector<std::pair<std::string, int>>& inventory)
    {
        hold(inventory);
        result_text("f.inventory_refresh('True')");
        auto compared = [this] {
            return frame().flag_is_set(group_transactions) && !frame().flag_is_set(group_transaction_compare);
        };
        for (int pass = 0; pass < 20 && !compared(); ++pass)
            tick();
        ASSERT_TRUE(compared());
    }
    std::string change(const std::string& item) { return transactions->read_string("Transaction", item, "none"); }

    INI* transactions = nullptr;

private:
    void hold(const std::vector<std::pair<std::string, int>>& inventory)
    {
        save_data().delete_group("Inventory");
        for (const auto& [item, count] : inventory)
            save_data().write_number("Inventory", item, count);
    }
};

TEST_F(Transactions, GainsAndLossesBecomeCellsWithTheirDigits)
{
    baseline({{"Apple", 2}, {"Map", 1}});
    change_to({{"Apple", 5}, {"Key", 1}});
    EXPECT_EQ(change("Apple"), "3");
    EXPECT_EQ(change("Key"), "1");
    EXPECT_EQ(change("Map"), "-1");
    const SelectionList& digits = type_instances<TransactionItemCounter_188>(frame());
    ASSERT_EQ(digits.size(), 3u);
    const SelectionList& cells = type_instances<ItemTransaction_187>(frame());
    ASSERT_EQ(cells.size(), 3u);
    struct Expected {
        int animation, frame;
    } expected[] = {{12, 2}, {12, 0}, {13, 0}};  // Apple, Key, Map in byte order
    for (int i = 0; i < 3; ++i) {
        auto* digit = static_cast<Active*>(digits[i]);
        EXPECT_EQ(digit->animation, expected[i].animation) << i;
        EXPECT_EQ(digit->forced_frame, expected[i].frame) << i;
        EXPECT_EQ(cells[i]->x, cells[0]->x + 32 * i);
        EXPECT_EQ(digit->x, cells[i]->x + 32);
        EXPECT_EQ(value_of(digit, TransactionItemCounter_188::placed), 1);
    }
}

}  // namespace
