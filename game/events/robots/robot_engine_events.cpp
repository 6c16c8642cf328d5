// The robot engines of in-room play: each kind turns the state and offset that its robot's main
// sensor passed it into a velocity; then every engine carries its robot's sensors and arms to its
// place and its glow flickers. The 360-degree, back-and-forth and hopper engines are moved by the
// loop "Moveable" at the start of the next tick; the 8-direction engine moves itself here.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// The 8-direction engine's step on one axis: no step while the player is less than 16 pixels
// away on it, else the speed level's whole pixels towards the player.
double eight_direction_step(FrameObject* engine, int offset_index)
{
    const double side = clamp_value(static_cast<float>(whole(value_of(engine, offset_index) / 16)), -1, 1);
    return value_of(engine, value_B) * (side * std::floor(std::pow(2.0, value_of(engine, value_F) - 1)));
}

void aim_eight_direction(FrameObject* engine)
{
    set_value(engine, value_I, eight_direction_step(engine, value_C));
    set_value(engine, value_J, eight_direction_step(engine, value_D));
}

}  // namespace

void Frame3::robot_engine_events()
{
    // 8-direction engines: a new direction every tick (setting B = 0) or only when stopped (B = 1);
    // a step into a wall is taken back on both axes and stops the engine.
    const SelectionList& eight = type_instances<Obj8DirectionEngine_29>(*this);
    for (FrameObject* engine : eight)
        if (value_of(engine, value_G) == 0)
            aim_eight_direction(engine);
    for (FrameObject* engine : eight)
        if (value_of(engine, value_G) == 1 && value_of(engine, value_I) == 0 && value_of(engine, value_J) == 0)
            aim_eight_direction(engine);
    for (FrameObject* engine : eight)
        engine->set_position(whole(engine->x + value_of(engine, value_I)),
                             whole(engine->y + value_of(engine, value_J)));
    for (FrameObject* engine : kept(eight, [](FrameObject* engine) { return engine->overlaps_background(); })) {
        engine->set_position(whole(engine->x - value_of(engine, value_I)),
                             whole(engine->y - value_of(engine, value_J)));
        set_value(engine, value_I, 0);
        set_value(engine, value_J, 0);
    }

    // 360-degree engines fly straight at the player at their speed (setting A) while their sensor
    // is on, and stop within 16 pixels of the player on both axes.
    for (FrameObject* engine : type_instances<Obj360DegreeEngine_40>(*this)) {
        const double c = value_of(engine, value_C), d = value_of(engine, value_D), speed = value_of(engine, value_F);
        if (value_of(engine, value_B) == 1) {
            set_value(engine, value_I, speed * cos_degrees(atan2_degrees(d, c)));
            set_value(engine, value_J, speed * sin_degrees(atan2_degrees(d, 0 - c)));
        }
        if (value_of(engine, value_B) == 0 || (c > -16 && c < 16 && d > -16 && d < 16)) {
            set_value(engine, value_I, 0);
            set_value(engine, value_J, 0);
        }
    }

    // Back-and-forth engines patrol along their line (setting A, degrees) at their speed (B),
    // turning round when blocked, and move while their sensor's state differs from setting C.
    for (FrameObject* engine : type_instances<BackAndFourthEngine_87>(*this)) {
        if (value_of(engine, value_N) >= 1) {
            set_value(engine, value_P, 0 - value_of(engine, value_P));
            set_value(engine, value_N, 0);
        }
        set_value(engine, value_I, 0);
        set_value(engine, value_J, 0);
        if (!(value_of(engine, value_B) == value_of(engine, value_H))) {
            const double sign = value_of(engine, value_P), speed = value_of(engine, value_G),
                         angle = value_of(engine, value_F);
            set_value(engine, value_I, sign * (speed * cos_degrees(angle)));
            set_value(engine, value_J, sign * (speed * sin_degrees(angle)));
        }
    }

    // Hoppers fall under gravity (value P), wait a number of ground contacts (Q) and jump towards
    // the player (take-off speed setting A, sideways speed B) while their sensor is on.
    const SelectionList& hoppers = type_instances<HopperEngine_102>(*this);
    for (FrameObject* hopper : hoppers)
        set_value(hopper, value_J, value_of(hopper, value_J) + value_of(hopper, value_P));
    for (FrameObject* hopper : hoppers)
        if (value_of(hopper, value_N) >= 2) {
            set_value(hopper, value_I, 0);
            set_value(hopper, value_J, 0);
            set_value(hopper, value_Q, std::max(value_of(hopper, value_Q) - 1, 0.0));
        }
    const SelectionList jumping = kept(
        hoppers, [](FrameObject* hopper) { return value_of(hopper, value_B) == 1 && value_of(hopper, value_Q) == 0; });
    if (!jumping.empty()) {
        for (FrameObject* hopper : jumping) {
            set_value(
                hopper, value_I,
                value_of(hopper, value_G) * nearest_of_two_int(static_cast<float>(value_of(hopper, value_C)), -1, 1));
            set_value(hopper, value_J, 0 - value_of(hopper, value_F));
            set_value(hopper, value_Q, value_of(hopper, value_R));
        }
        request_sound(*this, "Hopper", 0);
    }
    for (FrameObject* hopper : hoppers) {
        if (value_of(hopper, value_J) < 0)
            as_active(hopper)->set_animation(7);
        else if (value_of(hopper, value_J) > 0)
            as_active(hopper)->set_animation(0);
        set_value(hopper, value_N, 0);
    }

    run_event_foreach(loop_engine_positions, qualifier_instances(qualifier_engines));
    if (leaving_group())
        return;
    run_event_foreach(loop_engine_fire, qualifier_instances(qualifier_engines));
}
