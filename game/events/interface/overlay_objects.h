// What the overlays over a paused room share (inventory, map screen, settings menu): pausing and
// resuming the room, showing layers, the menu and inventory input values, opacity, objects found
// by position and the saving of the user settings.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/objects/frame_object.h"
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_group_tree.h"

// The menu keys, SettingsInputVariables_247:
constexpr int menu_up_down = value_B;  // -1 up, 1 down pressed
constexpr int menu_select = value_C;
constexpr int menu_open_close = value_D;
constexpr int menu_reset_key = value_E;
constexpr int menu_left_right = value_F;  // -1 left, 1 right held
// The input values of a tick (cleared at its end). The player's keys, InputVariables_50:
constexpr int input_horizontal = value_B;  // -1 left, 1 right pressed
constexpr int input_vertical = value_D;    // -1 up, 1 down pressed
constexpr int input_transform = value_J;
constexpr int input_select = value_N;
constexpr int input_inventory_held = value_O;
constexpr int input_inventory = value_P;
constexpr int input_quick_map_held = value_S;
constexpr int input_quick_map = value_T;

// The layers of the overlays.
constexpr int inventory_layer = 10;
constexpr int settings_layer = 13;

// The k-th on-activation event of a group: true once each time the group is switched on.
inline bool once(Frame3& frame, Frame3Group which, int k)
{
    return frame.take_one_shot(group_one_shots[which].first + k);
}

// Stops the room's animations, hides the interaction rings and shows the overlay's layers.
// The caller switches in-room play off.
void pause_room(Frame3& frame, std::initializer_list<int> layers);
void restart_room_animations(Frame3& frame);
void show_layer(Frame3& frame, int layer, bool show);

SelectionList at_position(const SelectionList& list, int x, int y);
SelectionList at_y(const SelectionList& list, int y);

// Saves the user settings, forced, to the save folder's "Settings - <platform>.ini".
void save_settings(Frame3& frame);
