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
    bodies[loop_fetch_sound_settings] = &Frame3::foreach_fetch_sound_settings;
    bodies[loop_prepare_sound_emitter] = &Frame3::foreach_prepare_sound_emitter;
    bodies[loop_continuous_emitters] = &Frame3::foreach_continuous_emitters;
    bodies[loop_apply_modifiers] = &Frame3::foreach_apply_modifiers;
    bodies[loop_play_sound] = &Frame3::foreach_play_sound;
    bodies[loop_stop_sound] = &Frame3::foreach_stop_sound;
    bodies[loop_free_continuous_emitter] = &Frame3::foreach_free_continuous_emitter;
    bodies[loop_fade_in_music_emitter] = &Frame3::foreach_fade_in_music_emitter;
    bodies[loop_fade_out_music_emitter] = &Frame3::foreach_fade_out_music_emitter;
    bodies[loop_object_music_sync] = &Frame3::foreach_object_music_sync;
    bodies[loop_fade_ambiance] = &Frame3::foreach_fade_ambiance;
    bodies[loop_apply_ambiance_settings_to_emitters] = &Frame3::foreach_apply_ambiance_settings_to_emitters;
    bodies[loop_get_volume_setting] = &Frame3::foreach_get_volume_setting;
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
