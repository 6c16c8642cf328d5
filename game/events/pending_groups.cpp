// The event groups whose events are not written yet: each runs only its inner groups, in list
// order, so that the groups inside it that are written already run where they belong.
#include "game/frames/frame3.h"

// Passes control down a tree of event groups. A body hands run_group a group and the member
// function that holds its events, and that function may do the same for the groups nested in it.
// No data travels with the calls: the bodies share the frame's objects and group states, so the
// order of the lines decides which events see the results of which others. Some steps are plain
// calls without a group of their own, several of them behind a leaving_group() check. An empty
// body ends its branch, and must stay defined where a run_group call takes its address.
void Frame3::events_game_start() {}

void Frame3::events_room_loading()
{
    // events_death destroys the player and then activates group_room_loading, so the room has to
    // be loaded before group_place_player puts a player into it again. The blackout, which
    // events_death makes visible at the respawn, comes last.
    run_group(group_load_room, &Frame3::events_load_room);
    run_group(group_place_player, &Frame3::events_place_player);
    run_group(group_room_cleanup, &Frame3::events_room_cleanup);
    run_group(group_room_contents, &Frame3::events_room_contents);
    run_group(group_room_layering, &Frame3::events_room_layering);
    run_group(group_room_loaded_hook, &Frame3::events_room_loaded_hook);
    run_group(group_room_finish, &Frame3::events_room_finish);
    run_group(group_blackout, &Frame3::events_blackout);
}

void Frame3::events_load_room() {}

void Frame3::events_place_player() {}

void Frame3::events_room_cleanup() {}

void Frame3::events_room_contents()
{
    // The music group is reached only through group_room_contents: activating it alone does not
    // run it when the groups around it are off.
    run_group(group_room_music, &Frame3::events_room_music);
}

void Frame3::events_room_music() {}

void Frame3::events_room_layering() {}

void Frame3::events_room_loaded_hook() {}

void Frame3::events_room_finish() {}

void Frame3::events_blackout() {}

void Frame3::events_controls()
{
    run_group(group_player_controls, &Frame3::events_player_controls);
}

void Frame3::events_player_controls()
{
    run_group(group_up_down_aliases, &Frame3::events_up_down_aliases);
    run_group(group_jump_dampen_aliases, &Frame3::events_jump_dampen_aliases);
}

void Frame3::events_up_down_aliases() {}

void Frame3::events_jump_dampen_aliases() {}

void Frame3::events_running_game()
{
    run_group(group_in_room_play, &Frame3::events_in_room_play);
    // Each hint has a group of its own, so the hints are switched independently and more than one
    // can run in the same pass, in the order 1 to 7.
    run_group(group_control_hint_1, &Frame3::events_control_hint_1);
    run_group(group_control_hint_2, &Frame3::events_control_hint_2);
    run_group(group_control_hint_3, &Frame3::events_control_hint_3);
    run_group(group_control_hint_4, &Frame3::events_control_hint_4);
    run_group(group_control_hint_5, &Frame3::events_control_hint_5);
    run_group(group_control_hint_6, &Frame3::events_control_hint_6);
    run_group(group_control_hint_7, &Frame3::events_control_hint_7);
    run_group(group_inventory, &Frame3::events_inventory);
    run_group(group_map_screen, &Frame3::events_map_screen);
    run_group(group_settings_menu, &Frame3::events_settings_menu);
    running_game_effect_events();
    run_group(group_transactions, &Frame3::events_transactions);
    run_group(group_achievements, &Frame3::events_achievements);
}

