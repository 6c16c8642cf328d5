// Script functions and for-each bodies not written yet: each does nothing (a function returns
// None, a body lets its walk go on). Writing one removes it from here.
#include "game/frames/frame3.h"

#define TARNOK_PENDING(name) \
    void Frame3::name(PyObject*) {}
#define TARNOK_PENDING_BODY(name) \
    bool Frame3::name(FrameObject*) { return true; }

// Save-game functions
TARNOK_PENDING(savegame_save)
TARNOK_PENDING(savegame_set_key)
TARNOK_PENDING(savegame_delete_key)
TARNOK_PENDING(savegame_value)
TARNOK_PENDING(savegame_list_keys)
TARNOK_PENDING(savegame_delete_group)
TARNOK_PENDING(savegame_delete_pattern)
TARNOK_PENDING(savegame_list_groups)
TARNOK_PENDING(savegame_string)

// Game state and debug functions
TARNOK_PENDING(game_end)
TARNOK_PENDING(debug_stop)
TARNOK_PENDING(game_tutorial_is_enabled)
TARNOK_PENDING(game_erase)
TARNOK_PENDING(game_exists)
TARNOK_PENDING(game_mode)
TARNOK_PENDING(game_load)
TARNOK_PENDING(game_adventure)
TARNOK_PENDING(debug_console)
TARNOK_PENDING(game_trigger_death)

// Achievement functions
TARNOK_PENDING(achievement_unlocked)
TARNOK_PENDING(achievement_title)
TARNOK_PENDING(achievement_list)
TARNOK_PENDING(achievement_unlock)
TARNOK_PENDING(achievement_system)

// Music, sound and ambiance functions
TARNOK_PENDING(sound_set_volume)
TARNOK_PENDING(ambiance_fade)
TARNOK_PENDING(music_add)
TARNOK_PENDING(music_playoneshot)
TARNOK_PENDING(ambiance_set_volume)
TARNOK_PENDING(music_delete_all)
TARNOK_PENDING(music_delete)
TARNOK_PENDING(sound_fade)

// Map cursor, blocking and targets
TARNOK_PENDING(map_unblock)
TARNOK_PENDING(map_player_x)
TARNOK_PENDING(map_player_move)
TARNOK_PENDING(map_player_set_visibility)
TARNOK_PENDING(map_block)
TARNOK_PENDING(map_player_y)
TARNOK_PENDING(map_target_refresh)
TARNOK_PENDING(map_player_is_visible)
TARNOK_PENDING(map_is_blocked)

// Map save data and map drawing
TARNOK_PENDING(map_refresh)

// Map reveal
TARNOK_PENDING(map_reveal)

// Map room types
TARNOK_PENDING(map_roomtype_reveal)
TARNOK_PENDING(map_roomtype_unlock)
TARNOK_PENDING(map_roomtype_delete)
TARNOK_PENDING(map_roomtype_set)

// Map paths
TARNOK_PENDING(map_verticalpath_create)
TARNOK_PENDING(map_horizontalpath_create)

// Player and room functions
TARNOK_PENDING(player_direction)
TARNOK_PENDING(player_form)
TARNOK_PENDING(room_exists)
TARNOK_PENDING(player_transform)
TARNOK_PENDING(room_set)
TARNOK_PENDING(player_x_tile)
TARNOK_PENDING(room_x)
TARNOK_PENDING(room_y)
TARNOK_PENDING(player_y_tile)

// Settings text loops: for-each bodies
TARNOK_PENDING_BODY(foreach_get_keyboard_key)
TARNOK_PENDING_BODY(foreach_get_general_setting)
