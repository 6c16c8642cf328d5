// Tutorial hints, blocking the controls, and the inventory grid.
#include <gmock/gmock.h>

#include "engine/graphics/image.h"
#include "engine/graphics/shaders.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"

namespace {

// Sets up a game frame with the tutorial on, the Simple layout and four bound controls, so that a
// hint can be made straight away. The tests call the hint functions through the scripts and then
// read two places: the hint object itself, and the frame variables, which remember the control
// whose key was shown.
class ControlHints : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        game->strings().set(GlobalString::tutorial, "Enabled");
        settings = first_instance<SettingsIni_192>(frame());
        settings->set_group("Controls");  // as the game start leaves it
        settings->write_string("Controls", "Layout", "Simple");
        settings->write_string("Controls", "Up", "283");
        settings->write_string("Controls", "Down", "284");
        // Keys are stored as numbers in text form and decide the picture: 32 here leads to "Key
        // Space.png" and the 67 of Dampen to "Key C.png" once the layout is Advanced.
        settings->write_string("Controls", "Jump", "32");
        settings->write_string("Controls", "Dampen", "67");
    }
    FrameObject* variables() { return first_instance<FrameVariables_57>(frame()); }
    // Gives null both for no hint and for more than one, so a non-null result shows that there is
    // exactly one.
    ControlHint_197* only_hint()
    {
        const SelectionList& hints = type_instances<ControlHint_197>(frame());
        return hints.size() == 1 ? static_cast<ControlHint_197*>(hints[0]) : nullptr;
    }
    SettingsIni_192* settings = nullptr;
};

// In the Simple layout Jump is shown as Up and Dampen as Down; the Advanced layout shows them
// under their own names. The hint keeps the name the script passed, while hint_control in the
// frame variables gets the name after this replacement, so for a Simple Jump the two differ.
TEST_F(ControlHints, AHintShowsTheKeyOfItsControl)
{
    struct Case {
        const char* layout;
        const char* control;
        const char* shown_control;
        const char* picture;
    } cases[] = {
        {"Simple", "Jump", "Up", "Data/Keyboard/Key Up.png"},
        {"Simple", "Dampen", "Down", "Data/Keyboard/Key Down.png"},
        {"Advanced", "Jump", "Jump", "Data/Keyboard/Key Space.png"},
        {"Advanced", "Dampen", "Dampen", "Data/Keyboard/Key C.png"},
        {"Simple", "Down", "Down", "Data/Keyboard/Key Down.png"},
    };
    for (const Case& c : cases) {
        // The layout is read when a hint is made, so rewriting it between cases is enough.
        settings->write_string("Controls", "Layout", c.layout);
        EXPECT_EQ(result_text(std::string("f.control_hint_show('") + c.control + "')"), "None");
        ControlHint_197* hint = only_hint();
        ASSERT_NE(hint, nullptr) << c.control;
        EXPECT_EQ(string_of(hint, ControlHint_197::control), c.control);  // the name the script gave
        EXPECT_EQ(string_of(variables(), FrameVariables_57::hint_control), c.shown_control);
        EXPECT_THAT(hint->file_name, testing::EndsWith(c.picture));
        ASSERT_NE(hint->image, nullptr) << c.picture;
        // The hot spot is the middle of the bottom edge, taken from the loaded picture, so
        // pictures of different sizes all stand on the hint's position. The halving is in whole
        // pixels.
        EXPECT_EQ(hint->image->hot_x, hint->image->width / 2);
        EXPECT_EQ(hint->image->hot_y, hint->image->height);
        EXPECT_EQ(hint->layer_index, 7);
        EXPECT_EQ(hint->blend_color.a, 0);  // the hint events fade it in
        // A hint that still exists blocks the next one, so it is destroyed and a pass is run to
        // take it out of the frame before the next case.
        hint->destroy();
        game->pass();
    }
}

