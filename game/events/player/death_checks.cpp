// Who a danger object kills. Its cause (string 0) is tested against two lists of causes, each
// name between bars: the player's immunities (CommonPlayerSettings_79) and the causes that kill a
// robot (RobotSettings_83). A player's death is only recorded here (cause and delay) and handed
// to the death group; a robot's death is carried out at once.
#include <algorithm>
#include <string>

#include "engine/graphics/shaders.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/robots/robot_death_walk.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// The whole name must stand between two bars: "Lava Flow" is not in "|Lava|".
bool cause_listed(const std::string& list, const std::string& cause)
{
    return list.find("|" + cause + "|") != std::string::npos;
}

// The danger overlaps some instance of the victim's type.
bool touches(FrameObject* danger, const SelectionList& victims)
{
    SelectionList touching_danger, touched;
    return collect_overlapping(make_selection(danger), victims, touching_danger, touched);
}

// Records the death of the player's body: the cause, the delay before the respawn, the victim.
void player_death_check(Frame3& frame, FrameObject* danger, const SelectionList& bodies, const char* victim)
{
    // The cause is looked at before the pixels: a cause the player is immune to decides alone.
    FrameObject* settings = first_instance<CommonPlayerSettings_79>(frame);
    if (!settings || cause_listed(string_of(settings, CommonPlayerSettings_79::immunities), string_of(danger, Danger::cause)))
        return;
    if (!touches(danger, bodies))
        return;
    for (FrameObject* record : type_instances<CommonPlayerVariablesResettedOnDeath_69>(frame)) {
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::death_delay, value_of(settings, CommonPlayerSettings_79::death_delay));
        set_string(record, CommonPlayerVariablesResettedOnDeath_69::death_cause, string_of(danger, Danger::cause));
    }
    set_string(danger, Danger::victim, victim);
    frame.activate_group(group_death);
}

// Outside the tick's walk of the engines: the engine is one of the frame's engines still, the
// danger's cause is on the kill list, and the two touch. The cause is looked at before the pixels.
bool killer_touches_engine(Frame3& frame, FrameObject* engine, FrameObject* danger)
{
    const SelectionList engines = frame.qualifier_instances(qualifier_engines);
    if (!engine || std::find(engines.begin(), engines.end(), engine) == engines.end())
        return false;
    FrameObject* settings = first_instance<RobotSettings_83>(frame);
    return settings &&
           cause_listed(string_of(settings, RobotSettings_83::robot_killers), string_of(danger, Danger::cause)) &&
           touches(danger, make_selection(engine));
}

}  // namespace

bool Frame3::foreach_quobb_death_check(FrameObject* danger)
{
    if (group_is_on(group_player_movement))
        player_death_check(*this, danger, type_instances<Quobb_52>(*this), "Quobb");
    return true;
}

bool Frame3::foreach_ball_death_check(FrameObject* danger)
{
    if (group_is_on(group_ball))
        player_death_check(*this, danger, type_instances<Ball_53>(*this), "Ball");
    return true;
}

bool Frame3::foreach_robot_death_check_danger(FrameObject* danger)
{
    if (!group_is_on(group_in_room_play))
        return true;
    // The engine being visited by "Robot Death Check: Engine", while it still exists.
    FrameObject* engine = foreach_object(loop_robot_death_check_engine);
    if (robot_death_walk) {
        // The tick's walk hands this body only the killers that the engine touched when the walk
        // began: their causes are on the kill list, and the two touch still unless one of them
        // has been destroyed since.
        if (engine->destroying || danger->destroying)
            return true;
    } else if (!killer_touches_engine(*this, engine, danger)) {
        return true;
    }
    const double robot_id = value_of(engine, RobotPart::robot_id);
    const SelectionList sensors = parts_of_robot(*this, qualifier_sensors, robot_id);
    const SelectionList arms = parts_of_robot(*this, qualifier_arms, robot_id);
    if (sensors.empty() || arms.empty())
        return true;

    set_string(danger, Danger::victim, "Robot");
    destroy_all(sensors);
    engine->destroy();  // still in place until the end of the tick
    destroy_all(arms);
    auto* burst = create_instance<GlowSmokeEffect_55>(*this, engine->x, engine->y, engine->layer_index);
    burst->set_animation(14);
    burst->set_shader(&additive_shader);
    set_value(burst, GlowSmokeEffect_55::fading_speed, 5);
    set_value(burst, LayeredSprite::sprite_layer, 2);
    request_sound(*this, "Orb Hit Robot", 0);
    return true;
}

SelectionList Frame3::robot_killers()
{
    FrameObject* settings = first_instance<RobotSettings_83>(*this);
    if (!settings)
        return {};
    const std::string killers = string_of(settings, RobotSettings_83::robot_killers);
    return kept(qualifier_instances(qualifier_danger),
                [&killers](FrameObject* danger) { return cause_listed(killers, string_of(danger, Danger::cause)); });
}
