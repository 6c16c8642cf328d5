// The close of running play, every tick: finished visual effects go, overlays fade, and the
// transaction panel (the items gained or lost since the last check) counts down, compares the
// inventory with the last check and shows the changes for 300 ticks: fade-in over 50, hold to
// 250, fade-out to 300.
#include <algorithm>

#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/value_steps.h"
#include "game/events/interface/banner_fades.h"
#include "game/events/interface/overlay_objects.h"
#include "game/frames/frame3.h"

namespace {

// The panel holds until it fades out, and goes when that is over.
constexpr double panel_fade_out_start = 250;
// Has to stay banner_fade_ticks after panel_fade_out_start, so that the panel is fully transparent
// when it is hidden.
constexpr double panel_gone = 300;

void fade_effects(Frame& frame)
{
    // kept builds a list of its own, so destroying its members does not disturb the type's list
    // during the walk.
    destroy_all(kept(type_instances<OneshotEffect_74>(frame), [](FrameObject* e) { return as_active(e)->is_animation(0); }));
    for (FrameObject* effect : type_instances<NonTimeEffect_190>(frame)) {
        auto* active = as_active(effect);
        // The running transparency lives in an alterable value because the blend colour takes
        // whole numbers only: with a step of 0.5, three ticks add up to 1.5 and show as 1.
        add_value(effect, NonTimeEffect_190::transparency, value_of(effect, NonTimeEffect_190::fade_step));
        set_transparency(effect, value_of(effect, NonTimeEffect_190::transparency));
        // The angle wraps within a full turn in both directions: 350 + 20 gives 10, and 5 - 10
        // gives 355.
        set_value(effect, NonTimeEffect_190::rotation, positive_fmod(static_cast<float>(value_of(effect, NonTimeEffect_190::rotation) + value_of(effect, NonTimeEffect_190::turn_speed)), 360));
        active->set_angle(value_of(effect, NonTimeEffect_190::rotation));
        active->set_scale(active->x_scale + value_of(effect, NonTimeEffect_190::scale_step));
    }
    // Runs after the walk, so an effect that reaches 255 goes in the same tick. One whose step is
    // 0 or negative does not fade out and is not ended by this.
    destroy_all(kept(type_instances<NonTimeEffect_190>(frame), [](FrameObject* e) { return value_of(e, NonTimeEffect_190::transparency) >= 255; }));
}

// Only the first overlay is faded, and it is hidden rather than destroyed, so a later negative
// step can bring it back. Overlay pictures are all faded, and destroyed once they have faded out.
void fade_overlays(Frame& frame)
{
    SelectionList& overlays = type_instances<Overlay_166>(frame);
    if (!overlays.empty()) {
        FrameObject* overlay = overlays.front();
        set_transparency(overlay, overlay->blend_color.inverted_alpha() + value_of(overlay, Overlay_166::fade_step));
        if (overlay->blend_color.inverted_alpha() < 255)
            overlay->set_visible(true);
        if (overlay->blend_color.inverted_alpha() >= 255)
            overlay->set_visible(false);
    }
    // A fade-out ends the picture, a fade-in stays.
    constexpr int faded = OverlayImage_183::transparency, step = OverlayImage_183::fade_step;
    for (FrameObject* picture : type_instances<OverlayImage_183>(frame)) {
        // The clamp lets the removal below test for exactly 255: 250 with a step of 10 stops at
        // 255, not 260.
        set_value(picture, faded, clamp_int(static_cast<float>(value_of(picture, faded) + value_of(picture, step)), 0, 255));
        set_transparency(picture, value_of(picture, faded));
    }
    destroy_all(kept(type_instances<OverlayImage_183>(frame), [](FrameObject* picture) {
        return value_of(picture, faded) == 255 && value_of(picture, step) > 0;
    }));
}

}  // namespace

// The countdown has three states: 1 or more is counting, 0 starts the compare, -1 is idle. From 3
// it goes 2, 1, 0 and starts the panel on the third tick.
void Frame3::running_game_effect_events()
{
    fade_effects(*this);
    fade_overlays(*this);

    // An open dialog holds the countdown at its start.
    SelectionList& grids = type_instances<TransactionGrid_185>(*this);
    if (grids.empty())
        return;
    FrameObject* grid = grids.front();
    // The reset comes before the decrement, so with a length of 60 an open dialog leaves the
    // countdown at 59 after each tick. A countdown that is idle at -1 is not woken.
    if (flag_is_set(group_dialog) && value_of(grid, TransactionGrid_185::countdown) >= 1)
        set_value(grid, TransactionGrid_185::countdown, value_of(grid, TransactionGrid_185::countdown_length));
    if (value_of(grid, TransactionGrid_185::countdown) >= 1)
        add_value(grid, TransactionGrid_185::countdown, -1);
    if (value_of(grid, TransactionGrid_185::countdown) == 0) {
        // Leaving 0 at once makes the start happen a single time; otherwise each tick would
        // restart the panel.
        set_value(grid, TransactionGrid_185::countdown, -1);
        set_value(grid, TransactionGrid_185::display_timer, 0);
        activate_group(group_transactions);
        activate_group(group_transaction_compare);
    }
}