void Frame3::events_in_room_play()
{
    // The character goes first, so the object groups below work with the player as this pass has
    // left it.
    run_group(group_character, &Frame3::events_character);
    if (!leaving_group())
        effect_and_decoration_events();
    // events_death, reached through events_character, can end group_running_game, which encloses
    // this group, after destroying the player. Returning here also skips the
    // switch_on_object_group calls, which a check inside the single groups would not do.
    if (leaving_group())
        return;
    // Here and below, switch_on_object_group must stand directly before the run_group of the same
    // group. The other way round, the run would still go by the state from before the switch.
    switch_on_object_group(group_orbs);
    run_group(group_orbs, &Frame3::events_orbs);
    switch_on_object_group(group_water);
    run_group(group_water, &Frame3::events_water);
    run_group(group_time_blocks, &Frame3::events_time_blocks);
    run_group(group_attack_blocks, &Frame3::events_attack_blocks);
    run_group(group_shift_blocks, &Frame3::events_shift_blocks);
    run_group(group_hide_blocks, &Frame3::events_hide_blocks);
    run_group(group_droppers, &Frame3::events_droppers);
    run_group(group_drop_bullets, &Frame3::events_drop_bullets);
    run_group(group_conductor_blocks, &Frame3::events_conductor_blocks);
    switch_on_object_group(group_secret_passages);
    run_group(group_secret_passages, &Frame3::events_secret_passages);
    switch_on_object_group(group_bouncy_rings);
    run_group(group_bouncy_rings, &Frame3::events_bouncy_rings);
    switch_on_object_group(group_save_points);
    run_group(group_save_points, &Frame3::events_save_points);
    run_group(group_switch_blocks, &Frame3::events_switch_blocks);
    run_group(group_interaction_rings, &Frame3::events_interaction_rings);
    run_group(group_npcs, &Frame3::events_npcs);
    run_group(group_shape_shifters, &Frame3::events_shape_shifters);
    run_group(group_walkers, &Frame3::events_walkers);
    run_group(group_interact_walkers, &Frame3::events_interact_walkers);
    run_group(group_flyers, &Frame3::events_flyers);
    run_group(group_popcorn, &Frame3::events_popcorn);
    run_group(group_laza, &Frame3::events_laza);
    run_group(group_fireflies, &Frame3::events_fireflies);
    run_group(group_simple_animations, &Frame3::events_simple_animations);
    switch_on_object_group(group_grey_switches);
    run_group(group_grey_switches, &Frame3::events_grey_switches);
    switch_on_object_group(group_doors);
    run_group(group_doors, &Frame3::events_doors);
    switch_on_object_group(group_item_touch);
    run_group(group_item_touch, &Frame3::events_item_touch);
    switch_on_object_group(group_warp_symbols);
    run_group(group_warp_symbols, &Frame3::events_warp_symbols);
    switch_on_object_group(group_danger_sync_blocks);
    run_group(group_danger_sync_blocks, &Frame3::events_danger_sync_blocks);
    // The check is repeated because a group run since the return above may have ended an enclosing
    // one. Here it guards just the plain call; the lines after it are reached either way.
    if (!leaving_group())
        bell_swing_events();
    switch_on_object_group(group_function_triggers);
    run_group(group_function_triggers, &Frame3::events_function_triggers);
    run_group(group_function_keys, &Frame3::events_function_keys);
    run_group(group_twilight, &Frame3::events_twilight);
}

void Frame3::events_character()
{
    // The player's groups run before group_death, so a death recorded during them is handled in
    // the same pass. One recorded after the group_death call waits for the next pass.
    run_group(group_player, &Frame3::events_player);
    if (!leaving_group())
        character_bullet_and_fairy_events();
    run_group(group_death, &Frame3::events_death);
}

void Frame3::events_player()
{
    run_group(group_transform_source, &Frame3::events_transform_source);
    run_group(group_player_transform, &Frame3::events_player_transform);
    // The death checks depend on these states: foreach_quobb_death_check tests a danger only while
    // group_player_movement is on, foreach_ball_death_check only while group_ball is on. Switching
    // either off also stops that body from being killed this way.
    run_group(group_player_movement, &Frame3::events_player_movement);
    run_group(group_ball, &Frame3::events_ball);
    if (!leaving_group())
        player_bodies_events();
}

void Frame3::events_transform_source() {}

void Frame3::events_player_transform() {}

void Frame3::events_player_movement()
{
    run_group(group_player_respawn_search, &Frame3::events_player_respawn_search);
    // The y move comes before the x move, so anything the x move tests already includes this
    // pass's y result.
    run_group(group_player_y_move, &Frame3::events_player_y_move);
    run_group(group_player_x_move, &Frame3::events_player_x_move);
    run_group(group_player_actions, &Frame3::events_player_actions);
    run_group(group_orb_flight, &Frame3::events_orb_flight);
}

void Frame3::events_player_respawn_search() {}

