// How the game frame's event groups nest, and which on-activation events lie directly in each.
#pragma once

#include <array>

#include "game/frames/frame3_groups.h"

// The group each group lies in; group_count for the top level and for the step flags.
constexpr std::array<Frame3Group, group_count> group_parents = [] {
    // The braces zero every entry, and zero is an index into this same array, so it would read as
    // a real parent rather than as none.
    std::array<Frame3Group, group_count> parent{};
    // Filling with group_count first makes "no parent" the default, so only nested groups need a
    // line below. A group without a line, such as group_running_game, group_room_loading,
    // group_controls or group_dialog, stays at the top level. A walk up the parents has to stop at
    // group_count, which is one past the last valid index.
    parent.fill(group_count);
    // The lines may stand in any order, because each stores only the id of the direct parent. Here
    // a group gets its parent before group_room_music is hung below it, while group_save_points
    // names group_in_room_play well before that group's own line.
    parent[group_room_contents] = group_room_loading;
    parent[group_achievement_popup] = group_achievements;
    parent[group_up_down_aliases] = group_player_controls;
    parent[group_player] = group_character;
    parent[group_settings_graphics] = group_settings_general;
    parent[group_inventory_description] = group_inventory;
    parent[group_save_points] = group_in_room_play;
    parent[group_room_music] = group_room_contents;
    parent[group_walkers] = group_in_room_play;
    parent[group_bouncy_rings] = group_in_room_play;
    parent[group_player_movement] = group_player;
    parent[group_load_room] = group_room_loading;
    parent[group_control_hint_6] = group_running_game;
    parent[group_control_hint_2] = group_running_game;
    parent[group_map_screen_text] = group_map_screen;
    parent[group_settings_validate] = group_settings_menu;
    parent[group_chapter_select] = group_settings_menu;
    parent[group_time_blocks] = group_in_room_play;
    parent[group_death] = group_character;
    parent[group_secret_passages] = group_in_room_play;
    parent[group_room_finish] = group_room_loading;
    parent[group_function_triggers] = group_in_room_play;
    // Everything hung on group_in_room_play reaches the top level through this one line, so
    // changing it moves the whole subtree, the player and ball groups included.
    parent[group_in_room_play] = group_running_game;
    parent[group_ball_respawn_search] = group_ball;
    parent[group_function_keys] = group_in_room_play;
    parent[group_item_touch] = group_in_room_play;
    parent[group_switch_block_status] = group_switch_blocks;
    parent[group_laza] = group_in_room_play;
    parent[group_doors] = group_in_room_play;
    parent[group_player_y_move] = group_player_movement;
    parent[group_control_hint_5] = group_running_game;
    parent[group_water] = group_in_room_play;
    parent[group_ball_bounce] = group_ball;
    parent[group_twilight_charge] = group_twilight;
    // One of the two deepest chains: group_orb_flight_sound, group_orb_flight,
    // group_player_movement, group_player, group_character, group_in_room_play,
    // group_running_game, then group_count. The other starts at group_ball_controls_inner and also
    // passes six ancestors.
    parent[group_orb_flight_sound] = group_orb_flight;
    parent[group_player_x_move] = group_player_movement;
    parent[group_map_screen] = group_running_game;
    parent[group_grey_switches] = group_in_room_play;
    parent[group_transaction_compare] = group_transactions;
    parent[group_player_transform] = group_player;
    parent[group_ball_controls_inner] = group_ball_controls;
    parent[group_switch_blocks] = group_in_room_play;
    parent[group_interact_walkers] = group_in_room_play;
    parent[group_npcs] = group_in_room_play;
    parent[group_popcorn] = group_in_room_play;
    parent[group_orb_flight] = group_player_movement;
    parent[group_control_hint_4] = group_running_game;
    parent[group_dialog_layout] = group_dialog;
    parent[group_inventory] = group_running_game;
    parent[group_shift_blocks] = group_in_room_play;
    parent[group_orbs] = group_in_room_play;
    parent[group_flyers] = group_in_room_play;
    parent[group_hide_blocks] = group_in_room_play;
    parent[group_player_respawn_search] = group_player_movement;
    parent[group_room_cleanup] = group_room_loading;
    parent[group_shape_shifters] = group_in_room_play;
    parent[group_settings_keyboard_layout] = group_settings_menu;
    parent[group_settings_main_page] = group_settings_menu;
    parent[group_simple_animations] = group_in_room_play;
    parent[group_transactions] = group_running_game;
    parent[group_warp_symbols] = group_in_room_play;
    parent[group_character] = group_in_room_play;
    parent[group_settings_volume_value] = group_settings_menu;
    parent[group_fireflies] = group_in_room_play;
    parent[group_control_hint_3] = group_running_game;
    parent[group_attack_blocks] = group_in_room_play;
    parent[group_dialog_options] = group_dialog;
    parent[group_player_controls] = group_controls;
    parent[group_settings_volume] = group_settings_menu;
    parent[group_settings_main_menu] = group_settings_menu;
    parent[group_map_screen_stage_a] = group_map_screen;
    parent[group_room_layering] = group_room_loading;
    parent[group_death_cause] = group_death;
    parent[group_dialog_popup] = group_dialog;
    parent[group_achievements] = group_running_game;
    parent[group_player_actions] = group_player_movement;
    parent[group_place_player] = group_room_loading;
    parent[group_map_screen_stage_b] = group_map_screen;
    parent[group_interaction_rings] = group_in_room_play;
    parent[group_settings_menu] = group_running_game;
    parent[group_drop_bullets] = group_in_room_play;
    parent[group_ball_controls] = group_ball;
    parent[group_settings_general] = group_settings_menu;
    parent[group_droppers] = group_in_room_play;
    parent[group_transform_source] = group_player;
    parent[group_control_hint_1] = group_running_game;
    parent[group_twilight] = group_in_room_play;
    parent[group_room_loaded_hook] = group_room_loading;
    parent[group_jump_dampen_aliases] = group_player_controls;
    parent[group_blackout] = group_room_loading;
    parent[group_settings_key_names] = group_settings_menu;
    parent[group_ball] = group_player;
    parent[group_control_hint_7] = group_running_game;
    parent[group_conductor_blocks] = group_in_room_play;
    parent[group_danger_sync_blocks] = group_in_room_play;
    return parent;
}();

