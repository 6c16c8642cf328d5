// The events that switch the room objects' groups on, each directly before its group: a group
// runs in the ticks in which its type has an instance at that point, and its own last event
// switches it off again. The function triggers are switched on in every tick.
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/group_switches.h"

namespace {

constexpr GroupSwitch object_group_types[] = {
    {group_orbs, Orb_70::type_id},
    {group_water, WaterObjects_73::type_id},
    {group_secret_passages, TileModifier_101::type_id},
    {group_bouncy_rings, BouncyRing_118::type_id},
    {group_save_points, SavePoint_120::type_id},
    {group_grey_switches, GreySwitch_94::type_id},
    {group_doors, Door_119::type_id},
    {group_item_touch, ItemSprite_129::type_id},
    {group_warp_symbols, WarpSymbol_174::type_id},
    {group_danger_sync_blocks, DangerSyncBlock_209::type_id},
};

}  // namespace

void Frame3::switch_on_object_group(Frame3Group which)
{
    if (which == group_function_triggers) {
        if (!leaving_group())
            activate_group(which);
        return;
    }
    switch_on_when_present(*this, which, object_group_types);
}
