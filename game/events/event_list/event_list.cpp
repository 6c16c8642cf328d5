// The game frame's event list: the top-level order and the rules every group follows.
//
// A group runs only while its flag is on; its method runs its events and inner groups in order.
// An event that switches off a group around it finishes its own actions, and then the list goes
// on after the end of that group (after the end of the first such group the event switched off).
// After a loop or a script hook, the flags around the event are tested again, outermost first,
// since the loop or the script may have switched them: at the first that is off, the list goes on
// after the end of that group. The list never returns early as a whole: a request to quit or to
// change frames takes effect after the pass.
#include <algorithm>

#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

void Frame3::handle_events()
{
    open_groups_.clear();
    leave_target_ = group_count;
    run_group(group_game_start, &Frame3::events_game_start);
    run_group(group_room_loading, &Frame3::events_room_loading);
    run_group(group_controls, &Frame3::events_controls);
    run_group(group_running_game, &Frame3::events_running_game);
    run_group(group_room_leaving, &Frame3::events_room_leaving);
    events_utility_delay();
    run_group(group_dialog, &Frame3::events_dialog);
    events_debug_switch();
    run_group(group_debug_keys, &Frame3::events_debug_keys);
    events_end_of_tick();
}

// Running play: in-room play, then the control hints, the overlays (inventory, map screen,
// settings menu), transactions, achievements and the sound pipeline.
void Frame3::events_running_game()
{
    if (!run_group(group_in_room_play, &Frame3::events_in_room_play))
        return;
    control_hint_switch_event(group_control_hint_1);
    run_group(group_control_hint_1, &Frame3::events_control_hint_1);
    control_hint_switch_event(group_control_hint_2);
    run_group(group_control_hint_2, &Frame3::events_control_hint_2);
    control_hint_switch_event(group_control_hint_3);
    run_group(group_control_hint_3, &Frame3::events_control_hint_3);
    control_hint_switch_event(group_control_hint_4);
    run_group(group_control_hint_4, &Frame3::events_control_hint_4);
    control_hint_switch_event(group_control_hint_5);
    run_group(group_control_hint_5, &Frame3::events_control_hint_5);
    control_hint_switch_event(group_control_hint_6);
    run_group(group_control_hint_6, &Frame3::events_control_hint_6);
    control_hint_switch_event(group_control_hint_7);
    run_group(group_control_hint_7, &Frame3::events_control_hint_7);
    control_hint_common_events();
    inventory_opener_event();
    if (!run_group(group_inventory, &Frame3::events_inventory))
        return;
    quick_map_opener_event();
    if (leaving_group())
        return;
    if (!run_group(group_map_screen, &Frame3::events_map_screen))
        return;
    settings_opener_event();
    if (!run_group(group_settings_menu, &Frame3::events_settings_menu))
        return;
    running_game_effect_events();
    run_group(group_transactions, &Frame3::events_transactions);
    run_group(group_achievements, &Frame3::events_achievements);
    running_game_sound_events();
}

