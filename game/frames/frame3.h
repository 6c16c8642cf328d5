// Frame 2, "Game": the frame in which the game is played. Its start decodes the image bank once
// per process, sets the event-group flags, builds the 15 layers and the initial instances, arms
// the on-activation events and registers the script functions. Its event list, loop bodies and
// script functions live in game/events, one file per group.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/data/python_bridge.h"
#include "engine/data/python_interpreter.h"
#include "game/events/event_list/foreach_loops.h"
#include "game/frames/fast_loops.h"
#include "game/frames/frame3_groups.h"
#include "game/frames/script_functions.h"

class ChannelHolders;
class OverlapIndex;
class OverlapTable;
class RobotPartsIndex;
struct RobotDeathWalk;

class Frame3 : public NamedLoopsFrame {
public:
    static constexpr int activation_count = 71;

    explicit Frame3(GameManager* manager);

    void on_start() override;
    void handle_events() override;

    // The group's own flag, whatever the flags of the groups around it: what the group's gate
    // tests when the list reaches it.
    bool flag_is_set(Frame3Group which) const { return group_flags[which] != 0; }
    // Switches a group on and arms every on-activation event inside it, inner groups included
    // (also when it is on already).
    void activate_group(Frame3Group which);
    void deactivate_group(Frame3Group which) { group_flags[which] = 0; }
    // The group's flag and the flags of every group around it are set: the condition "group is
    // on" of the event list, true only where the group's events would run.
    bool group_is_on(Frame3Group which) const;
    // Takes an on-activation event's one-shot: true when it was pending (it is no longer).
    bool take_one_shot(int index);

    // The event list. Groups run in list order, each only while its flag is on; a group's method
    // runs its own events and its inner groups in their order. See event_list.cpp for the rules.
    //
    // Runs the group's events when its flag is on; false when the list must skip further (the
    // caller returns at once).
    bool run_group(Frame3Group which, const std::function<void()>& events);
    bool run_group(Frame3Group which, void (Frame3::*events)())
    {
        return run_group(which, [this, events] { (this->*events)(); });
    }
    // The action "deactivate group". When the group encloses the running event, the event's
    // remaining actions still run, and then the list goes on after the end of that group.
    void end_group(Frame3Group which);
    // True while the list skips to the end of a group: the events of a group method check it after
    // every event that can switch groups, run a loop or call a script, and return when it holds.
    bool leaving_group() const { return leave_target_ != group_count; }
    // After a loop or a script hook the flags around the event are tested again, outermost first;
    // at the first that is off the list goes on after the end of that group.
    void retest_groups();
    // A fast loop or a for-each loop started by an event, followed by the re-test.
    void run_event_loop(FastLoop loop, int count, const std::function<void()>& body);
    void run_event_foreach(ForeachLoop loop, const SelectionList& selection);
    // A global of the scripts called with arguments (texts and whole numbers) through the first
    // script interpreter, followed by the re-test.
    template <typename... Args>
    void call_script_global(const std::string& global, const Args&... arguments);
    // The script hook "script_call" with the hook's name and arguments.
    template <typename... Args>
    void call_script_hook(const Args&... arguments)
    {
        call_script_global("script_call", arguments...);
    }
    PythonInterpreter* script_interpreter();

