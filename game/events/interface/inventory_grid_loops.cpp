// The inventory grid's loops: building the cells once at game start from the inventory file (each
// row of the "General" group names its cells by six-character codes, each item names its cell by
// the same code), moving the cursor from item to item, the "Map Blocked" text, and finding a map
// item for the Quick Map key.
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/inventory_grid.h"
#include "game/events/interface/map_screen.h"
#include "game/events/interface/overlay_objects.h"
#include "game/frames/data_paths.h"

namespace {

// A cell's code is 6 characters; one separator follows each code in a row.
constexpr int code_length = 6;
constexpr int code_stride = 7;

constexpr int counter_digits_animation = 12;

}  // namespace

SelectionList items_at_cursor(Frame& frame)
{
    auto* cursor = first_instance<InventoryCursor_128>(frame);
    return cursor ? at_position(type_instances<ItemInventory_132>(frame), cursor->x, cursor->y) : SelectionList{};
}

void create_description_job(Frame& frame, const FrameObject& background, const std::string& text)
{
    create_text_job(frame, background.x, background.y + description_offset_y, background.layer_index, text,
                    description_width, description_tag);
}

bool usable_map(const INI& save, const INI& items, const std::string& name)
{
    return save.read_number("Inventory", name, 0) >= 1 && items.read_string(name, "On Use", "") == "Map";
}

bool Frame3::loop_create_inventory_y()
{
    if (group_is_on(group_game_start))
        run_fast_loop(FastLoop::create_inventory_x, inventory_columns, [this] { loop_create_inventory_x(); });
    return true;
}

bool Frame3::loop_create_inventory_x()
{
    auto* items = first_instance<InventoryIni_131>(*this);
    auto* background = first_instance<InventoryBackground_130>(*this);
    if (!group_is_on(group_game_start) || !items || !background)
        return true;
    const int row = loop_position(FastLoop::create_inventory_y);
    const int column = loop_position(FastLoop::create_inventory_x);
    const std::string code =
        safe_substring(items->read_current_string(int_to_string(row), ""), code_stride * column, code_length);
    items->search("*", "Inventory Position", code);
    if (items->search_result_count() == 0)
        return true;
    // Of several items on one cell, the first group in byte order has it.
    const std::string name = items->search_result_group(0);
    auto* item = create_instance<ItemInventory_132>(*this, background->x, background->y, background->layer_index);
    item->set_position(inventory_cell * column + item->x, inventory_cell * row + item->y);
    set_string(item, ItemInventory_132::item, name);
    set_string(item, ItemInventory_132::cell_code, code);
    set_string(item, ItemInventory_132::default_owned, to_lower_copy(items->read_string(name, "Default", "false")));
    if (auto path = world_data_path(global_strings->get(GlobalString::world_folder), "Items/Items in Inventory", name, ".png"))
        item->load(*path);
    auto* counter = create_instance<InventoryItemCounter_133>(*this, item->x + inventory_cell,
                                                              item->y + inventory_cell, item->layer_index);
    set_string(counter, InventoryItemCounter_133::item, name);
    set_string(counter, InventoryItemCounter_133::cell_code, code);
    counter->set_animation(counter_digits_animation);
    return true;
}

// One step of 32 pixels in the pressed direction per pass, until the cursor stands on an item (the
// description shows) or leaves the frame (it goes back to where it was).
bool Frame3::loop_move_inventory_cursor()
{
    auto* cursor = first_instance<InventoryCursor_128>(*this);
    auto* inputs = first_instance<InputVariables_50>(*this);
    constexpr FastLoop loop = FastLoop::move_inventory_cursor;
    if (!cursor || !inputs || !group_is_on(group_inventory)) {
        stop_loop(loop);
        return true;
    }
    const int old_x = cursor->x, old_y = cursor->y;
    cursor->set_position(saturate_to_int(cursor->x + inventory_cell * value_of(inputs, InputVariables_50::horizontal_pressed)),
                         saturate_to_int(cursor->y + inventory_cell * value_of(inputs, InputVariables_50::vertical_pressed)));
    if (!items_at_cursor(*this).empty()) {
        stop_loop(loop);
        activate_group(group_inventory_description);
        return true;
    }
    // A step that does not move (no direction pressed) would never end the loop: undo it as well.
    if (cursor->outside_frame() || (cursor->x == old_x && cursor->y == old_y)) {
        cursor->set_position(saturate_to_int(value_of(cursor, InventoryCursor_128::x_before_move)),
                             saturate_to_int(value_of(cursor, InventoryCursor_128::y_before_move)));
        stop_loop(loop);
    }
    return true;
}

bool Frame3::loop_cant_use_map()
{
    if (!group_is_on(group_inventory))
        return true;
    destroy_letters(*this, description_tag);
    auto* items = first_instance<InventoryIni_131>(*this);
    auto* background = first_instance<InventoryBackground_130>(*this);
    const SelectionList at_cursor = items_at_cursor(*this);
    if (at_cursor.empty() || !items || !background)
        return true;
    create_description_job(*this, *background,
                           items->read_string(string_of(at_cursor.front(), ItemInventory_132::item), "Map Blocked", ""));
    run_fast_loop(FastLoop::blit_text, 1, [this] { loop_blit_text(); });
    return true;
}

// The first item in key order that the player holds and that is a map opens the map screen over
// the paused room; it closes when the Quick Map key is released.
bool Frame3::loop_find_mapper()
{
    auto* save = first_instance<Savedata_85>(*this);
    auto* items = first_instance<InventoryIni_131>(*this);
    auto* variables = first_instance<FrameVariables_57>(*this);
    if (!group_is_on(group_running_game) || !save || !items || !variables)
        return true;
    const std::string name = save->key_name_at("Inventory", loop_position(FastLoop::find_mapper));
    if (!usable_map(*save, *items, name))
        return true;
    pause_room(*this, {map_cells_layer, map_drawings_layer});
    set_value(variables, FrameVariables_57::map_by_quick_key, 1);
    deactivate_group(group_in_room_play);
    activate_group(group_map_screen);
    stop_loop(FastLoop::find_mapper);
    return true;
}