// The one-shot flags of the on-activation events that lie directly in a group: the first index
// and how many (none by default).
struct OneShotRange {
    // The flags of a range are first up to but not including first + count. The count has to be
    // tested, since a first of 0 is both the default and the real start of group_room_loading's
    // range.
    int first = 0, count = 0;
};
// The ranges follow one another without gap or overlap: each first is the previous first plus the
// previous count. Adding an event to one group therefore means raising its count and shifting
// every later first by the same amount.
constexpr std::array<OneShotRange, group_count> group_one_shots = [] {
    std::array<OneShotRange, group_count> range{};
    range[group_room_loading] = {0, 1};
    range[group_function_keys] = {1, 2};
    range[group_inventory] = {3, 1};
    // Covers flags 4 and 5 only. The child groups have ranges of their own, 6 to 15, 16 to 27 and
    // 28 to 29, so handling a group together with its subtree means following group_parents too.
    range[group_map_screen] = {4, 2};
    range[group_map_screen_stage_a] = {6, 10};
    range[group_map_screen_text] = {16, 12};
    range[group_map_screen_stage_b] = {28, 2};
    // The parent, group_settings_menu, has no range itself; flags 30 to 39 belong to groups nested
    // in it.
    range[group_settings_main_menu] = {30, 1};
    range[group_settings_main_page] = {31, 1};
    range[group_settings_general] = {32, 1};
    range[group_settings_volume_value] = {33, 1};
    range[group_settings_volume] = {34, 1};
    range[group_settings_keyboard_layout] = {35, 2};
    range[group_settings_key_names] = {37, 2};
    range[group_chapter_select] = {39, 1};
    range[group_dialog] = {40, 1};
    range[group_dialog_layout] = {41, 16};
    // The last range, 57 to 70, so the flags number 57 + 14 = 71. Storage for them has to hold at
    // least that many.
    range[group_dialog_popup] = {57, 14};
    return range;
}();
