// The first events of in-room play: projectiles and walkers that left the screen are removed,
// everything that moves by sub-pixel velocities is moved, and the electric charge spreads through
// water and conductor blocks by short-lived impulses. The robot events follow.
#include <algorithm>

#include "engine/objects/overlap_table.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// The types that are removed once wholly outside the frame.
constexpr int qualifier_leaving_screen[] = {PlasmaPulseBullet_33::type_id,
                                            RobotKillerBullet_80::type_id,
                                            DropAndShapeShifterBullet_98::type_id,
                                            GhostBullet_103::type_id,
                                            HeatSeekerBullet_117::type_id,
                                            Walker_144::type_id,
                                            InteractWalker_182::type_id,
                                            LAZA_254::type_id,
                                            0};

}  // namespace

void Frame3::in_room_play_robot_events()
{
    in_room_play_head_events();
    if (leaving_group())
        return;
    robot_sensor_events();
    if (leaving_group())
        return;
    robot_engine_events();
    if (leaving_group())
        return;
    robot_arms_events();
    if (leaving_group())
        return;
    robot_bullet_events();
}

void Frame3::in_room_play_head_events()
{
    destroy_all(kept(qualifier_instances(qualifier_leaving_screen),
                     [](FrameObject* object) { return object->outside_frame(); }));

    // Velocities are hundredths of a pixel per tick; the loop moves the whole pixels.
    const SelectionList moving = qualifier_instances(qualifier_moveables);
    for (FrameObject* object : moving)
        set_value(object, Moveable::due_x,
                  value_of(object, Moveable::due_x) + value_of(object, Moveable::velocity_x) / 100);
    for (FrameObject* object : moving)
        set_value(object, Moveable::due_y,
                  value_of(object, Moveable::due_y) + value_of(object, Moveable::velocity_y) / 100);
    run_event_foreach(loop_moveable, moving);
    if (leaving_group())
        return;

    // A charged conductor lays an impulse over itself; conductors that accept a charge take it
    // from the impulses that touch them.
    const SelectionList emitting = kept(qualifier_instances(qualifier_conductors), [](FrameObject* conductor) {
        return value_of(conductor, Conductor::sends_impulse) == 1;
    });
    if (!emitting.empty()) {
        run_event_foreach(loop_conductor_to_electrical_impulse, emitting);
        if (leaving_group())
            return;
    }
    const SelectionList accepting = kept(qualifier_instances(qualifier_conductors), [](FrameObject* conductor) {
        // A charge that is not a number never accepts.
        return value_of(conductor, Conductor::conducts) == 1 &&
               value_of(conductor, Conductor::accepts_below) >= value_of(conductor, Conductor::charge_left);
    });
    if (!accepting.empty()) {
        const OverlapTable touching(accepting, type_instances<ElectricalImpulse_95>(*this));
        impulses_of_walk = &touching;
        run_event_foreach(loop_electrical_impulse_to_conductor, accepting);
        impulses_of_walk = nullptr;
        if (leaving_group())
            return;
    }
    // Visible traces of the impulses, while the world shows its hidden objects.
    if (global_values->get(GlobalValue::show_hidden_objects) == 1) {
        destroy_all(type_instances<ElectricalImpulseTracker_96>(*this));
        run_event_foreach(loop_electrical_impulse_tracker, type_instances<ElectricalImpulse_95>(*this));
        if (leaving_group())
            return;
    }
    // An impulse serves only the tick after the one it was made in (or its own, from a conductor).
    destroy_all(type_instances<ElectricalImpulse_95>(*this));

    const SelectionList conductors = qualifier_instances(qualifier_conductors);
    for (FrameObject* conductor : conductors)
        set_value(conductor, Conductor::charge_left, std::max(value_of(conductor, Conductor::charge_left) - 1, 0.0));
    for (FrameObject* conductor : conductors)
        if (value_of(conductor, Conductor::charge_left) == 0)
            set_string(conductor, Conductor::cause, "");
    const SelectionList charged =
        kept(conductors, [](FrameObject* conductor) { return value_of(conductor, Conductor::charge_left) > 0; });
    if (!charged.empty())
        run_event_foreach(loop_electric_effect, charged);
}
