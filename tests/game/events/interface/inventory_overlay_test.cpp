// The inventory grid built from the inventory file, the cursor that jumps from item to item, the
// description of the item under it and the use of a map item.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "tests/game/events/blitted_text.h"
#include "tests/game/events/interface/overlay_fixture.h"

namespace {

// Cell codes of the test file: "r<row>c<column two digits>".
std::string cell_code(int column, int row)
{
    // Column 5 in row 2 gives "r2c05x". The zero keeps all codes equally long, so none of them is
    // the beginning of another, as "r0c1" would be of "r0c16".
    return "r" + std::to_string(row) + "c" + (column < 10 ? "0" : "") + std::to_string(column) + "x";
}

// Column first, then row: {3, 0} is the fourth cell of the top row.
struct Cell {
    int column, row;
};

// The items are placed sparsely on a grid of 17 by 6 cells, so that a jump has to cross empty
// cells and some directions hold no item. Tests that move or rename an item must adapt the
// expected cells and the jump cases with it.
class InventoryGrid : public OverlayTest {
protected:
    // The game start builds the grid from the world's inventory file: the test's own.
    void SetUp() override
    {
        // The General section lists the codes row by row, each followed by a semicolon. An item's
        // section then names its cell by repeating one of these codes.
        std::string file = "[General]\n";
        for (int row = 0; row < 6; ++row) {
            file += std::to_string(row) + "=";
            for (int column = 0; column < 17; ++column)
                file += cell_code(column, row) + ";";
            file += "\n";
        }
        std::vector<std::string> owned;
        auto item = [&](const std::string& name, Cell cell, const std::string& use) {
            file += "[" + name + "]\nInventory Position=" + cell_code(cell.column, cell.row) +
                    "\nDescription=About " + name + "\nOn Use=" + use + "\nMap Blocked=Not here\n";
            owned.push_back(name);
        };
        item("Apple", {0, 0}, "Eat");
        item("Apricot", {0, 0}, "Eat");  // claims Apple's cell too
        item("Bread", {3, 0}, "Eat");
        item("Cheese", {7, 0}, "Eat");
        item("Dates", {1, 1}, "Eat");
        item("Eggs", {5, 2}, "Eat");
        item("Map", {2, 4}, "Map");
        // The file must be in place before the base set-up, because the game start in there
        // already builds the grid from it.
        world.write("World/Items/Inventory (Red).ini", file);
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        // Each item gets a count of 1 in the save data, Apricot included, although it has no cell.
        // The last test sets the map's count back to 0.
        for (const std::string& name : owned)
            save_data().write_number("Inventory", name, 1);
        // The frame owns these objects; the fixture only points to them, and they can be looked up
        // only once the game has started.
        background = first_instance<InventoryBackground_130>(frame());
        items = first_instance<InventoryIni_131>(frame());
        cursor = first_instance<InventoryCursor_128>(frame());
        own_inventory();
    }
    // The inventory key opens the inventory over the room.
    void open_inventory()
    {
        // The ASSERT below leaves only this helper when the inventory does not open; the calling
        // test goes on.
        tick({{InputVariables_50::inventory_pressed, 1}});
        ASSERT_TRUE(on(group_inventory));
    }

    // Cells are 32 pixels wide and high, counted from the background's position: {5, 2} lies 160
    // to the right and 64 down.
    int cell_x(int column) { return background->x + 32 * column; }
    int cell_y(int row) { return background->y + 32 * row; }
    // Moves the cursor directly, without a key press, so the jump events play no part in where a
    // case starts.
    void put_cursor(Cell cell) { cursor->set_position(cell_x(cell.column), cell_y(cell.row)); }
    // The description that the description events wrote.
    std::string description() { return blitted_text(frame(), "Inventory Description"); }