// In-room play: the robots, the character (with the player's bodies and death), effects and
// decorations, then the room objects' groups, each switched on by the event before it while its
// type has instances, the function triggers and keys, the twilight and the in-room counters.
void Frame3::events_in_room_play()
{
    in_room_play_robot_events();
    if (leaving_group())
        return;
    run_group(group_character, &Frame3::events_character);
    if (!leaving_group())
        effect_and_decoration_events();
    if (leaving_group())
        return;
    switch_on_object_group(group_orbs);
    run_group(group_orbs, &Frame3::events_orbs);
    switch_on_object_group(group_water);
    run_group(group_water, &Frame3::events_water);
    switch_on_block_group(group_time_blocks);
    run_group(group_time_blocks, &Frame3::events_time_blocks);
    switch_on_block_group(group_attack_blocks);
    run_group(group_attack_blocks, &Frame3::events_attack_blocks);
    switch_on_block_group(group_shift_blocks);
    run_group(group_shift_blocks, &Frame3::events_shift_blocks);
    switch_on_block_group(group_hide_blocks);
    run_group(group_hide_blocks, &Frame3::events_hide_blocks);
    switch_on_block_group(group_droppers);
    run_group(group_droppers, &Frame3::events_droppers);
    switch_on_block_group(group_drop_bullets);
    run_group(group_drop_bullets, &Frame3::events_drop_bullets);
    switch_on_block_group(group_conductor_blocks);
    run_group(group_conductor_blocks, &Frame3::events_conductor_blocks);
    switch_on_object_group(group_secret_passages);
    run_group(group_secret_passages, &Frame3::events_secret_passages);
    switch_on_object_group(group_bouncy_rings);
    run_group(group_bouncy_rings, &Frame3::events_bouncy_rings);
    switch_on_object_group(group_save_points);
    run_group(group_save_points, &Frame3::events_save_points);
    switch_on_block_group(group_switch_blocks);
    run_group(group_switch_blocks, &Frame3::events_switch_blocks);
    switch_on_block_group(group_interaction_rings);
    run_group(group_interaction_rings, &Frame3::events_interaction_rings);
    switch_on_creature_group(group_npcs);
    run_group(group_npcs, &Frame3::events_npcs);
    switch_on_creature_group(group_shape_shifters);
    run_group(group_shape_shifters, &Frame3::events_shape_shifters);
    switch_on_creature_group(group_walkers);
    run_group(group_walkers, &Frame3::events_walkers);
    switch_on_creature_group(group_interact_walkers);
    run_group(group_interact_walkers, &Frame3::events_interact_walkers);
    switch_on_creature_group(group_flyers);
    run_group(group_flyers, &Frame3::events_flyers);
    switch_on_creature_group(group_popcorn);
    run_group(group_popcorn, &Frame3::events_popcorn);
    switch_on_creature_group(group_laza);
    run_group(group_laza, &Frame3::events_laza);
    switch_on_creature_group(group_fireflies);
    run_group(group_fireflies, &Frame3::events_fireflies);
    switch_on_creature_group(group_simple_animations);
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
    if (!leaving_group())
        bell_swing_events();
    switch_on_object_group(group_function_triggers);
    run_group(group_function_triggers, &Frame3::events_function_triggers);
    run_group(group_function_keys, &Frame3::events_function_keys);
    if (!run_group(group_twilight, &Frame3::events_twilight))
        return;
    in_room_play_counter_events();
}

// The character: the player's own events, its bodies, robot killer bullets and fairies, death.
void Frame3::events_character()
{
    character_player_events();
    run_group(group_player, &Frame3::events_player);
    if (!leaving_group())
        character_bullet_and_fairy_events();
    run_group(group_death, &Frame3::events_death);
}

bool Frame3::run_group(Frame3Group which, const std::function<void()>& events)
{
    if (leaving_group())
        return false;
    if (group_flags[which]) {
        open_groups_.push_back(which);
        events();
        open_groups_.pop_back();
        if (leave_target_ == which)
            leave_target_ = group_count;
    }
    return !leaving_group();
}

void Frame3::end_group(Frame3Group which)
{
    deactivate_group(which);
    if (!leaving_group() && std::find(open_groups_.begin(), open_groups_.end(), which) != open_groups_.end())
        leave_target_ = which;
}

void Frame3::retest_groups()
{
    for (Frame3Group around : open_groups_)
        if (!group_flags[around]) {
            leave_target_ = around;
            return;
        }
}

void Frame3::run_event_loop(FastLoop loop, int count, const std::function<void()>& body)
{
    run_fast_loop(loop, count, body);
    retest_groups();
}

void Frame3::run_event_foreach(ForeachLoop loop, const SelectionList& selection)
{
    run_foreach_loop(loop, selection);
    retest_groups();
}

PythonInterpreter* Frame3::script_interpreter()
{
    return first_instance<Python_124>(*this);
}