    // The events of each group, in list order, and the ungrouped events of the top level.
    void events_game_start();
    void events_room_loading();
    void events_load_room();
    void events_place_player();
    void events_room_cleanup();
    void events_room_contents();
    void events_room_music();
    void events_room_layering();
    void events_room_loaded_hook();
    void events_room_finish();
    void events_blackout();
    void events_controls();
    void events_player_controls();
    void events_up_down_aliases();
    void events_jump_dampen_aliases();
    void events_running_game();
    void events_in_room_play();
    void events_character();
    void events_player();
    void events_transform_source();
    void events_player_transform();
    void events_player_movement();
    void events_player_respawn_search();
    void events_player_y_move();
    void events_player_x_move();
    void events_player_actions();
    void events_orb_flight();
    void events_orb_flight_sound();
    void events_ball();
    void events_ball_respawn_search();
    void events_ball_controls();
    void events_ball_controls_inner();
    void events_ball_bounce();
    void events_death();
    void events_death_cause();
    void events_orbs();
    void events_water();
    void events_time_blocks();
    void events_attack_blocks();
    void events_shift_blocks();
    void events_hide_blocks();
    void events_droppers();
    void events_drop_bullets();
    void events_conductor_blocks();
    void events_secret_passages();
    void events_bouncy_rings();
    void events_save_points();
    void events_switch_blocks();
    void events_switch_block_status();
    void events_interaction_rings();
    void events_npcs();
    void events_shape_shifters();
    void events_walkers();
    void events_interact_walkers();
    void events_flyers();
    void events_popcorn();
    void events_laza();
    void events_fireflies();
    void events_simple_animations();
    void events_grey_switches();
    void events_doors();
    void events_item_touch();
    void events_warp_symbols();
    void events_danger_sync_blocks();
    void events_function_triggers();
    void events_function_keys();
    void events_twilight();
    void events_twilight_charge();
    void events_control_hint_1();
    void events_control_hint_2();
    void events_control_hint_3();
    void events_control_hint_4();
    void events_control_hint_5();
    void events_control_hint_6();
    void events_control_hint_7();
    void events_inventory();
    void events_inventory_description();
    void events_map_screen();
    void events_map_screen_stage_a();
    void events_map_screen_text();
    void events_map_screen_stage_b();
    void events_settings_menu();
    void events_settings_validate();
    void events_settings_main_menu();
    void events_settings_main_page();
    void events_settings_general();
    void events_settings_graphics();
    void events_settings_volume_value();
    void events_settings_volume();
    void events_settings_keyboard_layout();
    void events_settings_key_names();
    void events_chapter_select();
    void events_transactions();
    void events_transaction_compare();
    void events_achievements();
    void events_achievement_popup();
    void events_room_leaving();
    void events_dialog();
    void events_dialog_layout();
    void events_dialog_popup();
    void events_dialog_options();
    void events_debug_keys();
    void events_utility_delay();
    void events_debug_switch();
    void events_end_of_tick();

    // Script functions: each reads its arguments from the call's tuple and leaves its result in
    // script_result (see script_call.cpp for the call around them).
#define TARNOK_DECLARE_SCRIPT_FUNCTION(name) void name(PyObject* args);
    TARNOK_SCRIPT_FUNCTIONS(TARNOK_DECLARE_SCRIPT_FUNCTION)
#undef TARNOK_DECLARE_SCRIPT_FUNCTION

    // The result of the script call in progress: takes the new reference and drops the one it
    // replaces.
    void set_script_result(PyObject* value);

    // For-each loops: the body of the loop runs once per object of a copy of the selection, the
    // object stored in the loop's foreach_instance first.
    void run_foreach_loop(ForeachLoop loop, const SelectionList& selection);
    // Runs the body of the loop of that name (compared byte for byte) for one object; false for
    // an unknown name.
    bool run_named_foreach_loop(const std::string& name, FrameObject* object);
    FrameObject* foreach_object(ForeachLoop loop) const { return foreach_instance[loop]; }

    // For-each bodies of the script functions.
    bool foreach_get_keyboard_key(FrameObject* object);
    bool foreach_get_general_setting(FrameObject* object);
    bool foreach_inventory_refresh_item(FrameObject* object);
    bool foreach_inventory_refresh_number(FrameObject* object);
    bool foreach_sprite_list_itemidentifiers_false(FrameObject* object);
    bool foreach_sprite_list_itemidentifiers_true(FrameObject* object);
    bool foreach_sprite_door_list_identifiers_false(FrameObject* object);
    bool foreach_sprite_door_list_identifiers_true(FrameObject* object);
    bool foreach_check_function_enter(FrameObject* object);
    bool foreach_check_function_leave(FrameObject* object);
    bool foreach_sprite_item_pickup(FrameObject* object);

    // Save-game, game state, achievement, sound and player functions: the fast-loop bodies that
    // fill their list results.
    void loop_list_savegame_keys();
    void loop_list_savegame_groups();
    void loop_list_achievements();

