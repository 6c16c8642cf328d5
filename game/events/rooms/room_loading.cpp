// Room loading: a room loads over eight passes of the event list, one step per pass, each step a
// group that is on for exactly that pass. The step counter (FrameVariables_57::room_load_step)
// starts at 0 when the loading group is switched on; the last step switches the group off and
// hands over to the controls and running play. This file holds the sequence and its first three
// steps: stopping the old room's sounds, placing the player after a start or a death, and clearing
// the old room. The contents, layering, hook, finish and blackout steps follow in their own files.
#include <string>

#include "engine/core/game_manager.h"
#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_object_types.h"
#include "game/events/player/player_color.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_group_tree.h"

namespace {

// The step groups, in the order of the steps; step k runs in pass k of a load.
constexpr Frame3Group load_steps[] = {group_load_room,     group_place_player,     group_room_cleanup,
                                      group_room_contents, group_room_layering,    group_room_loaded_hook,
                                      group_room_finish,   group_blackout};

constexpr void (Frame3::*step_events[])() = {
    &Frame3::events_load_room,     &Frame3::events_place_player,  &Frame3::events_room_cleanup,
    &Frame3::events_room_contents, &Frame3::events_room_layering, &Frame3::events_room_loaded_hook,
    &Frame3::events_room_finish,   &Frame3::events_blackout};

constexpr int qualifier_twilight[] = {TwilightSight_169::type_id, TwilightBlackness_170::type_id,
                                      TwilightShine_171::type_id, TwilightFlash_172::type_id,
                                      TwilightAura_173::type_id, TwilightExitGlow_177::type_id, 0};

// The layers whose pasted pictures belong to a room: the tiles' obstacle masks, the tile
// pictures and the minimaps.
constexpr int room_background_layers[] = {2, 4, 6};

}  // namespace

void Frame3::events_room_loading()
{
    FrameObject* room = first_instance<FrameVariables_57>(*this);
    if (take_one_shot(group_one_shots[group_room_loading].first))
        set_value(room, FrameVariables_57::room_load_step, 0);
    for (Frame3Group step : load_steps)
        deactivate_group(step);

    for (int k = 0; k < int(std::size(load_steps)); ++k) {
        // The player is placed anew only after a start or a death.
        const bool due = k != 1 || value_of(room, FrameVariables_57::room_after_start) + value_of(room, FrameVariables_57::room_after_death) >= 1;
        if (value_of(room, FrameVariables_57::room_load_step) == k && due)
            activate_group(load_steps[k]);
        if (!run_group(load_steps[k], step_events[k]))
            return;
    }
    set_value(room, FrameVariables_57::room_load_step, value_of(room, FrameVariables_57::room_load_step) + 1);
}

void Frame3::events_load_room()
{
    stop_triggered_sounds(*this, "Load Room");
    manager->set_framerate(1000);
    set_value(first_instance<FrameVariables_57>(*this), FrameVariables_57::script_delay_ticks, -1);
    global_values->set(GlobalValue::ticks_in_room, 0);
}

void Frame3::events_place_player()
{
    auto* save = first_instance<Savedata_85>(*this);
    const auto saved = [save](const char* key, double fallback) {
        return save ? save->read_current_number(key, fallback) : fallback;
    };
    global_values->set(GlobalValue::room_x, saved("X Room", 0));
    global_values->set(GlobalValue::room_y, saved("Y Room", 0));

    destroy_all(type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this));
    create_instance<CommonPlayerVariablesResettedOnDeath_69>(*this, 0, 0, 2);
    destroy_all(type_instances<CrossRoomConstantsAndVariablesResettedOnDeath_112>(*this));
    create_instance<CrossRoomConstantsAndVariablesResettedOnDeath_112>(*this, -11, -230, 2);

    const std::string character = save ? save->read_current_string("Default Character", "Quobb") : "Quobb";
    if (character == "Quobb") {
        create_instance<Quobb_52>(*this, 0, 0, 2);
        create_instance<QuobbAdditionalValues_123>(*this, 0, 0, 2);
    }
    if (character == "Ball")
        create_instance<Ball_53>(*this, 0, 0, 2);
    const SelectionList players = qualifier_instances(qualifier_player);
    for (FrameObject* body : players)
        body->set_blend_rgb(saved_player_color(*this));

    destroy_all(qualifier_instances(qualifier_twilight));
    deactivate_group(group_twilight);

    // The player starts in the middle of the saved tile, 8 pixels towards its facing.
    const double tile_x = saved("X Position", 0), tile_y = saved("Y Position", 0), facing = saved("Direction", 1);
    for (FrameObject* body : players) {
        body->set_x(saturate_to_int(global_values->get(GlobalValue::grid_origin_x) + (tile_x * 32 + 16) + facing * 8));
        body->set_y(saturate_to_int(global_values->get(GlobalValue::grid_origin_y) + tile_y * 32 + 16));
    }
    for (FrameObject* record : type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this))
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::facing, facing);

    // A flash of light where the player appears, fading and shrinking in front of the room.
    FrameObject* player = first_qualifier_instance(qualifier_player);
    if (!player)
        return;
    auto* flash = create_instance<NonTimeEffect_190>(*this, player->x, player->y, player->layer_index);
    flash->set_layer(11);
    flash->move_to_back();
    flash->set_animation(12);
    set_value(flash, NonTimeEffect_190::turn_speed, 12);
    set_value(flash, NonTimeEffect_190::fade_step, 10);
    set_value(flash, NonTimeEffect_190::scale_step, -0.006);
}

// Every room object goes, also what the room's objects made in play, so nothing of the old room
// lives on in the next one or in the same room loaded again; only the knites' shots fly on until
// they have left the frame.
void Frame3::events_room_cleanup()
{
    destroy_all(qualifier_instances(room_cleanup_types.data()));
    destroy_all(type_instances<ControlHint_197>(*this));
    destroy_all(kept(type_instances<GlowSmokeEffect_55>(*this),
                     [](FrameObject* effect) { return value_of(effect, GlowSmokeEffect_55::room_bound) == 1; }));
    destroy_all(kept(type_instances<NonTimeEffect_190>(*this),
                     [](FrameObject* effect) { return value_of(effect, NonTimeEffect_190::marks_save_point) == 1; }));
    for (int layer : room_background_layers)
        if (Layer* cleared = layer_at(layer))
            cleared->clear_background();

    const SelectionList& fairies = type_instances<Fairy_115>(*this);
    if (fairies.empty())
        return;
    FrameObject* player = first_qualifier_instance(qualifier_player);
    for (FrameObject* fairy : fairies) {
        if (player)
            fairy->set_position(player->x, player->y);
        fairy->blend_color.set_inverted_alpha(255);
    }
}
