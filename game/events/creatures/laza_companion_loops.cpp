// The two hidden companions of a DODU DOZUV, each keeping its creature's identity: the kill spot,
// which sits on the creature's front (its action point) while it roams and is parked far outside
// the room while it is struck, and the mask, which follows the creature's place and angle and
// stands for it when something strikes it. A roaming creature is struck when its mask meets any
// kill spot (its own too) or when the first shot that the mask meets was fired by another one.
#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/overlap_grid.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

using Creature = DODUDOZUV_213;

constexpr double roaming = -1;
// Where a struck creature's kill spot waits: far outside the room, where it meets nothing.
constexpr int parked_x = -200, parked_y = -200;
// A struck creature stands still in its struck pose for this many ticks.
constexpr double struck_ticks = 120;
constexpr int pose_struck = 2;
// The puff of a strike: a glow of animation 23 in one of four looks, fading slowly from the start
// transparency, a little larger than the creature.
constexpr int puff_animation = 23;
constexpr double puff_fade_step = 0.07, puff_transparency = 150;
constexpr float puff_scale_min = 1.2f, puff_scale_max = 1.6f;

double identity_of(FrameObject* object)
{
    return make_instance_ref(object).to_number();
}

// The creature whose identity the companion keeps, or null when it is gone. An identity names one
// object at most: it is looked up rather than searched for among the creatures.
Active* creature_of(double identity)
{
    FrameObject* creature = instance_from_number(identity);
    return creature && creature->type_id == Creature::type_id ? as_active(creature) : nullptr;
}

bool roams(const FrameObject* creature)
{
    return value_of(creature, Creature::struck_countdown) == roaming;
}

void strike(Frame& frame, Active& creature)
{
    set_value(&creature, Creature::struck_countdown, struck_ticks);
    set_value(&creature, Creature::speed_x, 0);
    set_value(&creature, Creature::speed_y, 0);
    creature.set_direction(pose_struck);
    auto* puff = create_instance<GlowSmokeEffect_55>(frame, creature.x, creature.y, creature.layer_index);
    puff->set_animation(puff_animation);
    puff->set_direction(pick_random({0, 1, 2, 3}));
    set_value(puff, GlowSmokeEffect_55::fading_speed, puff_fade_step);
    set_value(puff, GlowSmokeEffect_55::transparency, puff_transparency);
    puff->set_scale(random_float_range(puff_scale_min, puff_scale_max));
}

}  // namespace

bool Frame3::foreach_move_laza_kill_spot(FrameObject* kill_spot)
{
    Active* creature = creature_of(value_of(kill_spot, LAZAKILLSPOT_253::creature));
    if (!group_is_on(group_laza) || !creature)
        return true;
    kill_spot->set_position(creature->action_x(), creature->action_y());
    if (value_of(creature, Creature::struck_countdown) >= 0)
        kill_spot->set_position(parked_x, parked_y);
    return true;
}

bool Frame3::foreach_laza_mazk(FrameObject* mask)
{
    Active* creature = creature_of(value_of(mask, LAZAMAZK_252::creature));
    if (!group_is_on(group_laza) || !creature)
        return true;
    mask->set_position(creature->x, creature->y);
    as_active(mask)->set_angle(creature->get_angle());
    // The tick's walk over the masks lists the kill spots and the shots with their places once:
    // each mask is tested against those near it alone.
    auto first_met = [this, mask](const OverlapIndex* listed, const SelectionList& all) {
        return listed ? listed->first_overlapped(mask) : first_overlapped(mask, all);
    };
    if (roams(creature) && first_met(kill_spots_of_walk, type_instances<LAZAKILLSPOT_253>(*this)))
        strike(*this, *creature);
    // The first shot met, in the order of the shots, decides: the creature's own shot passes. The
    // shots after it are not tested.
    if (!roams(creature))
        return true;
    FrameObject* shot = first_met(laza_shots_of_walk, type_instances<LAZA_254>(*this));
    if (shot && value_of(shot, LAZA_254::shooter) != identity_of(creature))
        strike(*this, *creature);
    return true;
}
