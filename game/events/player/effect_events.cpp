// Objects that live on by themselves once made: the glow and smoke effects, which fade, turn and
// grow until they are invisible, and the room decorations, which turn, drift, wrap around the
// screen and follow their oscillators and the music.
//
// Effect values (GlowSmokeEffect_55): A fading speed, B transparency (gone at 255), C turning
// speed, D angle, E growth per tick, F handle of a sensor it follows (-1 none), G 1 for a
// distortion. Decoration values (Object_62): B, C sync inertia and amount, D turning speed, E
// base angle, F transparency, G scale percent, H, I, J and K, L, M the two oscillators (phase,
// step, amount), O, P home, Q speed, R direction, S, T fraction still to move, U return home while
// invisible, V follow the player, W angle instability, X the music-synchronised amount; strings
// 0, 1 and 5 what oscillator A, B and the music drive.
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
    for (FrameObject* object : decorations) {
        ActivePicture* picture = as_picture(object);
        auto value = [object](int index) { return value_of(object, index); };
        set_value(object, value_E, std::fmod(value(value_D) + value(value_E) + 360, 360));
        const auto instability = static_cast<float>(value(value_W));
        picture->set_angle(random_float_range(-instability, instability) + value(value_E));
        object->blend_color.set_inverted_alpha(saturate_to_int(value(value_F)));
        picture->set_scale_percent(value(value_G));
        set_value(object, value_H, std::fmod(value(value_I) + value(value_H) + 360, 360));
        set_value(object, value_K, std::fmod(value(value_L) + value(value_K) + 360, 360));
        // Direction R counts from up toward the left.
        set_value(object, value_S, value(value_S) + (0 - value(value_Q) * sin_degrees(value(value_R))));
        set_value(object, value_T, value(value_T) + (0 - value(value_Q) * cos_degrees(value(value_R))));
        object->set_x(saturate_to_int(value(value_S)) + object->x);
        object->set_y(saturate_to_int(value(value_T)) + object->y);
        set_value(object, value_S, value(value_S) - std::trunc(value(value_S)));
        set_value(object, value_T, value(value_T) - std::trunc(value(value_T)));
    }
    // A moving decoration that has left the screen wholly comes back in at the other side.
    for (FrameObject* object : where_value(decorations, value_Q, [](double speed) { return speed > 0; })) {
        const int x = object->x, y = object->y;
        object->set_x(round_int(wrap_into_range(x, 0 - (object->box_edge(2) - x), width + (x - object->box_edge(0)))));
        object->set_y(round_int(wrap_into_range(y, 0 - (object->box_edge(3) - y), height + (y - object->box_edge(1)))));
    }
    drive(decorations, 0, [](const FrameObject* object) { return wave(object, value_H, value_J); });
    drive(decorations, 1, [](const FrameObject* object) { return wave(object, value_K, value_M); });

    const SelectionList homing = where_value(decorations, value_U, [](double u) { return u == 1; });
    if (!homing.empty()) {
        run_event_foreach(loop_return_while_invisible, homing);
        if (leaving_group())
            return;
    }
    const SelectionList synced =
        kept(decorations, [](FrameObject* object) { return string_of(object, 5) != "Null Routing"; });
    if (!synced.empty()) {
        run_event_foreach(loop_object_music_sync, synced);
        if (leaving_group())
            return;
    }
    drive(type_instances<Object_62>(*this), 5, [](const FrameObject* object) { return value_of(object, value_X); });

    const SelectionList followers =
        where_value(type_instances<Object_62>(*this), value_V, [](double v) { return v == 1; });
    const SelectionList players = qualifier_instances(qualifier_player);
    if (!players.empty())
        for (FrameObject* object : followers)
            object->set_position(players.front()->x, players.front()->y);
}