TEST_F(ControlHints, OnlyOneHintAtATimeAndOnlyWithTheTutorial)
{
    game->strings().set(GlobalString::tutorial, "Disabled");
    // A marker text: if it is still there after the call, the refused hint did not touch the
    // variable either.
    set_string(variables(), FrameVariables_57::hint_control, "before");
    result_text("f.control_hint_show('Jump')");
    EXPECT_EQ(only_hint(), nullptr);
    EXPECT_EQ(string_of(variables(), FrameVariables_57::hint_control), "before");

    game->strings().set(GlobalString::tutorial, "Enabled");
    result_text("f.control_hint_show('Jump')");
    ControlHint_197* first = only_hint();
    ASSERT_NE(first, nullptr);
    // Deleting only marks the hint as done; the object stays in the frame and goes on blocking new
    // hints.
    result_text("f.control_hint_delete()");
    EXPECT_EQ(value_of(first, ControlHint_197::done), 1);
    result_text("f.control_hint_show('Select')");  // the first one is still fading out
    EXPECT_EQ(only_hint(), first);
    // Still the result of the Jump hint in the Simple layout; the refused call for Select has left
    // it alone.
    EXPECT_EQ(string_of(variables(), FrameVariables_57::hint_control), "Up");
}

TEST_F(ControlHints, AnUnboundControlStillMakesAHintWithoutAPicture)
{
    // No key is stored for this control, so the picture's name comes out empty and the path ends
    // in "/.png". The hint is made all the same with a null image, which code that handles hints
    // has to allow for.
    result_text("f.control_hint_show('Somersault')");
    ControlHint_197* hint = only_hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->image, nullptr);
    EXPECT_THAT(hint->file_name, testing::EndsWith("Data/Keyboard/.png"));
}

TEST_F(ControlHints, BlockingSwitchesThePlayerControls)
{
    result_text("f.control_block()");
    EXPECT_FALSE(frame().flag_is_set(group_player_controls));
    // Blocking is a switch and not a count: after two blocks, a single unblock gives the controls
    // back.
    result_text("f.control_block()");
    EXPECT_EQ(result_text("f.control_unblock()"), "None");
    EXPECT_TRUE(frame().flag_is_set(group_player_controls));
}

// Builds five items, each with a grid cell and a counter digit, from saved counts of 0, 1, 2 and
// 11 and one item that is not saved at all. The cells and digits start in states that a refresh
// has to change, so the tests can tell written values from leftovers.
class InventoryRefresh : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        save = first_instance<Savedata_85>(frame());
        transactions = first_instance<TransactionIni_186>(frame());
        // Clears what the loaded save holds, so the counts written below are the whole inventory.
        save->delete_group("Inventory");
        for (auto [item, count] : {std::pair{"Zero", "0"}, {"One", "1"}, {"Two", "2"}, {"Eleven", "11"}})
            save->write_string("Inventory", item, count);
        // "Missing" gets a cell and a digit but no saved count, which is a different case from
        // "Zero", whose key exists with the value 0.
        for (const char* item : {"Zero", "One", "Two", "Eleven", "Missing"}) {
            auto* cell = place<ItemInventory_132>(0, 0, 10);
            set_string(cell, ItemInventory_132::item, item);
            // Neither of the alphas a refresh gives (80 and 255), so an untouched cell would be
            // noticed.
            cell->blend_color.set_alpha(10);
            cells.push_back(cell);
            auto* digit = place<InventoryItemCounter_133>(32, 32, 10);
            digit->set_animation(12);
            // Starts visible so that the refresh has to hide the digits of the items with fewer
            // than two.
            digit->set_visible(true);
            set_string(digit, InventoryItemCounter_133::item, item);
            digits.push_back(digit);
        }
    }
    // Writes the group as "key=value;" in the order of its index. The tests get
    // "Eleven=11;One=1;Two=2;" although the save was written in the order One, Two, Eleven, so the
    // text follows the sorted names.
    std::string delta_list()
    {
        std::string text;
        for (int i = 0; i < transactions->key_count("Delta List"); ++i)
            text += transactions->key_name_at("Delta List", i) + "=" +
                    transactions->key_value_at("Delta List", i) + ";";
        return text;
    }
    Savedata_85* save = nullptr;
    TransactionIni_186* transactions = nullptr;
    std::vector<ItemInventory_132*> cells;
    std::vector<InventoryItemCounter_133*> digits;
};

