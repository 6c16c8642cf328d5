// The events that switch the creatures' groups on, each directly before its group: a group runs
// in the ticks in which its type has an instance at that point of the tick, and its own last event
// switches it off again.
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/group_switches.h"

namespace {

constexpr GroupSwitch creature_group_types[] = {
    {group_npcs, NPC_143::type_id},
    {group_shape_shifters, ShapeShifter_145::type_id},
    {group_walkers, Walker_144::type_id},
    {group_interact_walkers, InteractWalker_182::type_id},
    {group_flyers, Flyer_149::type_id},
    {group_popcorn, Popcorn_202::type_id},
    {group_laza, DODUDOZUV_213::type_id},
    {group_fireflies, Firefly_151::type_id},
    {group_simple_animations, SimpleAnimation_148::type_id},
};

}  // namespace

void Frame3::switch_on_creature_group(Frame3Group which)
{
    switch_on_when_present(*this, which, creature_group_types);
}
