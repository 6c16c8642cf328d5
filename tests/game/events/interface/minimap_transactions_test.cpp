// Minimaps drawn from a save slot's explored rooms, and the transaction row of inventory changes.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/core/layer.h"
#include "engine/data/ini_object.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/interface/overlay_fixture.h"

namespace {

class Minimaps : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        frame().group_flags[group_room_loading] = 1;
        frame().group_flags[group_room_finish] = 1;
        drawer = first_instance<MinimapDrawer_194>(frame());
    }

    // The save file of the slot, as the save functions write it.
    void write_slot(const std::string& slot, const std::string& text)
    {
        INI& world = ini(WorldIni_2::type_id);
        const std::string file = game->strings().get(GlobalString::save_folder) + "/" +
            world.read_string("General", "Author", "") + " - " + world.read_string("General", "Title", "") + ", " +
            slot + ".ini";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << text;
    }
    FrameObject* minimap_of(const std::string& slot, int x, int y)
    {
        FrameObject* minimap = place<Minimap_193>(x, y);
        set_string(minimap, Minimap_193::slot_name, slot);
        return minimap;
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
        std::vector<std::pair<int, int>> tiles, signs;  // drawer positions
    } cases[] = {
        {"two rooms", "[Map]\n10,5=1\n20,9=1\n[General]\nX Room=20\nY Room=9\n", 90, 42,
         {{370, 188}, {430, 212}}, {{430, 212}}},
        {"one room", "[Map]\n3,4=1\n", 18, 24, {{400, 200}}, {}},
        {"current room below the map", "[Map]\n3,4=1\n[General]\nX Room=3\nY Room=30\n", 18, 24, {{400, 200}}, {}},
        {"no save file", nullptr, 141, 87, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (LayerBackground* background = frame().layer_at(drawer->layer_index)->background.get())
            background->reset(true);
        destroy_all(type_instances<Minimap_193>(frame()));
        const std::string slot = std::string("Slot ") + c.name;
        if (c.file)
            write_slot(slot, c.file);
        FrameObject* minimap = minimap_of(slot, 400, 200);
        frame().run_foreach_loop(loop_minimap, {minimap});
        EXPECT_EQ(value_of(minimap, Minimap_193::centre_x), c.centre_x);
        EXPECT_EQ(value_of(minimap, Minimap_193::centre_y), c.centre_y);
        std::vector<std::pair<int, int>> expected;
        for (auto [x, y] : c.tiles)
            expected.push_back(paste_corner(0, x, y));
        for (auto [x, y] : c.signs)
            expected.push_back(paste_corner(1, x, y));
        EXPECT_EQ(pastes(), expected);
    }
}

// A slot that was never saved is no fault: its minimap stays empty without a word.
TEST_F(Minimaps, ASlotNeverSavedDrawsNothingWithoutAWord)
{
    write_slot("Red", "[Map]\n1,1=1\n");
    frame().run_foreach_loop(loop_minimap, {minimap_of("Red", 100, 100)});  // some data loaded before
    if (LayerBackground* background = frame().layer_at(drawer->layer_index)->background.get())
        background->reset(true);
    FrameObject* green = minimap_of("Green", 300, 100);
    testing::internal::CaptureStdout();
    frame().run_foreach_loop(loop_minimap, {green});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(value_of(green, Minimap_193::centre_x), 141);
    EXPECT_TRUE(pastes().empty());
}

TEST_F(Minimaps, EachSlotReadsItsOwnSaveFile)
{
    write_slot("Red", "[Map]\n1,1=1\n");
    write_slot("Green", "[Map]\n2,2=1\n");
    write_slot("Blue", "[Map]\n3,3=1\n");
    FrameObject* red = minimap_of("Red", 100, 100);
    FrameObject* green = minimap_of("Green", 300, 100);
    FrameObject* blue = minimap_of("Blue", 500, 100);
    frame().run_foreach_loop(loop_minimap, type_instances<Minimap_193>(frame()));
    EXPECT_EQ(value_of(red, Minimap_193::min_column), 1);
    EXPECT_EQ(value_of(green, Minimap_193::min_column), 2);
    EXPECT_EQ(value_of(blue, Minimap_193::min_column), 3);
}

class Transactions : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        for (Frame3Group group : {group_transactions, group_transaction_compare})
            frame().group_flags[group] = 1;
        transactions = first_instance<TransactionIni_186>(frame());
    }
    // The comparison as the transaction events run it; the changed items' names and values.
    void compare()
    {
        transactions->delete_group("Transaction");
        frame().run_fast_loop(FastLoop::compare_inventory_with_delta_list, save_data().key_count("Inventory"),
                              [this] { frame().loop_compare_inventory_with_delta_list(); });
        frame().run_fast_loop(FastLoop::compare_delta_list_with_inventory, transactions->key_count("Delta List"),
                              [this] { frame().loop_compare_delta_list_with_inventory(); });
        const int changed = transactions->key_count("Transaction");
        frame().run_fast_loop(FastLoop::create_transaction_image, changed,
                              [this] { frame().loop_create_transaction_image(); });
    }
    std::string change(const std::string& item) { return transactions->read_string("Transaction", item, "none"); }

    INI* transactions = nullptr;
};

TEST_F(Transactions, GainsAndLossesBecomeCellsWithTheirDigits)
{
    save_data().delete_group("Inventory");
    save_data().write_number("Inventory", "Apple", 5);
    save_data().write_number("Inventory", "Key", 1);
    transactions->write_number("Delta List", "Apple", 2);
    transactions->write_number("Delta List", "Map", 1);
    compare();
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
