// Objects that live on by themselves once made: the glow and smoke effects, which fade, turn and
// grow until they are invisible, and the room decorations, which turn, drift, wrap around the
// screen and follow their oscillators and the music.
//
// Effect values (GlowSmokeEffect_55): A fading speed, B transparency (gone at 255), C turning
// speed, D angle, E growth per tick, F handle of a sensor it follows (-1 none), G 1 for a
// distortion. The decorations'
// values are named in their type (Object_62).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

SelectionList where_value(const SelectionList& list, int index, bool (*keep)(double))
{
    return kept(list, [index, keep](FrameObject* object) { return keep(value_of(object, index)); });
}

// Adds an amount to what a decoration's routing drives: its angle, transparency or scale.
void drive(const SelectionList& decorations, int routing_string, double (*amount)(const FrameObject*))
{
    for (FrameObject* object : with_string(decorations, routing_string, "Rotation"))
        as_picture(object)->set_angle(amount(object) + as_picture(object)->angle);
    for (FrameObject* object : with_string(decorations, routing_string, "Transparency"))
        object->blend_color.set_inverted_alpha(saturate_to_int(amount(object) + object->blend_color.inverted_alpha()));
    for (FrameObject* object : with_string(decorations, routing_string, "Scale"))
        as_picture(object)->set_scale_percent(std::max(amount(object) + as_picture(object)->get_scale_percent(), 0.0));
}

// The cosine wave of an oscillator: amount x cos(phase in degrees).
double wave(const FrameObject* object, int phase, int amount)
{
    const auto size = static_cast<float>(value_of(object, amount));
    return wave_value(1, static_cast<float>(value_of(object, phase)), 0, 360, -size, size);
}

using Decoration = Object_62;

// An angle in degrees moved on by its step, kept within 0 to 360.
void turn(FrameObject* object, int angle, int step)
{
    set_value(object, angle, std::fmod(value_of(object, step) + value_of(object, angle) + 360, 360));
}

// A decoration's tick: its angle (with its jitter), transparency and scale, its oscillators'
// phases, and its movement, whole pixels at a time with the fractions carried over. Its
// direction counts from up toward the left.
void animate_decoration(FrameObject* object)
{
    ActivePicture* picture = as_picture(object);
    auto value = [object](int index) { return value_of(object, index); };
    turn(object, Decoration::base_angle, Decoration::rotation_speed);
    const auto instability = static_cast<float>(value(Decoration::angle_instability));
    picture->set_angle(random_float_range(-instability, instability) + value(Decoration::base_angle));
    object->blend_color.set_inverted_alpha(saturate_to_int(value(Decoration::transparency)));
    picture->set_scale_percent(value(Decoration::scale_percent));
    turn(object, Decoration::oscillator_a_phase, Decoration::oscillator_a_step);
    turn(object, Decoration::oscillator_b_phase, Decoration::oscillator_b_step);
    const double speed = value(Decoration::movement_speed), direction = value(Decoration::movement_direction);
    set_value(object, Decoration::remainder_x, value(Decoration::remainder_x) + (0 - speed * sin_degrees(direction)));
    set_value(object, Decoration::remainder_y, value(Decoration::remainder_y) + (0 - speed * cos_degrees(direction)));
    object->set_x(saturate_to_int(value(Decoration::remainder_x)) + object->x);
    object->set_y(saturate_to_int(value(Decoration::remainder_y)) + object->y);
    for (int remainder : {Decoration::remainder_x, Decoration::remainder_y})
        set_value(object, remainder, value(remainder) - std::trunc(value(remainder)));
}

}  // namespace

void Frame3::effect_and_decoration_events()
{
    for (FrameObject* effect : type_instances<GlowSmokeEffect_55>(*this)) {
        Active* active = as_active(effect);
        set_value(effect, value_B, value_of(effect, value_B) + value_of(effect, value_A));
        effect->blend_color.set_inverted_alpha(saturate_to_int(value_of(effect, value_B)));
        const auto angle = static_cast<float>(value_of(effect, value_C) + value_of(effect, value_D));
        set_value(effect, value_D, positive_fmod(angle, 360));
        active->set_angle(value_of(effect, value_D));
        active->set_scale(value_of(effect, value_E) + active->x_scale);
    }
    destroy_all(where_value(type_instances<GlowSmokeEffect_55>(*this), value_B, [](double b) { return b >= 255; }));
    const SelectionList following =
        where_value(type_instances<GlowSmokeEffect_55>(*this), value_F, [](double f) { return f != -1; });
    if (!following.empty()) {
        run_event_foreach(loop_track_sensor, following);
        if (leaving_group())
            return;
    }
    // Distortions flicker every eighth tick of the room and fade out with their effect.
    const SelectionList distortions =
        where_value(type_instances<GlowSmokeEffect_55>(*this), value_G, [](double g) { return g == 1; });
    if (std::fmod(global_values->get(3), 8) == 0)
        for (FrameObject* effect : distortions)
            as_active(effect)->force_speed(randrange(70) + 30);
    for (FrameObject* effect : distortions) {
        const auto fade = static_cast<float>(value_of(effect, value_B));
        effect->set_shader_parameter("width", map_range(fade, 0, 255, 0.2f, 0, true));
        effect->set_shader_parameter("height", map_range(fade, 0, 255, 0.08f, 0, true));
    }

    const SelectionList& decorations = type_instances<Object_62>(*this);
    for (FrameObject* object : decorations)
        animate_decoration(object);
    // A moving decoration that has left the screen wholly comes back in at the other side.
    for (FrameObject* object : where_value(decorations, Decoration::movement_speed, [](double speed) { return speed > 0; })) {
        const int x = object->x, y = object->y;
        object->set_x(round_int(wrap_into_range(x, 0 - (object->box_edge(2) - x), width + (x - object->box_edge(0)))));
        object->set_y(round_int(wrap_into_range(y, 0 - (object->box_edge(3) - y), height + (y - object->box_edge(1)))));
    }
    drive(decorations, Decoration::oscillator_a_routing, [](const FrameObject* object) { return wave(object, Decoration::oscillator_a_phase, Decoration::oscillator_a_amount); });
    drive(decorations, Decoration::oscillator_b_routing, [](const FrameObject* object) { return wave(object, Decoration::oscillator_b_phase, Decoration::oscillator_b_amount); });

    const SelectionList homing = where_value(decorations, Decoration::return_while_invisible, [](double u) { return u == 1; });
    if (!homing.empty()) {
        run_event_foreach(loop_return_while_invisible, homing);
        if (leaving_group())
            return;
    }
    const SelectionList synced =
        kept(decorations, [](FrameObject* object) { return string_of(object, Decoration::sync_routing) != "Null Routing"; });
    if (!synced.empty()) {
        run_event_foreach(loop_object_music_sync, synced);
        if (leaving_group())
            return;
    }
    drive(type_instances<Object_62>(*this), Decoration::sync_routing, [](const FrameObject* object) { return value_of(object, Decoration::sync_output); });

    const SelectionList followers =
        where_value(type_instances<Object_62>(*this), Decoration::follow_player, [](double v) { return v == 1; });
    const SelectionList players = qualifier_instances(qualifier_player);
    if (!players.empty())
        for (FrameObject* object : followers)
            object->set_position(players.front()->x, players.front()->y);
}