// A saved count of 0 keeps the cell visible but faded and monochrome, while an item without a key
// has its cell hidden. The digit appears from a count of two upwards: 2 shows frame 0, and 11,
// past the end of the digits, shows frame 7.
TEST_F(InventoryRefresh, CellsAndDigitsFollowTheSavedCounts)
{
    result_text("f.inventory_refresh('False')");
    struct Expected {
        bool cell_visible;
        int alpha;
        Shader* shader;
        bool digit_visible;
        int digit_frame;
    } expected[] = {
        {true, 80, &monochrome_shader, false, -1},  // Zero: listed, none left
        {true, 255, &plain_shader, false, -1},      // One
        {true, 255, &plain_shader, true, 0},        // Two
        {true, 255, &plain_shader, true, 7},        // Eleven: beyond the digits, the last one
        {false, 255, &plain_shader, false, -1},     // Missing
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cells[i]->visible, expected[i].cell_visible) << i;
        EXPECT_EQ(cells[i]->blend_color.a, expected[i].alpha) << i;
        EXPECT_EQ(cells[i]->shader, expected[i].shader) << i;
        EXPECT_EQ(digits[i]->visible, expected[i].digit_visible) << i;
        EXPECT_EQ(digits[i]->forced_frame, expected[i].digit_frame) << i;
    }
    // Each loop keeps the object it visited last, so these show that both walks went through to
    // the final instance.
    EXPECT_EQ(frame().foreach_object(loop_inventory_refresh_item), cells.back());
    EXPECT_EQ(frame().foreach_object(loop_inventory_refresh_number), digits.back());
}

TEST_F(InventoryRefresh, FalseTakesTheInventoryAsTheBaselineWithoutEmptyItems)
{
    // Not part of the inventory, so its absence afterwards shows that the baseline is replaced and
    // not merged into.
    transactions->write_string("Delta List", "Old", "4");
    transactions->write_string("Other Group", "Spent", "0");
    auto* grid = first_instance<TransactionGrid_185>(frame());
    // Stopped at -1 with a length of 30, so a started countdown can be told from an untouched one.
    set_value(grid, TransactionGrid_185::countdown, -1);
    set_value(grid, TransactionGrid_185::countdown_length, 30);
    result_text("f.inventory_refresh('False')");
    EXPECT_EQ(delta_list(), "Eleven=11;One=1;Two=2;");
    EXPECT_FALSE(transactions->key_exists("Other Group", "Spent"));  // every group loses its zeros
    EXPECT_TRUE(save->key_exists("Inventory", "Zero"));
    // A truth value from Python arrives as the text "False" and so works like the quoted form
    // above.
    result_text("f.inventory_refresh(False)");
    EXPECT_EQ(delta_list(), "Eleven=11;One=1;Two=2;");
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), -1);

    // Makes the save differ from the baseline: if a later call took the baseline again, the list
    // would read One=3.
    save->write_string("Inventory", "One", "3");
    result_text("f.inventory_refresh('false')");  // neither the baseline nor the grid changes
    EXPECT_EQ(delta_list(), "Eleven=11;One=1;Two=2;");
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), -1);
    // Starts the grid's countdown from its length, 30, and leaves the baseline at One=1 against
    // the 3 now saved.
    result_text("f.inventory_refresh('True')");
    EXPECT_EQ(delta_list(), "Eleven=11;One=1;Two=2;");
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), 30);
}

}  // namespace
