// Red and blue switches and their switch blocks, and the interaction rings around save points and
// function triggers.
//
// The switch status S is "Switch Block Status" in the save data's current group (0 when missing):
// blocks of direction S + 1 are solid, those of direction 2 - S passable, and the switches of
// direction 2 - S are up and can be pressed. A switch's direction is 1 red, 2 blue; frame 0 up, 1
// down. A switch block's direction is 1 red, 2 blue; frame 0 solid, 1 passable. An interaction
// ring's direction is 2 idle, 1 highlighted.
#include <algorithm>
#include <cmath>

#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "game/events/blocks/block_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/player/respawn_place.h"
#include "game/frames/frame3.h"

namespace {

const char* const status_key = "Switch Block Status";

INI* save_data(Frame& frame)
{
    return first_instance<Savedata_85>(frame);
}

double switch_status(Frame& frame)
{
    INI* data = save_data(frame);
    return data ? data->read_current_number(status_key, 0) : 0;
}

}  // namespace

void Frame3::events_switch_blocks()
{
    const SelectionList& switches = type_instances<SwitchBlockSwitch_86>(*this);
    if (single_player(*this)) {
        for (FrameObject* button : switches)
            set_value(button, SwitchBlockSwitch_86::player_on, 0);
        for (FrameObject* button : under_player(switches, player_of(*this)))
            set_value(button, SwitchBlockSwitch_86::player_on, 1);
    }
    // A press counts only on an up switch of the colour that the status lets be pressed.
    const int pressable = saturate_to_int(2 - switch_status(*this));
    const SelectionList pressed = kept(switches, [pressable](FrameObject* button) {
        return value_of(button, SwitchBlockSwitch_86::player_on) == 1 && button->get_direction() == pressable &&
               shown_frame(button) == 0;
    });
    if (!pressed.empty()) {
        FrameObject* first = pressed.front();
        activate_group(group_switch_block_status);
        // The press is the player's restart position, as a checkpoint's, facing along the switch.
        const int mapped = map_range_int(static_cast<float>(as_active(first)->get_angle()), 90, 270, 1, -1, false);
        write_respawn_place_facing(*this, nearest_of_two_int(static_cast<float>(mapped), -1, 1),
                                   value_of(first, SwitchBlockSwitch_86::column),
                                   value_of(first, SwitchBlockSwitch_86::row));
        request_sound(*this, "Switch Down", 0);
    }
    if (!run_group(group_switch_block_status, &Frame3::events_switch_block_status))
        return;
    end_group(group_switch_blocks);
}

void Frame3::events_switch_block_status()
{
    if (INI* data = save_data(*this))
        data->write_current_number(status_key, 1 - data->read_current_number(status_key, 0));
    for (FrameObject* button : type_instances<SwitchBlockSwitch_86>(*this))
        as_active(button)->force_frame(1 - shown_frame(button));
    global_values->set(GlobalValue::script_success, 1);
    run_event_foreach(loop_invert_switch_blocks, type_instances<SwitchBlock_84>(*this));
    if (leaving_group())
        return;
    if (global_values->get(GlobalValue::script_success) == 0)
        request_sound(*this, "Switch Block", 0);
    end_group(group_switch_block_status);
}

bool Frame3::foreach_invert_switch_blocks(FrameObject* block)
{
    Active* active = as_active(block);
    if (group_is_on(group_switch_block_status) &&
        block->get_direction() == saturate_to_int(2 - switch_status(*this))) {
        make_passable(active);
        remove_pastes_under(*this, block);
        global_values->set(GlobalValue::script_success, 0);
    }
    if (group_is_on(group_switch_block_status) &&
        block->get_direction() == saturate_to_int(switch_status(*this) + 1)) {
        make_solid(active);
        block_glow(*this, block);
        global_values->set(GlobalValue::script_success, 0);
    }
    return true;
}

void Frame3::events_interaction_rings()
{
    const SelectionList& rings = type_instances<PlayerInteractionRing_142>(*this);
    if (single_player(*this)) {
        const FrameObject* player = player_of(*this);
        for (FrameObject* ring : rings) {
            set_value(ring, PlayerInteractionRing_142::player_distance, distance(ring->x, ring->y, player));
            const auto away = static_cast<float>(value_of(ring, PlayerInteractionRing_142::player_distance));
            as_active(ring)->set_scale(map_range(away, 32, 90, 1, 0.5f, true));
            set_value(ring, PlayerInteractionRing_142::visibility, map_range(away, 60, 90, 0.5f, 0, true));
        }
    }
    for (FrameObject* ring : rings)
        set_value(ring, PlayerInteractionRing_142::owner_active, 0);
    run_event_foreach(loop_highlight_trigger_rings, rings);
    if (leaving_group())
        return;
    // A ring whose owner is active spins and shows fully.
    for (FrameObject* ring : type_instances<PlayerInteractionRing_142>(*this)) {
        Active* active = as_active(ring);
        if (value_of(ring, PlayerInteractionRing_142::owner_active) == 0) {
            active->set_angle(0);
            ring->set_direction(2);
        } else if (value_of(ring, PlayerInteractionRing_142::owner_active) == 1) {
            ring->set_direction(1);
            active->set_angle(active->get_angle() + 12);
            set_value(ring, PlayerInteractionRing_142::visibility, 1);
        }
    }
    if (single_player(*this)) {
        global_values->set(GlobalValue::scratch_a, 65535);
        global_values->set(GlobalValue::scratch_b, -1);
        run_event_foreach(loop_find_closest_ring, type_instances<PlayerInteractionRing_142>(*this));
        if (leaving_group())
            return;
    }
    // The ring nearest to the player fades in, the others fade out.
    if (single_player(*this)) {
        const double nearest = global_values->get(GlobalValue::scratch_b);
        for (FrameObject* ring : type_instances<PlayerInteractionRing_142>(*this)) {
            const bool is_nearest = ring->handle == nearest;
            const double fade = value_of(ring, PlayerInteractionRing_142::nearness);
            set_value(ring, PlayerInteractionRing_142::nearness,
                      is_nearest ? std::min(fade + 0.1, 1.0) : std::max(fade - 0.1, 0.0));
        }
    }
    for (FrameObject* ring : type_instances<PlayerInteractionRing_142>(*this)) {
        const auto shown = static_cast<float>(value_of(ring, PlayerInteractionRing_142::nearness) *
                                              value_of(ring, PlayerInteractionRing_142::visibility));
        ring->blend_color.set_alpha(255 - saturate_to_int(map_range(shown, 0, 1, 255, 140, true)));
    }
    end_group(group_interaction_rings);
}