    // The world map (script functions map_*): the stamp that pastes one map picture, the reading
    // of a room's settings from the archive, and the bodies of the map's fast loops.
    //
    // Moves the hidden map drawer onto the cell, shows that frame of the direction (clamped to
    // the direction's frames) and pastes it into the layer's background; gives the frame shown.
    int stamp_map_picture(int cell_x, int cell_y, int direction, int frame, int layer);
    // Loads the workspace's text into the scratch INI, replacing its contents, with "General" as
    // its current group. An unknown name reads the archive's current workspace again.
    void load_room_settings(const std::string& workspace);
    bool loop_create_map_x();
    bool loop_create_map_y();
    bool loop_create_map_target();
    bool loop_check_room_availability();

    // The sprite factory: room sprites made from a room's sprite entries, and the respawn search.
    //
    // One pass per entry of the room's sprite list (the scratch INI's groups in name order):
    // filters it by adventure, splits "Sprite" into kind and number and runs "Create Sprite".
    bool loop_prepare_create_sprite();
    // Makes the objects of the entry's kind, then colours and tags every sprite still "Unset".
    bool loop_create_sprite();
    // One ring of the respawn search, and one direction of the ring for the searches that are on.
    bool loop_spiral_distance();
    bool loop_spiral_angle();

    // Controls, the player character's movement, animations, orb powers and transformation.
    //
    // Where the controls and the debug keys ask whether a key or mouse button is held: the
    // window, unless a test puts its own.
    std::function<bool(int)> key_held = is_key_down;
    std::function<bool(int)> mouse_button_held = is_mouse_button_down;
    // The player's own events at the head of the character group.
    void character_player_events();
    // The character's actions in a tick without orb power: speeds, animations, orb powers.
    void player_walking_events();
    void player_animation_events();
    void player_orb_power_events();
    // Fast-loop bodies of the character's movement.
    bool loop_player_y_move();
    bool loop_player_x_move();
    bool loop_player_overlap_test();
    bool loop_for_every_frame_with_player_collision_mask();

    // The ball, the player's bodies, death and its causes, effects and decorations.
    //
    // The ball group's events in three runs: the move of the tick, the forces on the ball (magnet
    // and controls), and its display, effects and sounds.
    void ball_move_events();
    void ball_force_events();
    void ball_display_events();
    // The magnet arm that holds the ball: the MagnetArms_68 whose handle is the first ball's
    // Ball_53::magnet (empty when the ball is free, or its magnet is gone).
    SelectionList magnet_of_ball();
    // The last events of the player group (after the ball), and the robot killer bullet and
    // fairy events of the character group (between the player group and the death group).
    void player_bodies_events();
    void character_bullet_and_fairy_events();
    // The glow and smoke effects and the room decorations, every tick of in-room play.
    void effect_and_decoration_events();
    // Fast-loop bodies of the ball's movement: one interpolation step, the eight-side bounce
    // probe, and what every pixel of the player's way sets off.
    bool loop_interpolate_movement();
    bool loop_collision_check();
    bool loop_player_moved_a_pixel();
    // For-each bodies: a danger object against the character, the ball, or a robot's engine.
    bool foreach_quobb_death_check(FrameObject* danger);
    bool foreach_ball_death_check(FrameObject* danger);
    bool foreach_robot_death_check_danger(FrameObject* danger);
    // The dangers whose cause is on the robots' kill list, in the dangers' order: no other danger
    // can kill a robot.
    SelectionList robot_killers();
    // While "Robot Death Check: Engine" walks its engines, what the tick's check found: each
    // engine is tested against the killers it touches alone. Null outside that walk.
    const RobotDeathWalk* robot_death_walk = nullptr;
    // The robots' parts by robot id while a walk over robots looks them up (robot_parts.h); null
    // outside such a walk.
    const RobotPartsIndex* robot_parts_of_walk = nullptr;
    // While the accepting conductors are walked, the electrical impulses that touch each; null
    // outside that walk.
    const OverlapTable* impulses_of_walk = nullptr;
    // While the DODU DOZUVs' masks are walked, the kill spots and the shots that the masks are
    // tested against, listed with their places; null outside that walk.
    const OverlapIndex* kill_spots_of_walk = nullptr;
    const OverlapIndex* laza_shots_of_walk = nullptr;
    // The magnet spark comes once per unbroken run of ticks in which a magnet holds the ball.
    bool magnet_spark_due();
    bool magnet_spark_seen = false;
    int magnet_spark_tick = 0;
    int magnet_spark_entry = 0;

