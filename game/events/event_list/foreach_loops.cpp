// The for-each loops of the game frame and the dispatcher that runs one by its name.
#include <array>

#include "engine/core/layer.h"
#include "engine/objects/frame_object.h"
#include "game/frames/frame3.h"

namespace {

using ForeachBody = bool (Frame3::*)(FrameObject* object);

// The body of each loop. "Remove Door" is the dispatcher's own; bodies of the event groups that
// are not written yet are missing, and their loops visit nothing.
const std::array<ForeachBody, foreach_loop_count> foreach_bodies = [] {
    // The empty braces set each entry to a null member pointer, so a loop with no assignment below
    // stays null and run_body can test for that. Entries are placed by loop index, so the order of
    // the assignments has no effect, and a new loop needs a line here before it does any work.
    std::array<ForeachBody, foreach_loop_count> bodies{};
    bodies[loop_get_keyboard_key] = &Frame3::foreach_get_keyboard_key;
    bodies[loop_get_general_setting] = &Frame3::foreach_get_general_setting;
    bodies[loop_inventory_refresh_item] = &Frame3::foreach_inventory_refresh_item;
    bodies[loop_inventory_refresh_number] = &Frame3::foreach_inventory_refresh_number;
    bodies[loop_sprite_list_itemidentifiers_false] = &Frame3::foreach_sprite_list_itemidentifiers_false;
    bodies[loop_sprite_list_itemidentifiers_true] = &Frame3::foreach_sprite_list_itemidentifiers_true;
    bodies[loop_sprite_door_list_identifiers_false] = &Frame3::foreach_sprite_door_list_identifiers_false;
    bodies[loop_sprite_door_list_identifiers_true] = &Frame3::foreach_sprite_door_list_identifiers_true;
    bodies[loop_check_function_enter] = &Frame3::foreach_check_function_enter;
    bodies[loop_check_function_leave] = &Frame3::foreach_check_function_leave;
    bodies[loop_sprite_item_pickup] = &Frame3::foreach_sprite_item_pickup;
    bodies[loop_quobb_death_check] = &Frame3::foreach_quobb_death_check;
    bodies[loop_ball_death_check] = &Frame3::foreach_ball_death_check;
    bodies[loop_robot_death_check_danger] = &Frame3::foreach_robot_death_check_danger;
    bodies[loop_get_volume_setting] = &Frame3::foreach_get_volume_setting;
    bodies[loop_minimap] = &Frame3::foreach_minimap;
    bodies[loop_bullet_layering] = &Frame3::foreach_bullet_layering;
    bodies[loop_chaos_laser_arms_shoot] = &Frame3::foreach_chaos_laser_arms_shoot;
    bodies[loop_conductor_block_collision_mask] = &Frame3::foreach_conductor_block_collision_mask;
    bodies[loop_conductor_to_electrical_impulse] = &Frame3::foreach_conductor_to_electrical_impulse;
    bodies[loop_connect_magnet] = &Frame3::foreach_connect_magnet;
    bodies[loop_count_active_conductor_blocks] = &Frame3::foreach_count_active_conductor_blocks;
    bodies[loop_electric_arms] = &Frame3::foreach_electric_arms;
    bodies[loop_electric_effect] = &Frame3::foreach_electric_effect;
    bodies[loop_electrical_impulse_to_conductor] = &Frame3::foreach_electrical_impulse_to_conductor;
    bodies[loop_electrical_impulse_tracker] = &Frame3::foreach_electrical_impulse_tracker;
    bodies[loop_engine_fire] = &Frame3::foreach_engine_fire;
    bodies[loop_engine_positions] = &Frame3::foreach_engine_positions;
    bodies[loop_flash_sensor_off] = &Frame3::foreach_flash_sensor_off;
    bodies[loop_flash_sensor_on] = &Frame3::foreach_flash_sensor_on;
    bodies[loop_ghost_bullet] = &Frame3::foreach_ghost_bullet;
    bodies[loop_heat_seeker_bullet_impact] = &Frame3::foreach_heat_seeker_bullet_impact;
    bodies[loop_laser_arms_shoot] = &Frame3::foreach_laser_arms_shoot;
    bodies[loop_laser_length_test] = &Frame3::foreach_laser_length_test;
    bodies[loop_magnet_arms_effect] = &Frame3::foreach_magnet_arms_effect;
    bodies[loop_moveable] = &Frame3::foreach_moveable;
    bodies[loop_plasma_bullet_impact] = &Frame3::foreach_plasma_bullet_impact;
    bodies[loop_pulse_arms] = &Frame3::foreach_pulse_arms;
    bodies[loop_radius_sensor] = &Frame3::foreach_radius_sensor;
    bodies[loop_remove_conductor_block] = &Frame3::foreach_remove_conductor_block;
    bodies[loop_robot_death_check_engine] = &Frame3::foreach_robot_death_check_engine;
    bodies[loop_sensor_engines_arms] = &Frame3::foreach_sensor_engines_arms;
    bodies[loop_sensor_hue] = &Frame3::foreach_sensor_hue;
    bodies[loop_star_sensor] = &Frame3::foreach_star_sensor;
    bodies[loop_submerged_ghost_bullet] = &Frame3::foreach_submerged_ghost_bullet;
    bodies[loop_sync_sensor] = &Frame3::foreach_sync_sensor;
    bodies[loop_track_sensor] = &Frame3::foreach_track_sensor;
    bodies[loop_z_order_robot] = &Frame3::foreach_z_order_robot;
    bodies[loop_fetch_sound_settings] = &Frame3::foreach_fetch_sound_settings;
    bodies[loop_prepare_sound_emitter] = &Frame3::foreach_prepare_sound_emitter;
    bodies[loop_continuous_emitters] = &Frame3::foreach_continuous_emitters;
    bodies[loop_apply_modifiers] = &Frame3::foreach_apply_modifiers;
    bodies[loop_play_sound] = &Frame3::foreach_play_sound;
    bodies[loop_stop_sound] = &Frame3::foreach_stop_sound;
    bodies[loop_free_continuous_emitter] = &Frame3::foreach_free_continuous_emitter;
    bodies[loop_fade_in_music_emitter] = &Frame3::foreach_fade_in_music_emitter;
    bodies[loop_fade_out_music_emitter] = &Frame3::foreach_fade_out_music_emitter;
    bodies[loop_object_music_sync] = &Frame3::foreach_object_music_sync;
    bodies[loop_fade_ambiance] = &Frame3::foreach_fade_ambiance;
    bodies[loop_apply_ambiance_settings_to_emitters] = &Frame3::foreach_apply_ambiance_settings_to_emitters;
    bodies[loop_attack_block_collision_mask] = &Frame3::foreach_attack_block_collision_mask;
    bodies[loop_shift_block_collision_mask] = &Frame3::foreach_shift_block_collision_mask;
    bodies[loop_attack_block] = &Frame3::foreach_attack_block;
    bodies[loop_shift_block] = &Frame3::foreach_shift_block;
    bodies[loop_hide_block] = &Frame3::foreach_hide_block;
    bodies[loop_activate_time_block] = &Frame3::foreach_activate_time_block;
    bodies[loop_disable_time_block] = &Frame3::foreach_disable_time_block;
    bodies[loop_invert_switch_blocks] = &Frame3::foreach_invert_switch_blocks;
    bodies[loop_dropper] = &Frame3::foreach_dropper;
    bodies[loop_shape_shifter_shoot] = &Frame3::foreach_shape_shifter_shoot;
    bodies[loop_dropper_impact] = &Frame3::foreach_dropper_impact;
    bodies[loop_grab_orb] = &Frame3::foreach_grab_orb;
    bodies[loop_find_closest_ring] = &Frame3::foreach_find_closest_ring;
    bodies[loop_highlight_trigger_rings] = &Frame3::foreach_highlight_trigger_rings;
    bodies[loop_check_checkpoint] = &Frame3::foreach_check_checkpoint;
    bodies[loop_check_save_point_area] = &Frame3::foreach_check_save_point_area;
    bodies[loop_return_while_invisible] = &Frame3::foreach_return_while_invisible;
    bodies[loop_sprite_layering] = &Frame3::foreach_sprite_layering;
    bodies[loop_door_collision_mask] = &Frame3::foreach_door_collision_mask;
    // This loop shares its body with loop_door_collision_mask, so a change to that function alters
    // both loops. The body receives just the object; the two loops still store it in different
    // foreach_instance slots.
    bodies[loop_danger_sync_block_mask] = &Frame3::foreach_door_collision_mask;
    bodies[loop_remove_sinking_door_mask] = &Frame3::foreach_remove_sinking_door_mask;
    bodies[loop_danger_sync_block] = &Frame3::foreach_danger_sync_block;
    bodies[loop_apply_tile_modifier] = &Frame3::foreach_apply_tile_modifier;
    bodies[loop_configure_walker] = &Frame3::foreach_configure_walker;
    bodies[loop_walker_animation_control] = &Frame3::foreach_walker_animation_control;
    bodies[loop_flyer] = &Frame3::foreach_flyer;
    bodies[loop_popcorn_animation_control] = &Frame3::foreach_popcorn_animation_control;
    bodies[loop_reset_popcorn_animation] = &Frame3::foreach_reset_popcorn_animation;
    bodies[loop_move_laza_kill_spot] = &Frame3::foreach_move_laza_kill_spot;
    bodies[loop_laza_mazk] = &Frame3::foreach_laza_mazk;
    // The lambda is called on the spot, which lets the table be filled by index and still be const
    // afterwards.
    return bodies;
}();

}  // namespace

