#include "game/events/robots/robot_parts.h"

#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"

SelectionList parts_of_robot(Frame& frame, const int* qualifier, double robot_id)
{
    return kept(frame.qualifier_instances(qualifier),
                [robot_id](FrameObject* part) { return value_of(part, RobotPart::robot_id) == robot_id; });
}

double identity_of(FrameObject* object)
{
    return make_instance_ref(object).to_number();
}

Active* create_effect(Frame& frame, int x, int y, int layer, int animation)
{
    auto* effect = create_instance<GlowSmokeEffect_55>(frame, x, y, layer);
    effect->set_animation(animation);
    return effect;
}

double random_bullet_scale()
{
    return randrange(20) / 100.0 + 0.75;
}
