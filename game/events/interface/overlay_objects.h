// What the overlays over a paused room share (inventory, map screen, settings menu): pausing and
// resuming the room, showing layers, the menu and inventory input values, opacity, objects found
// by position, the bitmap-text jobs they start and the saving of the user settings.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/objects/frame_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_group_tree.h"

// The menu keys, SettingsInputVariables_247:
constexpr int menu_up_down = value_B;  // -1 up, 1 down pressed
constexpr int menu_select = value_C;
constexpr int menu_open_close = value_D;
constexpr int menu_reset_key = value_E;
constexpr int menu_left_right = value_F;  // -1 left, 1 right held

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

// Opacity as events speak of it: 0 opaque, 255 invisible.
inline int transparency(const FrameObject* object)
{
    return object->blend_color.inverted_alpha();
}
inline void set_transparency(FrameObject* object, int value)
{
    object->blend_color.set_inverted_alpha(value);
}

SelectionList at_position(const SelectionList& list, int x, int y);
SelectionList at_y(const SelectionList& list, int y);

// Destroys the bitmap-text letters that carry the tag.
void destroy_letters(Frame& frame, const std::string& tag);
// A text job for the blitter: a generator at (x, y) on the layer with the text, the line width
// and the tag of its letters. The caller runs "Blit Text" after it.
FrameObject* create_text_job(Frame& frame, int x, int y, int layer, const std::string& text, int width,
                             const std::string& tag);

// Saves the user settings, forced, to the save folder's "Settings - <platform>.ini".
void save_settings(Frame3& frame);
