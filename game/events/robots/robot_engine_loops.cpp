// The for-each bodies of the robot engines: carrying the robot's sensors and arms along, the
// engine's flickering glow, the robot's death test against the dangerous objects, and the
// drawing order of a robot's parts, fixed once when a room loads.
#include <cmath>

#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/robots/robot_death_walk.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// An engine's glow flickers: its hue rises by 0 to 9 hundredths per tick and wraps around below 0.7.
constexpr int flicker_steps = 10;
constexpr double hue_wrap = 0.7;

constexpr int robot_layer = 2;

}  // namespace

bool Frame3::foreach_engine_positions(FrameObject* engine)
{
    if (!group_is_on(group_in_room_play))
        return true;
    // Only a robot with both sensors and arms is carried.
    const double robot = value_of(engine, RobotPart::robot_id);
    const SelectionList sensors = parts_of_robot(*this, qualifier_sensors, robot);
    const SelectionList arms = parts_of_robot(*this, qualifier_arms, robot);
    if (sensors.empty() || arms.empty())
        return true;
    for (FrameObject* part : arms)
        part->set_position(engine->x, engine->y);
    for (FrameObject* part : sensors)
        part->set_position(engine->x, engine->y);
    return true;
}

bool Frame3::foreach_engine_fire(FrameObject* engine)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const int flicker = randrange(flicker_steps);
    engine->set_shader_parameter(
        hue_parameter, std::fmod(engine->get_shader_parameter(hue_parameter) + flicker / 100.0, hue_wrap));
    return true;
}

bool Frame3::foreach_robot_death_check_engine(FrameObject*)
{
    // The engine under test is this loop's current instance; the inner body tests it against
    // the dangerous objects. Nothing happens there for a danger whose cause cannot kill a robot,
    // nor for one the engine does not touch: in the tick's walk of the engines it goes over those
    // that the walk found the engine touching, and ends on the last killer, as a walk over every
    // killer would.
    if (!group_is_on(group_in_room_play))
        return true;
    if (!robot_death_walk) {
        run_foreach_loop(loop_robot_death_check_danger, robot_killers());
        return true;
    }
    run_foreach_loop(loop_robot_death_check_danger,
                     robot_death_walk->touching.of(foreach_object(loop_robot_death_check_engine)));
    foreach_instance[loop_robot_death_check_danger] = robot_death_walk->killers.back();
    return true;
}

bool Frame3::foreach_z_order_robot(FrameObject* engine)
{
    // Each part is put directly in front of the robot layer reference, so the parts placed later
    // are drawn behind those placed before: from back to front the sub sensors, the arms, the
    // engine and the main sensors.
    auto* reference = instance_of_type(RobotLayerReference_59::type_id);
    auto layered = [this] { return group_is_on(group_room_layering); };
    auto place = [reference](const SelectionList& parts) {
        for (FrameObject* part : parts)
            part->set_layer(robot_layer);
        for (FrameObject* part : parts)
            part->move_to_back();
        for (FrameObject* part : parts)
            part->move_behind(reference);
    };
    if (!reference)
        return true;
    const double robot = value_of(engine, RobotPart::robot_id);
    if (layered()) {
        const SelectionList arms = parts_of_robot(*this, qualifier_arms, robot);
        const SelectionList main_sensors = kept(parts_of_robot(*this, qualifier_sensors, robot),
                                                [](FrameObject* sensor) { return has_value(sensor, Sensor::drives_arms, 0); });
        if (!arms.empty() && !main_sensors.empty()) {
            place(main_sensors);
            place(make_selection(engine));
            place(arms);
        }
    }
    if (layered())
        place(kept(parts_of_robot(*this, qualifier_sensors, robot),
                   [](FrameObject* sensor) { return has_value(sensor, Sensor::drives_arms, 1); }));
    return true;
}
