// What scripts change on the screen: overlay pictures and the full-screen overlay's fade, the
// earthquake, solid screen borders, and the visibility of decoration objects.
//
// Transparency is 255 minus an object's blend alpha: 0 opaque, 255 invisible. The fading, shaking
// and pasting are done by the overlay, effect and room-loading events in the ticks that follow.
#include <type_traits>

#include "engine/data/script_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

void Frame3::overlay_image_create(PyObject* args)
{
    auto* image = create_instance<OverlayImage_183>(*this, 0, 0, 11);
    image->move_to_back();
    image->move_behind(first_instance<Overlay_166>(*this));
    // A name that would lead outside the world loads nothing, like a missing file.
    if (auto path = world_data_path(global_strings->get(GlobalString::world_folder), "Overlays",
                                    script_arg_text(args, 0), ".png"))
        image->load(*path);
    // Hidden until the overlay events fade it in.
    image->blend_color.set_inverted_alpha(255);
}

void Frame3::overlay_image_delete(PyObject*)
{
    for (FrameObject* image : type_instances<OverlayImage_183>(*this))
        set_value(image, OverlayImage_183::fade_step, 2);  // fades out by 2 a tick, and goes when fully transparent
}

void Frame3::overlay_set_transparency(PyObject* args)
{
    if (auto* overlay = first_instance<Overlay_166>(*this)) {
        set_value(overlay, Overlay_166::fade_step, 0);  // any fade stops
        overlay->blend_color.set_inverted_alpha(script_arg_integer(args, 0));
    }
}

void Frame3::overlay_fade(PyObject* args)
{
    // The step is added to the overlay's transparency every tick.
    if (auto* overlay = first_instance<Overlay_166>(*this))
        set_value(overlay, Overlay_166::fade_step, script_arg_integer(args, 0));
}

void Frame3::effect_earthquake(PyObject* args)
{
    auto* quake = create_instance<GlowSmokeEffect_55>(*this, 400, 256, 7);
    set_value(quake, GlowSmokeEffect_55::sprite_layer, 3);  // in front of the room
    quake->set_scale(32);
    // How fast it fades, and so how long it lasts.
    set_value(quake, GlowSmokeEffect_55::fading_speed, script_arg_integer(args, 0));
    quake->set_animation(20);
    quake->set_shader(&offset_shader);
    quake->set_shader_parameter("width", 0);
    quake->set_shader_parameter("height", 0);
    set_value(quake, GlowSmokeEffect_55::distortion, 1);
    request_sound(*this, "Earthquake", 2);
    set_value(quake, GlowSmokeEffect_55::room_bound, 0);  // outlives a change of room
    // The scenery that shakes restarts at a random speed.
    SelectionList shaking = kept(type_instances<SimpleAnimation_148>(*this),
                                 [](FrameObject* scenery) { return as_active(scenery)->is_animation(19); });
    for (FrameObject* scenery : shaking)
        as_active(scenery)->force_speed(70 + randrange(30));
    for (FrameObject* scenery : shaking)
        as_active(scenery)->restore_frame();
}

void Frame3::border_create(PyObject* args)
{
    // The room loading makes the asked-for borders solid, and clears the requests before the
    // room's "room_loaded" hook runs.
    const std::string side = script_arg_text(args, 0);
    auto request = [](auto* border) {
        if (border)
            set_value(border, std::remove_pointer_t<decltype(border)>::solid, 1);
    };
    if (side == "Top")
        request(first_instance<TopBorder_105>(*this));
    if (side == "Right")
        request(first_instance<RightBorder_108>(*this));
    if (side == "Bottom")
        request(first_instance<BottomBorder_106>(*this));
    if (side == "Left")
        request(first_instance<LeftBorder_107>(*this));
}

void Frame3::object_set_visibility(PyObject* args)
{
    const std::string identifier = script_arg_text(args, 0);
    if (script_arg_is_false(args, 1))
        for (FrameObject* object : with_string(type_instances<Object_62>(*this), Object_62::identifier, identifier))
            object->set_visible(false);
    if (script_arg_is_true(args, 1))
        for (FrameObject* object : with_string(type_instances<Object_62>(*this), Object_62::identifier, identifier))
            object->set_visible(true);
}
