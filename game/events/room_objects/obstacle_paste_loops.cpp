// Obstacle pastes of doors, danger sync blocks and tile modifiers. A door or a danger sync block
// is solid through its animation 12 pasted into the obstacle mask when the room loads, while it
// shows animation 0; a door that has sunk open loses the paste. Tile modifiers remove the room's
// tile pastes where they stand, which opens secret passages.
#include "engine/core/layer.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

// Removes every paste of the layer whose rectangle holds the point.
void remove_pastes_at(Frame& frame, int layer, const FrameObject* object)
{
    if (Layer* target = frame.layer_at(layer))
        target->destroy_backgrounds_at(object->x, object->y, false);
}

}  // namespace

bool Frame3::foreach_door_collision_mask(FrameObject* object)
{
    if (!group_is_on(group_room_contents))
        return true;
    Active* active = as_active(object);
    active->set_animation(12);
    active->paste_into_background(1);
    active->set_animation(0);
    object->blend_color.set_alpha(255);
    return true;
}

bool Frame3::foreach_remove_sinking_door_mask(FrameObject* door)
{
    if (group_is_on(group_doors))
        remove_pastes_at(*this, 2, door);
    return true;
}

// "Marked Secret Passage" and "Secret Passage" open the tile of layer 2; "Remove Tile" also
// clears the further pastes of layer 4.
bool Frame3::foreach_apply_tile_modifier(FrameObject* modifier)
{
    const std::string kind = string_of(modifier, TileModifier_101::mode);
    if (group_is_on(group_room_finish) && kind == "Marked Secret Passage")
        remove_pastes_at(*this, 2, modifier);
    if (group_is_on(group_room_finish) && kind == "Remove Tile") {
        remove_pastes_at(*this, 2, modifier);
        remove_pastes_at(*this, 4, modifier);
    }
    if (group_is_on(group_room_finish) && kind == "Secret Passage")
        remove_pastes_at(*this, 2, modifier);
    return true;
}
