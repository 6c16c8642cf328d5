// Transactions: after the inventory changed, the saved inventory is compared with the snapshot of
// the last comparison ("Delta List"); the differences ("Transaction") become a row of item
// pictures at the bottom of the screen, each with a digit for the number gained or lost.
#include <cmath>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/overlay_objects.h"
#include "game/frames/data_paths.h"

namespace {

constexpr int cell_size = 32;
constexpr int gain_digits_animation = 12;
constexpr int loss_digits_animation = 13;

bool transaction_compare_on(Frame3& frame)
{
    return frame.group_is_on(group_transaction_compare);
}

// Transaction [name] := the saved count now minus the count in the snapshot (missing counts 0).
void write_difference(Frame3& frame, INI& transactions, const std::string& name)
{
    auto* save = first_instance<Savedata_85>(frame);
    if (!save)
        return;
    transactions.write_number("Transaction", name,
                              save->read_number("Inventory", name, 0) -
                                  transactions.read_number("Delta List", name, 0));
}

}  // namespace

bool Frame3::loop_compare_inventory_with_delta_list()
{
    auto* save = first_instance<Savedata_85>(*this);
    auto* transactions = first_instance<TransactionIni_186>(*this);
    if (!save || !transactions || !transaction_compare_on(*this))
        return true;
    write_difference(*this, *transactions,
                     save->key_name_at("Inventory", loop_position(FastLoop::compare_inventory_with_delta_list)));
    return true;
}

// Covers the items that were lost completely (only in the snapshot).
bool Frame3::loop_compare_delta_list_with_inventory()
{
    auto* transactions = first_instance<TransactionIni_186>(*this);
    if (!transactions || !transaction_compare_on(*this))
        return true;
    write_difference(*this, *transactions,
                     transactions->key_name_at("Delta List", loop_position(FastLoop::compare_delta_list_with_inventory)));
    return true;
}

// Cell i of the row: the i-th changed item's picture and a digit for the size of the change
// (gains and losses have their own digits; a change of 10 or more shows the last digit).
bool Frame3::loop_create_transaction_image()
{
    auto* grid = first_instance<TransactionGrid_185>(*this);
    auto* transactions = first_instance<TransactionIni_186>(*this);
    if (!grid || !transactions || !transaction_compare_on(*this))
        return true;
    const int pass = loop_position(FastLoop::create_transaction_image);
    const std::string name = transactions->key_name_at("Transaction", pass);
    const double change = transactions->read_number("Transaction", name, 0);
    auto* item = create_instance<ItemTransaction_187>(*this, grid->action_x(), grid->action_y(), grid->layer_index);
    item->set_x(cell_size * pass + item->x);
    if (auto path =
            world_data_path(global_strings->get(GlobalString::world_folder), "Items/Items in Inventory", name, ".png"))
        item->load(*path);
    auto* counter = create_instance<TransactionItemCounter_188>(*this, grid->action_x() + cell_size,
                                                                grid->action_y() + cell_size, grid->layer_index);
    counter->set_x(cell_size * pass + counter->x);
    counter->set_animation(gain_digits_animation);
    counter->force_frame(saturate_to_int(std::fabs(change) - 1));
    if (change <= -1)
        for (FrameObject* digit : type_instances<TransactionItemCounter_188>(*this))
            if (value_of(digit, TransactionItemCounter_188::placed) == 0)
                as_active(digit)->set_animation(loss_digits_animation);
    for (FrameObject* digit : type_instances<TransactionItemCounter_188>(*this))
        set_value(digit, TransactionItemCounter_188::placed, 1);
    return true;
}