namespace {

// One pass of a loop's body for one object, the object stored in the loop's member first.
bool run_body(Frame3& frame, int loop, FrameObject* object)
{
    // The slot is written before the body is looked up, so it changes even for a loop without a
    // body. Each loop has its own slot: a body that starts a different loop keeps its current
    // object, while starting the same loop again overwrites it. Nothing here clears the slot after
    // the pass.
    frame.foreach_instance[loop] = object;
    // This test has to come before the table lookup, because the table has no entry for this loop
    // and the null entry would make it do nothing.
    if (loop == loop_remove_door) {
        // Without a layer at index 2 the pass destroys nothing. The object's position is read
        // without a null check, so this loop must be given a real object.
        if (Layer* layer = frame.layer_at(2))
            layer->destroy_backgrounds_at(object->x, object->y, false);
        // True is returned with or without the layer, so the walk goes on to the remaining
        // objects.
        return true;
    }
    // The index is not checked here. Callers must pass a value from 0 to foreach_loop_count - 1,
    // as the bounded search in run_named_foreach_loop does.
    ForeachBody body = foreach_bodies[loop];
    // A null body counts as true, meaning "carry on", so a loop without one still steps through
    // its whole selection. A body's own false is what ends the walk early.
    return body ? (frame.*body)(object) : true;
}

}  // namespace

// Runs the loop's body on the selected objects in list order until one pass returns false. With
// objects A, B and C, a false for B means C is not visited and the loop's slot was last set here
// to B. The caller is not told about an early stop, and an empty selection leaves the slot as it
// was.
void Frame3::run_foreach_loop(ForeachLoop loop, const SelectionList& selection)
{
    // The walk goes over a copy: bodies may refill selections, create and destroy objects.
    const SelectionList copy = selection;
    // Objects added to or taken out of the original selection during the walk do not change which
    // ones are visited.
    for (FrameObject* object : copy)
        if (!run_body(*this, loop, object))
            break;
}

// Runs a single pass for the one object given, without any selection, and hands back the result of
// that pass. A known name whose loop has no body gives true.
bool Frame3::run_named_foreach_loop(const std::string& name, FrameObject* object)
{
    // The position of a name in foreach_loop_names is the loop's index, so that list must keep the
    // same order as the loop constants. The comparison is exact, and the first match wins.
    for (int loop = 0; loop < foreach_loop_count; ++loop)
        if (foreach_loop_names[loop] == name)
            return run_body(*this, loop, object);
    // An unknown name stores no object and runs nothing. The caller cannot tell this false from
    // one returned by a body.
    return false;
}
