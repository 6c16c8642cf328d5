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
