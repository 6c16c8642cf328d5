// FrameVariables_57, the holder of the room's state: the step of the room loading in progress,
// why the room loads, the script delay and the side by which the player left the last room.
#pragma once

#include "game/events/event_list/event_objects.h"

constexpr int room_load_step = value_A;      // 0 to 7 while a room loads, 7 after
constexpr int room_after_start = value_B;    // 1 for the first room after the game frame starts
constexpr int room_after_death = value_C;    // 1 for the room that loads after a death
constexpr int script_delay_ticks = value_H;  // ticks to the script's delay callback; -1 idle
constexpr int left_by_side = 0;              // string: "Left", "Right", "Top" or "Bottom"

// Global values of the room: its coordinates, the ticks played in it, and the screen position of
// the tile grid's origin (where room objects' positions are counted from).
constexpr int room_x_global = 0, room_y_global = 1;
constexpr int ticks_in_room_global = 3;
constexpr int grid_origin_x_global = 13, grid_origin_y_global = 14;

// The frame rate of running play, which a room load raises for its duration.
constexpr int play_frame_rate_global = 11;
