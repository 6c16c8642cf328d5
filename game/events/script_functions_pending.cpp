// Script functions and for-each bodies not written yet: each does nothing (a function returns
// None, a body lets its walk go on). Writing one removes it from here.
#include "game/frames/frame3.h"

#define TARNOK_PENDING(name) \
    void Frame3::name(PyObject*) {}
#define TARNOK_PENDING_BODY(name) \
    bool Frame3::name(FrameObject*) { return true; }


// Sprite deletion and identifier lists
TARNOK_PENDING(sprite_delete)
TARNOK_PENDING(sprite_list_identifiers)

// Item sprites
TARNOK_PENDING(sprite_item_load_image)
TARNOK_PENDING(sprite_item_pickup)

// Grey switches, bells and doors
TARNOK_PENDING(sprite_greyswitch_set_state)
TARNOK_PENDING(sprite_bell_ring)
TARNOK_PENDING(sprite_door_open)
TARNOK_PENDING(sprite_greyswitch_state)

// Delay, twilight, dialog and fairy functions
TARNOK_PENDING(dialog_display)
TARNOK_PENDING(utility_delay_cancel)
TARNOK_PENDING(fairy_delete)
TARNOK_PENDING(twilight_enter)
TARNOK_PENDING(utility_delay)
TARNOK_PENDING(fairy_create)
TARNOK_PENDING(twilight_is_active)

// Overlay, effect, border and object functions
TARNOK_PENDING(overlay_image_create)
TARNOK_PENDING(overlay_image_delete)
TARNOK_PENDING(effect_earthquake)
TARNOK_PENDING(overlay_set_transparency)
TARNOK_PENDING(object_set_visibility)
TARNOK_PENDING(border_create)
TARNOK_PENDING(overlay_fade)

// Control hints, control blocking and inventory refresh
TARNOK_PENDING(control_hint_show)
TARNOK_PENDING(control_hint_delete)
TARNOK_PENDING(inventory_refresh)
TARNOK_PENDING(control_block)
TARNOK_PENDING(control_unblock)

// Sprite deletion and identifier lists: for-each bodies
TARNOK_PENDING_BODY(foreach_sprite_list_itemidentifiers_false)
TARNOK_PENDING_BODY(foreach_sprite_list_itemidentifiers_true)
TARNOK_PENDING_BODY(foreach_sprite_door_list_identifiers_false)
TARNOK_PENDING_BODY(foreach_sprite_door_list_identifiers_true)

// Item sprites: for-each bodies
TARNOK_PENDING_BODY(foreach_sprite_item_pickup)

// Control hints, control blocking and inventory refresh: for-each bodies
TARNOK_PENDING_BODY(foreach_inventory_refresh_item)
TARNOK_PENDING_BODY(foreach_inventory_refresh_number)

// Function triggers: for-each bodies
TARNOK_PENDING_BODY(foreach_check_function_enter)
TARNOK_PENDING_BODY(foreach_check_function_leave)