// The compare runs first, while its group is on, and fills the panel that the rest then fades. The
// grid carries the timer and the leading transparency; background, cells and counters copy from
// it.
void Frame3::events_transactions()
{
    if (!run_group(group_transaction_compare, &Frame3::events_transaction_compare))
        return;
    auto* grid = first_instance<TransactionGrid_185>(*this);
    auto* background = first_instance<TransactionBackground_189>(*this);
    if (!grid || !background)
        return;
    fade_in_banner(grid, value_of(grid, TransactionGrid_185::display_timer));
    cut_banner_hold(*this, grid, TransactionGrid_185::display_timer, panel_fade_out_start);
    // Read only after the cut, which may have moved the timer to 250. The fade-out then begins on
    // the next tick, at 251.
    const double timer = value_of(grid, TransactionGrid_185::display_timer);
    if (timer > panel_fade_out_start)
        fade_out_banner(grid, timer, panel_fade_out_start);
    fade_banner_background(background, grid);
    const int shown = transparency(grid);
    for (FrameObject* cell : type_instances<ItemTransaction_187>(*this))
        set_transparency(cell, shown);
    for (FrameObject* counter : type_instances<TransactionItemCounter_188>(*this))
        set_transparency(counter, shown);
    // Grid and background are hidden for reuse, while cells and counters are made anew for each
    // panel and so are destroyed.
    if (timer >= panel_gone) {
        grid->set_visible(false);
        background->set_visible(false);
        destroy_all(type_instances<ItemTransaction_187>(*this));
        destroy_all(type_instances<TransactionItemCounter_188>(*this));
        end_group(group_transactions);
        return;
    }
    add_value(grid, TransactionGrid_185::display_timer, 1);
}

// Compares the saved "Inventory" with "Delta List", the copy kept from the last compare, and shows
// what the loops leave in "Transaction".
void Frame3::events_transaction_compare()
{
    auto* changes = first_instance<TransactionIni_186>(*this);
    auto* save = first_instance<Savedata_85>(*this);
    if (!changes || !save)
        return;
    changes->delete_group("Transaction");
    run_event_loop(FastLoop::compare_inventory_with_delta_list, save->key_count("Inventory"),
                   [this] { loop_compare_inventory_with_delta_list(); });
    if (leaving_group())
        return;
    // A second pass over the other list is needed because the first counts only the inventory's
    // keys and would not reach an item that is now just in "Delta List".
    run_event_loop(FastLoop::compare_delta_list_with_inventory, changes->key_count("Delta List"),
                   [this] { loop_compare_delta_list_with_inventory(); });
    if (leaving_group())
        return;
    // The inventory becomes the new baseline only after both passes have read the old one. Leaving
    // the group earlier keeps the old baseline for the next compare.
    changes->delete_group("Delta List");
    changes->merge_group(*save, "Inventory", "Delta List", false);
    // Has to come before the count, so that entries removed here take up no cell.
    changes->delete_matching("*", "*", "0");

    const int count = changes->key_count("Transaction");
    if (count == 0) {
        end_group(group_transaction_compare);
        return;
    }
    auto* grid = first_instance<TransactionGrid_185>(*this);
    auto* background = first_instance<TransactionBackground_189>(*this);
    if (!grid || !background)
        return;
    set_value(grid, TransactionGrid_185::display_timer, 0);
    // An earlier panel may still be showing when a new countdown ends, so its cells go before new
    // ones are made.
    destroy_all(type_instances<ItemTransaction_187>(*this));
    destroy_all(type_instances<TransactionItemCounter_188>(*this));
    grid->set_visible(true);
    // Frames count from 0: four changes pick grid frame 3 and background frame 1, as each
    // background frame serves three changes. The loop below reads the grid's frame back to learn
    // how many cells to make.
    grid->force_frame(count - 1);
    background->set_visible(true);
    background->force_frame((count - 1) / 3);
    // At most nine changes show: the grid has nine frames.
    run_event_loop(FastLoop::create_transaction_image, grid->current_frame_index() + 1,
                   [this] { loop_create_transaction_image(); });
    if (leaving_group())
        return;
    end_group(group_transaction_compare);
}