    FrameObject* background = nullptr;
    INI* items = nullptr;
    FrameObject* cursor = nullptr;
};

// The inventory is not opened here: cells and counters exist from the game start on. Seven items
// make six cells, since Apple and Apricot name the same one and Apple, the first in the file,
// keeps it.
TEST_F(InventoryGrid, EachPlacedItemGetsACellAndACounterFromItsCode)
{
    const SelectionList& cells = type_instances<ItemInventory_132>(frame());
    ASSERT_EQ(cells.size(), 6u) << "one cell per code, Apricot losing Apple's";
    struct Expected {
        const char* name;
        Cell cell;
    } expected[] = {{"Apple", {0, 0}}, {"Bread", {3, 0}}, {"Cheese", {7, 0}},
                    {"Dates", {1, 1}}, {"Eggs", {5, 2}},  {"Map", {2, 4}}};
    for (const Expected& e : expected) {
        SelectionList named = with_string(cells, ItemInventory_132::item, e.name);
        ASSERT_EQ(named.size(), 1u) << e.name;
        EXPECT_EQ(named[0]->x, cell_x(e.cell.column)) << e.name;
        EXPECT_EQ(named[0]->y, cell_y(e.cell.row)) << e.name;
        EXPECT_EQ(string_of(named[0], ItemInventory_132::cell_code), cell_code(e.cell.column, e.cell.row));
        EXPECT_EQ(string_of(named[0], ItemInventory_132::default_owned), "false");
        // The counter is a separate object, tied to its cell by the item's name and placed one
        // cell size right and down of it: Apple's stands at 32, 32 from the background.
        SelectionList counter =
            with_string(type_instances<InventoryItemCounter_133>(frame()), InventoryItemCounter_133::item, e.name);
        ASSERT_EQ(counter.size(), 1u) << e.name;
        EXPECT_EQ(counter[0]->x, named[0]->x + 32);
        EXPECT_EQ(counter[0]->y, named[0]->y + 32);
        EXPECT_EQ(static_cast<Active*>(counter[0])->animation, 12);
    }
}

// A positive vertical press goes down. The jump repeats the pressed step until it meets an item:
// {3, 0} with 1, 1 passes the empty {4, 1} and stops at {5, 2}, Eggs. When it meets none, the
// cursor stays where it was.
TEST_F(InventoryGrid, TheCursorJumpsToTheNextItemInThePressedDirection)
{
    struct Case {
        const char* name;
        Cell from;
        double horizontal, vertical;
        Cell to;
        const char* description;  // nullptr: the description is not shown again
    } cases[] = {
        {"over empty cells", {3, 0}, 1, 0, {7, 0}, "About Cheese"},
        {"left", {3, 0}, -1, 0, {0, 0}, "About Apple"},
        {"no item further right", {7, 0}, 1, 0, {7, 0}, nullptr},
        {"no item below", {0, 0}, 0, 1, {0, 0}, nullptr},
        {"diagonal", {3, 0}, 1, 1, {5, 2}, "About Eggs"},
        {"up off the grid", {1, 1}, 0, -1, {1, 1}, nullptr},
        // A step that moves less than a pixel finds the item that the cursor is on; off an item it
        // would never reach another one or the frame's edge.
        {"a press too weak to move, on an item", {3, 0}, 0.01, 0, {3, 0}, "About Bread"},
        {"a press too weak to move, off the items", {4, 1}, 0.01, 0, {4, 1}, nullptr},
        {"a press too weak to move up, off the items", {6, 3}, 0, -0.02, {6, 3}, nullptr},
    };
    open_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_cursor(c.from);
        // Without this, the letters of the case before would still be read, and a description that
        // is not shown again could not be told from one that is.
        destroy_all(tagged_letters(frame(), "Inventory Description"));
        tick({{InputVariables_50::horizontal_pressed, c.horizontal}, {InputVariables_50::vertical_pressed, c.vertical}});
        EXPECT_EQ(cursor->x, cell_x(c.to.column));
        EXPECT_EQ(cursor->y, cell_y(c.to.row));
        // Spaces leave no letters behind, so the expected text is compared without them: "About
        // Cheese" is read back as "AboutCheese". A nullptr case expects no letters at all.
        EXPECT_EQ(description(), without_spaces(c.description ? c.description : ""));
    }
}

TEST_F(InventoryGrid, SelectOnTheMapOpensTheMapScreenUnlessTheMapIsBlocked)
{
    FrameObject* variables = first_instance<FrameVariables_57>(frame());
    open_inventory();
    put_cursor({2, 4});
    // The same press on the same item is made twice, and only this value differs between them.
    // Blocked, it writes the item's "Map Blocked" text and the inventory stays open.
    set_value(variables, FrameVariables_57::map_blocked, 1);
    tick({{InputVariables_50::select_pressed, 1}});
    EXPECT_TRUE(on(group_inventory));
    // Searches for a part only, since letters of the item's description may stand beside the
    // message; "Not here" is read back without its space.
    EXPECT_THAT(description(), testing::HasSubstr("Nothere"));

    set_value(variables, FrameVariables_57::map_blocked, 0);
    tick({{InputVariables_50::select_pressed, 1}});
    EXPECT_FALSE(on(group_inventory));
    EXPECT_TRUE(on(group_map_screen));
    // The screens swap layers along with their groups: layer 8 is shown with the map screen, layer
    // 10 with the inventory.
    EXPECT_TRUE(layer_shown(8));
    EXPECT_FALSE(layer_shown(10));

    // The key that opens the inventory from the room leads back to it from the map screen.
    tick({{InputVariables_50::inventory_pressed, 1}});
    EXPECT_TRUE(on(group_inventory)) << "the map screen returns to the inventory";
    EXPECT_FALSE(on(group_map_screen));
    EXPECT_TRUE(layer_shown(10));
}

TEST_F(InventoryGrid, AnItemWithACountOfZeroShowsItsDescriptionButIsNotUsed)
{
    save_data().write_number("Inventory", "Map", 0);
    // The cursor has to be on the map before the inventory opens, because opening describes the
    // item that is under it at that moment.
    put_cursor({2, 4});
    open_inventory();  // opening shows the description at once
    tick({{InputVariables_50::select_pressed, 1}});
    // An exact match: the press on select has added no message and has not written the description
    // a second time.
    EXPECT_EQ(description(), "AboutMap");
    EXPECT_TRUE(on(group_inventory));
    EXPECT_FALSE(on(group_map_screen));
}

}  // namespace