    // Music, ambiance, sound emitters and the channel pipeline.
    //
    // The sound events of running play, last in its group: music, ambiance, the electricity and
    // laser hum, the volume modifiers, the window focus, then the emitter chain.
    void running_game_sound_events();
    void music_events();
    void ambiance_events();
    void hum_and_modifier_events();
    void sound_emitter_chain();
    void modifier_passes();
    // While the chain gives the new emitters their channels, the channels that tracked emitters
    // hold; null outside that walk.
    ChannelHolders* channel_holders_of_walk = nullptr;
    // Fast-loop bodies of the chain.
    bool loop_clear_reserver_channels();
    bool loop_allocate_channel();
    bool loop_base_to_calculator();
    bool loop_apply_modifier();
    bool loop_set_channel();
    bool loop_sync_sound();
    bool loop_create_music_emitter();
    bool loop_copy_ambiance_setting();
    // Fast-loop bodies that other groups start: game start makes the ambiance emitters, the room
    // contents read the room's ambiance presets, and the orb flight ends its sound.
    bool loop_create_ambiance_emitter();
    bool loop_load_ambiance_setting();
    bool loop_stop_flight_sounds();
    // For-each bodies.
    bool foreach_fetch_sound_settings(FrameObject* emitter);
    bool foreach_prepare_sound_emitter(FrameObject* emitter);
    bool foreach_continuous_emitters(FrameObject* emitter);
    bool foreach_apply_modifiers(FrameObject* modifier);
    bool foreach_play_sound(FrameObject* emitter);
    bool foreach_stop_sound(FrameObject* emitter);
    bool foreach_free_continuous_emitter(FrameObject* emitter);
    bool foreach_fade_in_music_emitter(FrameObject* emitter);
    bool foreach_fade_out_music_emitter(FrameObject* emitter);
    bool foreach_object_music_sync(FrameObject* decoration);
    bool foreach_fade_ambiance(FrameObject* emitter);
    bool foreach_apply_ambiance_settings_to_emitters(FrameObject* emitter);

    // Dialogs, text jobs and line layout, the twilight, effect fades, overlays and achievements.
    //
    // The bitmap-font text blitter: "Blit Text" lays out the pending text job (text_jobs.h).
    bool loop_blit_text();
    bool loop_blit_word();
    bool loop_blit_letter();
    // The dialog's pictures and chosen options, and the map screen's clean-up of them.
    bool loop_create_dialog_image();
    bool loop_create_map_dialog_image();
    bool loop_selected_option_list();
    bool loop_clear_inventory_text();
    // Events directly in running play: effect fades, overlays and the transaction countdown.
    void running_game_effect_events();

    // Control hints, the inventory, transactions, the minimap, the map screen and the settings menu.
    // Events of the shared running-game and in-room play groups, each called at its place there.
    void in_room_play_counter_events();
    void control_hint_switch_event(Frame3Group hint_group);
    void control_hint_common_events();
    void inventory_opener_event();
    void quick_map_opener_event();
    void settings_opener_event();
    // The inventory grid and its cursor.
    bool loop_create_inventory_y();
    bool loop_create_inventory_x();
    bool loop_move_inventory_cursor();
    bool loop_cant_use_map();
    bool loop_find_mapper();
    // The settings menu: option entries, the volume sliders and the moves of its cursors.
    bool loop_find_current_setting();
    bool loop_find_current_layout();
    bool loop_show_advanced_settings();
    bool foreach_get_volume_setting(FrameObject* object);
    bool loop_validate_position();
    bool loop_move_failed();
    // Transactions: the inventory compared with its last snapshot, one cell per changed item.
    bool loop_compare_inventory_with_delta_list();
    bool loop_compare_delta_list_with_inventory();
    bool loop_create_transaction_image();
    // Minimaps of the save slots, drawn into the room's background.
    bool foreach_minimap(FrameObject* object);
    bool loop_find_minimap_offset_y();
    bool loop_find_minimap_offset_x();
    bool loop_draw_minimap_y();
    bool loop_draw_minimap_x();

