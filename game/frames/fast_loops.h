// The fast loops of the game's frames, each declared once by the name the frames' events give it.
// A frame starts, reads and stops its fast loops through these names only, so that a loop name
// that is not declared here does not compile (a misspelt text would run a loop of its own and
// read index 0).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/frame.h"

enum class FastLoop {
    allocate_channel,
    apply_modifier,
    base_to_calculator,
    blit_letter,
    blit_text,
    blit_word,
    cache_image,
    cant_use_map,
    check_room_availability,
    clear_inventory_text,
    clear_reserver_channels,
    collision_check,
    compare_delta_list_with_inventory,
    compare_inventory_with_delta_list,
    copy_ambiance_setting,
    count_sound_files,
    count_sounds,
    create_ambiance_emitter,
    create_arms,
    create_dialog_image,
    create_engine,
    create_inventory_x,
    create_inventory_y,
    create_map_dialog_image,
    create_map_target,
    create_map_x,
    create_map_y,
    create_music_emitter,
    create_object,
    create_reversed_aliases,
    create_robot,
    create_sensor,
    create_sprite,
    create_transaction_image,
    draw_minimap_x,
    draw_minimap_y,
    find_current_layout,
    find_current_setting,
    find_mapper,
    find_minimap_offset_x,
    find_minimap_offset_y,
    for_every_frame_with_player_collision_mask,
    heat_seeker_shot,
    interpolate_movement,
    laser_length_test,
    list_achievements,
    list_savegame_groups,
    list_savegame_keys,
    load_ambiance_setting,
    load_sound_file,
    merge_dialog_files,
    move_failed,
    move_inventory_cursor,
    player_moved_a_pixel,
    player_overlap_test,
    player_x_move,
    player_y_move,
    prepare_create_sprite,
    pulse_arms,
    render_x_tile,
    render_y_tile,
    selected_option_list,
    set_channel,
    show_advanced_settings,
    spiral_angle,
    spiral_distance,
    stop_flight_sounds,
    sync_sound,
    transform_effect,
    validate_position,
    x_moveable,
    y_moveable,
};

// The name under which the frame keeps the loop's running flag and index.
std::string_view fast_loop_name(FastLoop loop);

// The base of the game's frames: fast loops are run, read and stopped by their declared names
// (the engine's by-text operations are hidden behind these).
class NamedLoopsFrame : public Frame {
public:
    using Frame::Frame;

    void run_fast_loop(FastLoop loop, int count, const std::function<void()>& body)
    {
        Frame::run_fast_loop(std::string(fast_loop_name(loop)), count, body);
    }
    void stop_loop(FastLoop loop) { Frame::stop_loop(std::string(fast_loop_name(loop))); }
    int loop_position(FastLoop loop) { return Frame::loop_position(std::string(fast_loop_name(loop))); }
    // Counts the passes as run without running them, for a body that did their work in one.
    void skip_loop_passes(FastLoop loop, int passes) { loop_index[std::string(fast_loop_name(loop))] += passes; }
};
