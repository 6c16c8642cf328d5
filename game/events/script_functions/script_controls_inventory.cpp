// Tutorial hints, blocking the player's controls, and bringing the inventory grid up to date.
#include "engine/core/paths.h"
#include "engine/data/script_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

namespace {

// A hint shows while the tutorial is on, one at a time.
bool hint_may_show(Frame3& frame)
{
    return frame.global_strings->get(GlobalString::tutorial) == "Enabled" &&
        type_instances<ControlHint_197>(frame).empty();
}

// How many of the item the player has, from the save data.
double inventory_count(Frame& frame, const std::string& item, double fallback)
{
    auto* save = first_instance<Savedata_85>(frame);
    return save ? save->read_number("Inventory", item, fallback) : fallback;
}

}  // namespace

void Frame3::control_hint_show(PyObject* args)
{
    auto* variables = first_instance<FrameVariables_57>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* keyboard = first_instance<KeyboardIni_5>(*this);
    if (!variables || !settings || !keyboard)
        return;
    const std::string control = script_arg_text(args, 0);
    if (hint_may_show(*this))
        set_string(variables, FrameVariables_57::hint_control, control);
    // With the simple layout, jumping is bound to the key of "Up" and dampening to that of "Down".
    const bool simple = settings->read_current_string("Layout", "") == "Simple";
    if (hint_may_show(*this) && simple && string_of(variables, FrameVariables_57::hint_control) == "Jump")
        set_string(variables, FrameVariables_57::hint_control, "Up");
    if (hint_may_show(*this) && simple && string_of(variables, FrameVariables_57::hint_control) == "Dampen")
        set_string(variables, FrameVariables_57::hint_control, "Down");
    if (hint_may_show(*this)) {
        auto* hint = create_instance<ControlHint_197>(*this, 0, 0, 7);
        set_string(hint, ControlHint_197::control, control);
        const std::string key = settings->read_current_string(string_of(variables, FrameVariables_57::hint_control), "");
        const std::string picture = keyboard->read_string("Files", key, "");
        if (auto path = world_data_path(get_application_folder() + "Data", "Keyboard", picture, ".png"))
            hint->load(*path);
        hint->set_hotspot_fraction(0.5f, 1.0f);  // the middle of its lower edge
        hint->blend_color.set_inverted_alpha(255);  // the hint events fade it in
    }
}

void Frame3::control_hint_delete(PyObject*)
{
    for (FrameObject* hint : type_instances<ControlHint_197>(*this))
        set_value(hint, ControlHint_197::done, 1);  // the hint events fade it out and remove it
}

void Frame3::control_block(PyObject*)
{
    group_flags[group_player_controls] = 0;
}

void Frame3::control_unblock(PyObject*)
{
    group_flags[group_player_controls] = 1;  // no on-activation event runs for it
}

void Frame3::inventory_refresh(PyObject* args)
{
    for (FrameObject* cell : type_instances<ItemInventory_132>(*this)) {
        cell->set_visible(false);
        cell->set_shader(&plain_shader);
        cell->blend_color.set_alpha(255);
    }
    for (FrameObject* digit : type_instances<InventoryItemCounter_133>(*this))
        digit->set_visible(false);
    run_foreach_loop(loop_inventory_refresh_item, type_instances<ItemInventory_132>(*this));
    run_foreach_loop(loop_inventory_refresh_number, type_instances<InventoryItemCounter_133>(*this));
    // "False" takes the inventory as it is now as the baseline of the transactions, without the
    // items of which none are left; "True" starts showing a transaction.
    if (script_arg_is_false(args, 0)) {
        auto* transactions = first_instance<TransactionIni_186>(*this);
        auto* save = first_instance<Savedata_85>(*this);
        if (transactions && save) {
            transactions->delete_group("Delta List");
            transactions->copy_group_items(save->data, "Inventory", "Delta List", true);
            transactions->delete_matching("*", "*", "0");
        }
    }
    if (script_arg_is_true(args, 0))
        if (auto* grid = first_instance<TransactionGrid_185>(*this))
            set_value(grid, TransactionGrid_185::countdown, value_of(grid, TransactionGrid_185::countdown_length));
}

// A listed item shows its cell; one of which none are left is drawn faint and in one colour.
bool Frame3::foreach_inventory_refresh_item(FrameObject* cell)
{
    const double count = inventory_count(*this, string_of(cell, ItemInventory_132::item), -1);
    if (count >= 0)
        cell->set_visible(true);
    if (count == 0) {
        cell->blend_color.set_alpha(80);
        cell->set_shader(&monochrome_shader);
    }
    return true;
}

// From two on, the count shows as a digit: frame 0 stands for 2.
bool Frame3::foreach_inventory_refresh_number(FrameObject* digit)
{
    const double count = inventory_count(*this, string_of(digit, InventoryItemCounter_133::item), 0);
    if (count >= 2) {
        digit->set_visible(true);
        as_active(digit)->force_frame(saturate_to_int(count - 2));
    }
    return true;
}