    // Robots: sensors, engines, arms, bullets, lasers, conductors and movable objects.
    //
    // The robot events of in-room play, in their order: the head (off-screen cleanup, movement,
    // electricity), sensors, engines, arms, then projectiles and robot destruction.
    void in_room_play_robot_events();
    void in_room_play_head_events();
    void robot_sensor_events();
    void robot_engine_events();
    void robot_arms_events();
    void robot_bullet_events();
    void missile_events();
    // The robot assembly, run while a room loads ("Create Robot" once per group of the room's
    // robot data, which runs the three part-creation loops), and the heat seekers' volley.
    bool loop_create_robot();
    bool loop_create_sensor();
    bool loop_create_engine();
    bool loop_create_arms();
    bool loop_heat_seeker_shot();
    // A pass of the volley for the heat seekers found firing when the volley began: nothing that a
    // pass does changes which fire.
    bool loop_heat_seeker_shot(const SelectionList& firing);
    // Each bound of the projectiles alive in a room that has been reached and named, in the order
    // of the bounds (room_projectiles.cpp).
    std::array<bool, 2> projectile_bounds_named{};
    // Fast-loop bodies of the pulse fans, the laser length search and the pixel movers.
    bool loop_pulse_arms_fast();
    bool loop_laser_length_test_fast();
    bool loop_x_moveable();
    bool loop_y_moveable();
    // For-each bodies, each named after its loop.
    bool foreach_bullet_layering(FrameObject* object);
    bool foreach_chaos_laser_arms_shoot(FrameObject* object);
    bool foreach_conductor_block_collision_mask(FrameObject* object);
    bool foreach_conductor_to_electrical_impulse(FrameObject* object);
    bool foreach_connect_magnet(FrameObject* object);
    bool foreach_count_active_conductor_blocks(FrameObject* object);
    bool foreach_electric_arms(FrameObject* object);
    bool foreach_electric_effect(FrameObject* object);
    bool foreach_electrical_impulse_to_conductor(FrameObject* object);
    bool foreach_electrical_impulse_tracker(FrameObject* object);
    bool foreach_engine_fire(FrameObject* object);
    bool foreach_engine_positions(FrameObject* object);
    bool foreach_flash_sensor_off(FrameObject* object);
    bool foreach_flash_sensor_on(FrameObject* object);
    bool foreach_ghost_bullet(FrameObject* object);
    bool foreach_heat_seeker_bullet_impact(FrameObject* object);
    bool foreach_laser_arms_shoot(FrameObject* object);
    bool foreach_laser_length_test(FrameObject* object);
    bool foreach_magnet_arms_effect(FrameObject* object);
    bool foreach_moveable(FrameObject* object);
    bool foreach_plasma_bullet_impact(FrameObject* object);
    bool foreach_pulse_arms(FrameObject* object);
    bool foreach_radius_sensor(FrameObject* object);
    bool foreach_remove_conductor_block(FrameObject* object);
    bool foreach_robot_death_check_engine(FrameObject* object);
    bool foreach_sensor_engines_arms(FrameObject* object);
    bool foreach_sensor_hue(FrameObject* object);
    bool foreach_star_sensor(FrameObject* object);
    bool foreach_submerged_ghost_bullet(FrameObject* object);
    bool foreach_sync_sensor(FrameObject* object);
    bool foreach_track_sensor(FrameObject* object);
    bool foreach_z_order_robot(FrameObject* object);

