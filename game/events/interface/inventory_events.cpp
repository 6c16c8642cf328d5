// The inventory overlay on layer 10 over the paused room: a cursor that jumps from item to item,
// the description of the item under it, the use of a map item (which opens the map screen) and
// closing back to the room.
#include <climits>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "game/events/interface/inventory_grid.h"
#include "game/events/interface/map_screen.h"
#include "game/events/interface/overlay_objects.h"

namespace {

// The items under the cursor that the player holds at least once and that are a map.
SelectionList usable_maps_at_cursor(Frame3& frame)
{
    auto* save = first_instance<Savedata_85>(frame);
    auto* items = first_instance<InventoryIni_131>(frame);
    if (!save || !items)
        return {};
    return kept(items_at_cursor(frame), [&](FrameObject* item) {
        return usable_map(*save, *items, string_of(item, ItemInventory_132::item));
    });
}

}  // namespace

void Frame3::events_inventory()
{
    auto* cursor = first_instance<InventoryCursor_128>(*this);
    auto* inputs = first_instance<InputVariables_50>(*this);
    auto* menu_keys = first_instance<SettingsInputVariables_247>(*this);
    auto* variables = first_instance<FrameVariables_57>(*this);
    if (!cursor || !inputs || !menu_keys || !variables)
        return;
    // The description of the item under the cursor shows at once.
    if (once(*this, group_inventory, 0))
        activate_group(group_inventory_description);
    if (value_of(inputs, InputVariables_50::horizontal_pressed) != 0 || value_of(inputs, InputVariables_50::vertical_pressed) != 0) {
        set_value(cursor, InventoryCursor_128::x_before_move, cursor->x);
        set_value(cursor, InventoryCursor_128::y_before_move, cursor->y);
        run_event_loop(FastLoop::move_inventory_cursor, INT_MAX, [this] { loop_move_inventory_cursor(); });
        if (leaving_group())
            return;
    }
    if (!run_group(group_inventory_description, &Frame3::events_inventory_description))
        return;
    const bool select = value_of(inputs, InputVariables_50::select_pressed) == 1;
    if (select && !usable_maps_at_cursor(*this).empty() && value_of(variables, FrameVariables_57::map_blocked) == 0) {
        show_layer(*this, map_cells_layer, true);
        show_layer(*this, map_drawings_layer, true);
        show_layer(*this, inventory_layer, false);
        set_value(inputs, InputVariables_50::select_pressed, 0);
        // The map screen returns here (FrameVariables_57::map_by_quick_key stays 0).
        end_group(group_inventory);
        activate_group(group_map_screen);
        return;
    }
    if (select && !usable_maps_at_cursor(*this).empty() && value_of(variables, FrameVariables_57::map_blocked) == 1) {
        run_event_loop(FastLoop::cant_use_map, 1, [this] { loop_cant_use_map(); });
        if (leaving_group())
            return;
    }
    const bool inventory_key = value_of(inputs, InputVariables_50::inventory_pressed) == 1;
    if (inventory_key)
        destroy_letters(*this, description_tag);
    if (inventory_key || value_of(menu_keys, SettingsInputVariables_247::open_close) == 1) {
        // The settings menu must not open on the same press later in this tick.
        set_value(menu_keys, SettingsInputVariables_247::open_close, 0);
        show_layer(*this, inventory_layer, false);
        restart_room_animations(*this);
        end_group(group_inventory);
        activate_group(group_in_room_play);
    }
}

void Frame3::events_inventory_description()
{
    destroy_letters(*this, description_tag);
    auto* line = first_instance<HorizontalInventoryLine_178>(*this);
    if (line)
        line->set_visible(false);
    auto* save = first_instance<Savedata_85>(*this);
    auto* items = first_instance<InventoryIni_131>(*this);
    auto* background = first_instance<InventoryBackground_130>(*this);
    if (save && items && background) {
        const SelectionList known = kept(items_at_cursor(*this), [&](FrameObject* item) {
            return save->key_exists("Inventory", string_of(item, ItemInventory_132::item));
        });
        if (!known.empty()) {
            const std::string item = string_of(known.front(), ItemInventory_132::item);
            create_description_job(*this, *background, items->read_string(item, "Description", ""));
            run_event_loop(FastLoop::blit_text, 1, [this] { loop_blit_text(); });
            if (leaving_group())
                return;
            if (line)
                line->set_visible(true);
        }
    }
    end_group(group_inventory_description);
}
