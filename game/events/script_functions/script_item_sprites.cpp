// Items: the player picks them up, or a script gives them their picture.
#include "engine/data/script_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/room_objects/item_sprites.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

// Selects the items of the identifier, then the lights whose stored number equals that of the
// first item only. With two items of one identifier, both are in `items`, but a light of the
// second is not in `lights`. Callers test `lights`, which is empty too when no item matches.
ItemsWithLight items_with_light(Frame& frame, const std::string& identifier)
{
    ItemsWithLight found;
    found.items = with_string(type_instances<ItemSprite_129>(frame), ItemSprite_129::identifier, identifier);
    if (found.items.empty())
        return found;
    // The early return above guarantees a first item here, as front() on an empty list is
    // undefined.
    const double item_number = make_instance_ref(found.items.front()).to_number();
    found.lights = kept(type_instances<ItemLight_168>(frame),
                        [&](FrameObject* light) { return value_of(light, ItemLight_168::item) == item_number; });
    return found;
}

void destroy_items(const ItemsWithLight& found)
{
    destroy_all(found.items);
    destroy_all(found.lights);
}

// `script_success` runs inverted: 1 means nothing done yet, 0 means done. An item without a light
// is left in place and the answer is False.
void Frame3::sprite_item_pickup(PyObject* args)
{
    global_values->set(GlobalValue::script_success, 1);
    ItemsWithLight found = items_with_light(*this, script_arg_text(args, 0));
    if (!found.lights.empty()) {
        // The loop has to run before the items are destroyed, because each pass reads its item's
        // position and layer.
        run_foreach_loop(loop_sprite_item_pickup, found.items);
        destroy_items(found);
        global_values->set(GlobalValue::script_success, 0);
    }
    if (global_values->get(GlobalValue::script_success) == 0)
        set_script_result(script_truth(true));
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

// Each picked item leaves a glow and plays the pickup sound.
bool Frame3::foreach_sprite_item_pickup(FrameObject* item)
{
    auto* glow = create_instance<GlowSmokeEffect_55>(*this, item->x, item->y + 8, item->layer_index);
    glow->set_animation(14);
    glow->set_direction(6);
    set_value(glow, GlowSmokeEffect_55::sprite_layer, 2);
    set_value(glow, GlowSmokeEffect_55::transparency, 50);
    set_value(glow, GlowSmokeEffect_55::fading_speed, 3);
    glow->set_shader(&additive_shader);
    glow->set_scale(1.35);
    request_sound(*this, "Item Pickup", 0);
    return true;
}

// Gives the picture only when a light is found, but takes its answer from a separate check of
// which items hold an image.
void Frame3::sprite_item_load_image(PyObject* args)
{
    const std::string identifier = script_arg_text(args, 0);
    global_values->set(GlobalValue::script_success, 1);
    ItemsWithLight found = items_with_light(*this, identifier);
    if (!found.lights.empty()) {
        // A name that would lead outside the world loads nothing, like a missing file.
        auto path = world_data_path(global_strings->get(GlobalString::world_folder), "Items/Items in Level", identifier,
                                    ".png");
        // Without a path the old picture is released, so the check at the end does not count it as
        // shown.
        for (FrameObject* item : found.items) {
            if (path)
                as_picture(item)->load(*path);
            else
                as_picture(item)->release_image();
        }
        for (FrameObject* item : found.items)
            as_picture(item)->set_hotspot_fraction(0.5f, 0.5f);
        // The home position is a stored number, so it is limited to the int range before it
        // becomes a coordinate.
        for (FrameObject* item : found.items)
            item->set_x(saturate_to_int(value_of(item, ItemSprite_129::home_x)));
        for (FrameObject* item : found.items)
            item->set_y(saturate_to_int(value_of(item, ItemSprite_129::home_y)));
        for (FrameObject* light : found.lights)
            light->set_visible(true);
    }
    // Selected anew and without regard to lights: an item that already had a picture gives True
    // even when the block above was skipped.
    SelectionList shown =
        kept(with_string(type_instances<ItemSprite_129>(*this), ItemSprite_129::identifier, identifier),
             [](FrameObject* item) { return as_picture(item)->image != nullptr; });
    if (!shown.empty()) {
        set_script_result(script_truth(true));
        global_values->set(GlobalValue::script_success, 0);
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}