    // Level blocks: time, attack, shift, hide and switch blocks, droppers and their drops,
    // conductor blocks and the interaction rings.
    //
    // The event before each of these sprite groups: it switches the group on when an instance of
    // one of its types exists.
    void switch_on_block_group(Frame3Group group);
    // The green-switch timer's state: 1 while the timer is above 0.5, else 0.
    int time_state();
    // For-each bodies. The two collision-mask bodies run once per room load, the others every tick.
    bool foreach_attack_block_collision_mask(FrameObject* block);
    bool foreach_shift_block_collision_mask(FrameObject* block);
    bool foreach_attack_block(FrameObject* block);
    bool foreach_shift_block(FrameObject* block);
    bool foreach_hide_block(FrameObject* block);
    bool foreach_activate_time_block(FrameObject* block);
    bool foreach_disable_time_block(FrameObject* block);
    bool foreach_invert_switch_blocks(FrameObject* block);
    bool foreach_dropper(FrameObject* dropper);
    bool foreach_shape_shifter_shoot(FrameObject* shifter);
    bool foreach_dropper_impact(FrameObject* drop);

    // Orbs, water, secret passages, bouncy rings, save points, grey switches, doors, items, warp
    // symbols, danger sync blocks, bells, function triggers and keys, and the room objects' loops.
    //
    // The switch-on event directly before a room object's group: on when its type has an instance.
    void switch_on_object_group(Frame3Group which);
    // The bell swing events between the danger sync blocks and the function triggers.
    void bell_swing_events();
    // Saves the game at the first of the save points that the player uses; all of them become used.
    void save_at(const SelectionList& save_points);
    bool foreach_grab_orb(FrameObject* orb);
    bool foreach_find_closest_ring(FrameObject* ring);
    bool foreach_highlight_trigger_rings(FrameObject* ring);
    bool foreach_check_checkpoint(FrameObject* checkpoint);
    bool foreach_check_save_point_area(FrameObject* save_point);
    bool foreach_return_while_invisible(FrameObject* decoration);
    bool foreach_sprite_layering(FrameObject* sprite);
    bool foreach_door_collision_mask(FrameObject* object);
    bool foreach_remove_sinking_door_mask(FrameObject* door);
    bool foreach_danger_sync_block(FrameObject* block);
    bool foreach_apply_tile_modifier(FrameObject* modifier);

    // Creatures: NPCs, shape shifters, walkers and interact walkers, flyers, popcorn, the LAZA
    // creatures, fireflies and simple animations.
    //
    // The switch-on event directly before a creature's group: on when its type has an instance.
    void switch_on_creature_group(Frame3Group which);
    // For-each bodies of the walkers: their settings, once per room load, and the floor and wall
    // probe of every tick.
    bool foreach_configure_walker(FrameObject* walker);
    bool foreach_walker_animation_control(FrameObject* walker);

    // The room's tiles: one row of cells, and one cell.
    bool loop_render_y_tile();
    bool loop_render_x_tile();

    // Flyers, popcorn and the DODU DOZUV creatures with their hidden companions: the for-each
    // bodies of their groups.
    bool foreach_flyer(FrameObject* flyer);
    bool foreach_popcorn_animation_control(FrameObject* popcorn);
    bool foreach_reset_popcorn_animation(FrameObject* popcorn);
    bool foreach_move_laza_kill_spot(FrameObject* kill_spot);
    bool foreach_laza_mazk(FrameObject* mask);
    // The burst of light of a transformation, and one decoration object of the room being loaded.
    bool loop_transform_effect();
    bool loop_create_object();

    std::array<std::uint8_t, group_count> group_flags{};
    // One-shot flags of the on-activation events, in the order of those events in the list.
    std::array<std::uint8_t, activation_count> activation_pending{};
    PyObject* script_args = nullptr;    // the argument tuple of the script call in progress
    PyObject* script_result = nullptr;  // what that call returns
    // The current instance of each named for-each loop, written before each pass of its body.
    std::array<FrameObject*, foreach_loop_count> foreach_instance{};

private:
    void preload_image_bank();

    std::vector<Frame3Group> open_groups_;    // the groups being run, outermost first
    Frame3Group leave_target_ = group_count;  // the group whose end the list skips to
};

template <typename... Args>
void Frame3::call_script_global(const std::string& global, const Args&... arguments)
{
    if (PythonInterpreter* python = script_interpreter()) {
        (python->add_arg(arguments), ...);
        python->call_global(global);
    }
    retest_groups();
}

// Binds the 85 script functions in "interface.functions" to the game frame's methods.
void register_script_functions();
