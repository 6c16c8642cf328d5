/*
 * Looks up the parts that share a robot id and makes small values and effects for the robot
 * events. During a walk started by run_event_foreach_over_robots, parts_of_robot answers from an
 * index built beforehand. At other times it filters the qualifier's instances anew.
 */
#include "game/events/robots/robot_parts.h"

#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"

RobotPartsIndex::RobotPartsIndex(Frame& frame)
{
    for (auto [qualifier, by_id] : {std::pair{qualifier_sensors, &sensors_}, std::pair{qualifier_engines, &engines_},
                                    std::pair{qualifier_arms, &arms_}})
        for (FrameObject* part : frame.qualifier_instances(qualifier))
            (*by_id)[value_of(part, RobotPart::robot_id)].push_back(part);
}

const SelectionList& RobotPartsIndex::of(const int* qualifier, double robot_id) const
{
    // Returned by reference for an id without parts, so it has to outlive the call.
    static const SelectionList none;
    // Qualifiers are compared by pointer, and one that is neither sensors nor engines selects the
    // arms.
    const ById& by_id = qualifier == qualifier_sensors ? sensors_ : qualifier == qualifier_engines ? engines_ : arms_;
    const auto found = by_id.find(robot_id);
    return found == by_id.end() ? none : found->second;
}

void run_event_foreach_over_robots(Frame3& frame, ForeachLoop loop, const SelectionList& selection)
{
    // The frame borrows this local's address for the walk, so the pointer is reset before the
    // index goes out of scope.
    const RobotPartsIndex parts(frame);
    frame.robot_parts_of_walk = &parts;
    frame.run_event_foreach(loop, selection);
    frame.robot_parts_of_walk = nullptr;
}

SelectionList parts_of_robot(Frame3& frame, const int* qualifier, double robot_id)
{
    if (frame.robot_parts_of_walk)
        return frame.robot_parts_of_walk->of(qualifier, robot_id);
    return kept(frame.qualifier_instances(qualifier),
                [robot_id](FrameObject* part) { return value_of(part, RobotPart::robot_id) == robot_id; });
}

double identity_of(FrameObject* object)
{
    return make_instance_ref(object).to_number();
}

SelectionList firing_heat_seekers(Frame& frame)
{
    return kept(type_instances<HeatSeeker_116>(frame),
                [](FrameObject* arms) { return has_value(arms, HeatSeeker_116::firing, 1); });
}

Active* create_effect(Frame& frame, int x, int y, int layer, int animation)
{
    auto* effect = create_instance<GlowSmokeEffect_55>(frame, x, y, layer);
    effect->set_animation(animation);
    return effect;
}

double random_bullet_scale()
{
    // The highest draw is 19, which gives 0.19 + 0.75 = 0.94.
    return randrange(20) / 100.0 + 0.75;
}
