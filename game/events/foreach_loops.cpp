// The for-each loops of the game frame and the dispatcher that runs one by its name.
#include <array>

#include "engine/core/layer.h"
#include "engine/objects/frame_object.h"
#include "game/frames/frame3.h"

namespace {

using ForeachBody = bool (Frame3::*)(FrameObject* object);

// The body of each loop. "Remove Door" is the dispatcher's own; bodies of the event groups that
// are not written yet are missing, and their loops visit nothing.
const std::array<ForeachBody, foreach_loop_count> foreach_bodies = [] {
    std::array<ForeachBody, foreach_loop_count> bodies{};
    bodies[loop_get_keyboard_key] = &Frame3::foreach_get_keyboard_key;
    bodies[loop_get_general_setting] = &Frame3::foreach_get_general_setting;
    bodies[loop_inventory_refresh_item] = &Frame3::foreach_inventory_refresh_item;
    bodies[loop_inventory_refresh_number] = &Frame3::foreach_inventory_refresh_number;
    bodies[loop_sprite_list_itemidentifiers_false] = &Frame3::foreach_sprite_list_itemidentifiers_false;
    bodies[loop_sprite_list_itemidentifiers_true] = &Frame3::foreach_sprite_list_itemidentifiers_true;
    bodies[loop_sprite_door_list_identifiers_false] = &Frame3::foreach_sprite_door_list_identifiers_false;
    bodies[loop_sprite_door_list_identifiers_true] = &Frame3::foreach_sprite_door_list_identifiers_true;
    bodies[loop_check_function_enter] = &Frame3::foreach_check_function_enter;
    bodies[loop_check_function_leave] = &Frame3::foreach_check_function_leave;
    bodies[loop_sprite_item_pickup] = &Frame3::foreach_sprite_item_pickup;
    bodies[loop_quobb_death_check] = &Frame3::foreach_quobb_death_check;
    bodies[loop_ball_death_check] = &Frame3::foreach_ball_death_check;
    bodies[loop_robot_death_check_danger] = &Frame3::foreach_robot_death_check_danger;
    bodies[loop_grab_orb] = &Frame3::foreach_grab_orb;
    bodies[loop_find_closest_ring] = &Frame3::foreach_find_closest_ring;
    bodies[loop_highlight_trigger_rings] = &Frame3::foreach_highlight_trigger_rings;
    bodies[loop_check_checkpoint] = &Frame3::foreach_check_checkpoint;
    bodies[loop_check_save_point_area] = &Frame3::foreach_check_save_point_area;
    bodies[loop_return_while_invisible] = &Frame3::foreach_return_while_invisible;
    bodies[loop_sprite_layering] = &Frame3::foreach_sprite_layering;
    bodies[loop_door_collision_mask] = &Frame3::foreach_door_collision_mask;
    bodies[loop_danger_sync_block_mask] = &Frame3::foreach_door_collision_mask;
    bodies[loop_remove_sinking_door_mask] = &Frame3::foreach_remove_sinking_door_mask;
    bodies[loop_danger_sync_block] = &Frame3::foreach_danger_sync_block;
    bodies[loop_apply_tile_modifier] = &Frame3::foreach_apply_tile_modifier;
    return bodies;
}();

}  // namespace

namespace {

// One pass of a loop's body for one object, the object stored in the loop's member first.
bool run_body(Frame3& frame, int loop, FrameObject* object)
{
    frame.foreach_instance[loop] = object;
    if (loop == loop_remove_door) {
        if (Layer* layer = frame.layer_at(2))
            layer->destroy_backgrounds_at(object->x, object->y, false);
        return true;
    }
    ForeachBody body = foreach_bodies[loop];
    return body ? (frame.*body)(object) : true;
}

}  // namespace

void Frame3::run_foreach_loop(ForeachLoop loop, const SelectionList& selection)
{
    // The walk goes over a copy: bodies may refill selections, create and destroy objects.
    const SelectionList copy = selection;
    for (FrameObject* object : copy)
        if (!run_body(*this, loop, object))
            break;
}

bool Frame3::run_named_foreach_loop(const std::string& name, FrameObject* object)
{
    for (int loop = 0; loop < foreach_loop_count; ++loop)
        if (foreach_loop_names[loop] == name)
            return run_body(*this, loop, object);
    return false;
}