void Frame3::events_player_y_move() {}

void Frame3::events_player_x_move() {}

void Frame3::events_player_actions() {}

void Frame3::events_orb_flight()
{
    // The deepest branch: running game, in-room play, character, player, player movement, orb
    // flight, then this sound. All seven groups have to be on for it to run.
    run_group(group_orb_flight_sound, &Frame3::events_orb_flight_sound);
}

void Frame3::events_orb_flight_sound() {}

void Frame3::events_time_blocks() {}

void Frame3::events_attack_blocks() {}

void Frame3::events_shift_blocks() {}

void Frame3::events_hide_blocks() {}

void Frame3::events_droppers() {}

void Frame3::events_drop_bullets() {}

void Frame3::events_conductor_blocks() {}

void Frame3::events_switch_blocks()
{
    run_group(group_switch_block_status, &Frame3::events_switch_block_status);
}

void Frame3::events_switch_block_status() {}

void Frame3::events_interaction_rings() {}

void Frame3::events_npcs() {}

void Frame3::events_shape_shifters() {}

void Frame3::events_walkers() {}

void Frame3::events_interact_walkers() {}

void Frame3::events_flyers() {}

void Frame3::events_popcorn() {}

void Frame3::events_laza() {}

void Frame3::events_fireflies() {}

void Frame3::events_simple_animations() {}

void Frame3::events_control_hint_1() {}

void Frame3::events_control_hint_2() {}

void Frame3::events_control_hint_3() {}

void Frame3::events_control_hint_4() {}

void Frame3::events_control_hint_5() {}

void Frame3::events_control_hint_6() {}

void Frame3::events_control_hint_7() {}

void Frame3::events_inventory()
{
    run_group(group_inventory_description, &Frame3::events_inventory_description);
}

void Frame3::events_inventory_description() {}

void Frame3::events_map_screen()
{
    // The text group stands between the two stages and keeps that place: it can use what stage a
    // has set up, and stage b runs after it.
    run_group(group_map_screen_stage_a, &Frame3::events_map_screen_stage_a);
    run_group(group_map_screen_text, &Frame3::events_map_screen_text);
    run_group(group_map_screen_stage_b, &Frame3::events_map_screen_stage_b);
}

void Frame3::events_map_screen_stage_a() {}

void Frame3::events_map_screen_text() {}

void Frame3::events_map_screen_stage_b() {}

void Frame3::events_settings_menu()
{
    // Validation precedes the pages, so they work with settings it has already been through.
    // Likewise group_settings_volume_value runs before group_settings_volume.
    run_group(group_settings_validate, &Frame3::events_settings_validate);
    run_group(group_settings_main_menu, &Frame3::events_settings_main_menu);
    run_group(group_settings_main_page, &Frame3::events_settings_main_page);
    run_group(group_settings_general, &Frame3::events_settings_general);
    run_group(group_settings_volume_value, &Frame3::events_settings_volume_value);
    run_group(group_settings_volume, &Frame3::events_settings_volume);
    run_group(group_settings_keyboard_layout, &Frame3::events_settings_keyboard_layout);
    run_group(group_settings_key_names, &Frame3::events_settings_key_names);
    // Chapter selection is nested in the settings menu, so it runs only while group_settings_menu
    // runs too.
    run_group(group_chapter_select, &Frame3::events_chapter_select);
}

void Frame3::events_settings_validate() {}

void Frame3::events_settings_main_menu() {}

void Frame3::events_settings_main_page() {}

void Frame3::events_settings_general()
{
    run_group(group_settings_graphics, &Frame3::events_settings_graphics);
}

void Frame3::events_settings_graphics() {}

void Frame3::events_settings_volume_value() {}

void Frame3::events_settings_volume() {}

void Frame3::events_settings_keyboard_layout() {}

void Frame3::events_settings_key_names() {}

void Frame3::events_chapter_select() {}

// No body above runs this group or the four below it. They are outer groups, like events_controls
// and events_running_game, so their place in the tick is not decided by the order here.
void Frame3::events_room_leaving() {}

void Frame3::events_debug_keys() {}

void Frame3::events_utility_delay() {}

void Frame3::events_debug_switch() {}

void Frame3::events_end_of_tick() {}
