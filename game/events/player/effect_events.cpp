// Objects that live on by themselves once made: the glow and smoke effects, which fade, turn and
// grow until they are invisible, and the room decorations, which turn, drift, wrap around the
// screen and follow their oscillators and the music.
//
// The effects' values are named in GlowSmokeEffect_55, the decorations' in Object_62.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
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

using Glow = GlowSmokeEffect_55;
using Decoration = Object_62;

// Every effect fades, turns and grows by its own speeds.
void animate_glows(Frame3& frame)
{
    for (FrameObject* effect : type_instances<Glow>(frame)) {
        Active* active = as_active(effect);
        set_value(effect, Glow::transparency, value_of(effect, Glow::transparency) + value_of(effect, Glow::fading_speed));
        effect->blend_color.set_inverted_alpha(saturate_to_int(value_of(effect, Glow::transparency)));
        const auto angle = static_cast<float>(value_of(effect, Glow::turning_speed) + value_of(effect, Glow::rotation));
        set_value(effect, Glow::rotation, positive_fmod(angle, 360));
        active->set_angle(value_of(effect, Glow::rotation));
        active->set_scale(value_of(effect, Glow::growth) + active->x_scale);
    }
    destroy_all(where_value(type_instances<Glow>(frame), Glow::transparency, [](double b) { return b >= 255; }));
}

// Distortions flicker every eighth tick of the room and fade out with their effect.
void flicker_distortions(Frame3& frame)
{
    const SelectionList distortions =
        where_value(type_instances<Glow>(frame), Glow::distortion, [](double g) { return g == 1; });
    if (std::fmod(frame.global_values->get(GlobalValue::ticks_in_room), 8) == 0)
        for (FrameObject* effect : distortions)
            as_active(effect)->force_speed(randrange(70) + 30);
    for (FrameObject* effect : distortions) {
        const auto fade = static_cast<float>(value_of(effect, Glow::transparency));
        effect->set_shader_parameter("width", map_range(fade, 0, 255, 0.2f, 0, true));
        effect->set_shader_parameter("height", map_range(fade, 0, 255, 0.08f, 0, true));
    }
}

// Wraps a phase that moves by its step into 0 to 360 degrees.
void advance_phase(FrameObject* object, int phase, int step)
{
    set_value(object, phase, std::fmod(value_of(object, step) + value_of(object, phase) + 360, 360));
}

// Every decoration turns, shows its transparency and scale, runs its oscillators and drifts; the
// drift keeps the fraction of a pixel for the next tick.
void move_decorations(const SelectionList& decorations)
{
    for (FrameObject* object : decorations) {
        ActivePicture* picture = as_picture(object);
        auto value = [object](int index) { return value_of(object, index); };
        set_value(object, Decoration::base_angle,
                  std::fmod(value(Decoration::rotation_speed) + value(Decoration::base_angle) + 360, 360));
        const auto instability = static_cast<float>(value(Decoration::angle_instability));
        picture->set_angle(random_float_range(-instability, instability) + value(Decoration::base_angle));
        object->blend_color.set_inverted_alpha(saturate_to_int(value(Decoration::transparency)));
        picture->set_scale_percent(value(Decoration::scale_percent));
        advance_phase(object, Decoration::oscillator_a_phase, Decoration::oscillator_a_step);
        advance_phase(object, Decoration::oscillator_b_phase, Decoration::oscillator_b_step);
        const double speed = value(Decoration::movement_speed), direction = value(Decoration::movement_direction);
        set_value(object, Decoration::remainder_x, value(Decoration::remainder_x) + (0 - speed * sin_degrees(direction)));
        set_value(object, Decoration::remainder_y, value(Decoration::remainder_y) + (0 - speed * cos_degrees(direction)));
        object->set_x(saturate_to_int(value(Decoration::remainder_x)) + object->x);
        object->set_y(saturate_to_int(value(Decoration::remainder_y)) + object->y);
        set_value(object, Decoration::remainder_x, value(Decoration::remainder_x) - std::trunc(value(Decoration::remainder_x)));
        set_value(object, Decoration::remainder_y, value(Decoration::remainder_y) - std::trunc(value(Decoration::remainder_y)));
    }
}

// A moving decoration that has left the screen wholly comes back in at the other side.
void wrap_decorations(Frame3& frame, const SelectionList& decorations)
{
    for (FrameObject* object : where_value(decorations, Decoration::movement_speed, [](double speed) { return speed > 0; })) {
        const int x = object->x, y = object->y;
        object->set_x(round_int(wrap_into_range(x, 0 - (object->box_edge(2) - x), frame.width + (x - object->box_edge(0)))));
        object->set_y(round_int(wrap_into_range(y, 0 - (object->box_edge(3) - y), frame.height + (y - object->box_edge(1)))));
    }
}

// The decorations' own movement, then what their loops, the music and the player give them.
void decoration_events(Frame3& frame)
{
    const SelectionList& decorations = type_instances<Decoration>(frame);
    move_decorations(decorations);
    wrap_decorations(frame, decorations);
    drive(decorations, Decoration::oscillator_a_routing,
          [](const FrameObject* object) { return wave(object, Decoration::oscillator_a_phase, Decoration::oscillator_a_amount); });
    drive(decorations, Decoration::oscillator_b_routing,
          [](const FrameObject* object) { return wave(object, Decoration::oscillator_b_phase, Decoration::oscillator_b_amount); });

    const SelectionList homing = where_value(decorations, Decoration::return_while_invisible, [](double u) { return u == 1; });
    if (!homing.empty()) {
        frame.run_event_foreach(loop_return_while_invisible, homing);
        if (frame.leaving_group())
            return;
    }
    const SelectionList synced = kept(
        decorations, [](FrameObject* object) { return string_of(object, Decoration::sync_routing) != "Null Routing"; });
    if (!synced.empty()) {
        frame.run_event_foreach(loop_object_music_sync, synced);
        if (frame.leaving_group())
            return;
    }
    drive(type_instances<Decoration>(frame), Decoration::sync_routing,
          [](const FrameObject* object) { return value_of(object, Decoration::sync_output); });

    const SelectionList followers =
        where_value(type_instances<Decoration>(frame), Decoration::follow_player, [](double v) { return v == 1; });
    const SelectionList players = frame.qualifier_instances(qualifier_player);
    if (!players.empty())
        for (FrameObject* object : followers)
            object->set_position(players.front()->x, players.front()->y);
}

}  // namespace

void Frame3::effect_and_decoration_events()
{
    animate_glows(*this);
    const SelectionList following =
        where_value(type_instances<Glow>(*this), Glow::followed_sensor, [](double f) { return f != -1; });
    if (!following.empty()) {
        run_event_foreach(loop_track_sensor, following);
        if (leaving_group())
            return;
    }
    flicker_distortions(*this);
    decoration_events(*this);
}

