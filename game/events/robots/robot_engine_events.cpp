// The robot engines of in-room play: each kind turns the signal and offset that its robot's main
// sensor passed it into a velocity; then every engine carries its robot's sensors and arms to its
// place and its glow flickers. The 360-degree, back-and-forth and hopper engines are moved by the
// loop "Moveable" at the start of the next tick; the 8-direction engine moves itself here.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/event_list/side_of.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// An engine does not move on an axis (8-direction) or at all (360-degree) while the player is
// less than this many pixels away on it (on both axes).
constexpr int near_player = 16;

// The loop "Moveable" adds this to a blocked record when it takes a vertical step back: a hopper
// stands on something.
constexpr int vertical_block = 2;

constexpr int hopper_rising_animation = 7, hopper_falling_animation = 0;

// The 8-direction engine's step on one axis: none while the player is near on it, else the speed
// level's whole pixels towards the player.
double eight_direction_step(FrameObject* engine, int offset)
{
    const double side =
        clamp_value(static_cast<float>(saturate_to_int(value_of(engine, offset) / near_player)), -1, 1);
    return value_of(engine, Obj8DirectionEngine_29::signal) *
           (side * std::floor(std::pow(2.0, value_of(engine, Obj8DirectionEngine_29::speed_level) - 1)));
}

void aim_eight_direction(FrameObject* engine)
{
    set_value(engine, Obj8DirectionEngine_29::step_x, eight_direction_step(engine, Obj8DirectionEngine_29::offset_x));
    set_value(engine, Obj8DirectionEngine_29::step_y, eight_direction_step(engine, Obj8DirectionEngine_29::offset_y));
}

void stop(FrameObject* engine, int velocity_x, int velocity_y)
{
    set_value(engine, velocity_x, 0);
    set_value(engine, velocity_y, 0);
}

// 8-direction engines aim anew every tick, or only while stopped; a step into a wall is taken
// back on both axes and stops the engine.
void eight_direction_events(Frame3& frame)
{
    using Type = Obj8DirectionEngine_29;
    const SelectionList& engines = type_instances<Type>(frame);
    for (FrameObject* engine : engines)
        if (has_value(engine, Type::aim_when_stopped, 0))
            aim_eight_direction(engine);
    for (FrameObject* engine : engines)
        if (has_value(engine, Type::aim_when_stopped, 1) && has_value(engine, Type::step_x, 0) &&
            has_value(engine, Type::step_y, 0))
            aim_eight_direction(engine);
    auto step_by = [](FrameObject* engine, double sign) {
        engine->set_position(saturate_to_int(engine->x + sign * value_of(engine, Type::step_x)),
                             saturate_to_int(engine->y + sign * value_of(engine, Type::step_y)));
    };
    for (FrameObject* engine : engines)
        step_by(engine, 1);
    for (FrameObject* engine : kept(engines, [](FrameObject* engine) { return engine->overlaps_background(); })) {
        step_by(engine, -1);
        stop(engine, Type::step_x, Type::step_y);
    }
}

// 360-degree engines fly straight along the reported offset at their speed while their sensor is
// on, and stop when the player is near on both axes.
void three_sixty_degree_events(Frame3& frame)
{
    using Type = Obj360DegreeEngine_40;
    for (FrameObject* engine : type_instances<Type>(frame)) {
        const double c = value_of(engine, Type::offset_x), d = value_of(engine, Type::offset_y);
        const double speed = value_of(engine, Type::speed);
        if (has_value(engine, Type::signal, 1)) {
            set_value(engine, Type::velocity_x, speed * cos_degrees(atan2_degrees(d, c)));
            set_value(engine, Type::velocity_y, speed * sin_degrees(atan2_degrees(d, 0 - c)));
        }
        const bool close = c > -near_player && c < near_player && d > -near_player && d < near_player;
        if (has_value(engine, Type::signal, 0) || close)
            stop(engine, Type::velocity_x, Type::velocity_y);
    }
}

// Back-and-forth engines patrol along their line at their speed, turning round when blocked, and
// move while their signal differs from their idle signal.
void back_and_forth_events(Frame3& frame)
{
    using Type = BackAndFourthEngine_87;
    for (FrameObject* engine : type_instances<Type>(frame)) {
        if (value_of(engine, Type::blocked) >= 1) {
            set_value(engine, Type::travel, 0 - value_of(engine, Type::travel));
            set_value(engine, Type::blocked, 0);
        }
        stop(engine, Type::velocity_x, Type::velocity_y);
        if (!(value_of(engine, Type::signal) == value_of(engine, Type::idle_signal))) {
            const double sign = value_of(engine, Type::travel), speed = value_of(engine, Type::speed);
            const double angle = value_of(engine, Type::patrol_angle);
            set_value(engine, Type::velocity_x, sign * (speed * cos_degrees(angle)));
            set_value(engine, Type::velocity_y, sign * (speed * sin_degrees(angle)));
        }
    }
}

// Hoppers fall under their gravity, wait a number of ticks on the ground and hop towards the
// player while their sensor is on.
void hopper_events(Frame3& frame)
{
    using Type = HopperEngine_102;
    const SelectionList& hoppers = type_instances<Type>(frame);
    for (FrameObject* hopper : hoppers)
        set_value(hopper, Type::velocity_y, value_of(hopper, Type::velocity_y) + value_of(hopper, Type::gravity));
    for (FrameObject* hopper : hoppers)
        if (value_of(hopper, Type::blocked) >= vertical_block) {
            stop(hopper, Type::velocity_x, Type::velocity_y);
            set_value(hopper, Type::hop_wait, std::max(value_of(hopper, Type::hop_wait) - 1, 0.0));
        }
    const SelectionList hopping = kept(hoppers, [](FrameObject* hopper) {
        return has_value(hopper, Type::signal, 1) && has_value(hopper, Type::hop_wait, 0);
    });
    if (!hopping.empty()) {
        for (FrameObject* hopper : hopping) {
            const int side = side_of(value_of(hopper, Type::offset_x));
            set_value(hopper, Type::velocity_x, value_of(hopper, Type::hop_speed) * side);
            set_value(hopper, Type::velocity_y, 0 - value_of(hopper, Type::jump_speed));
            set_value(hopper, Type::hop_wait, value_of(hopper, Type::hop_delay));
        }
        request_sound(frame, "Hopper", 0);
    }
    for (FrameObject* hopper : hoppers) {
        if (value_of(hopper, Type::velocity_y) < 0)
            as_active(hopper)->set_animation(hopper_rising_animation);
        else if (value_of(hopper, Type::velocity_y) > 0)
            as_active(hopper)->set_animation(hopper_falling_animation);
        set_value(hopper, Type::blocked, 0);
    }
}

}  // namespace

void Frame3::robot_engine_events()
{
    eight_direction_events(*this);
    three_sixty_degree_events(*this);
    back_and_forth_events(*this);
    hopper_events(*this);
    run_event_foreach_over_robots(*this, loop_engine_positions, qualifier_instances(qualifier_engines));
    if (leaving_group())
        return;
    run_event_foreach(loop_engine_fire, qualifier_instances(qualifier_engines));
}
