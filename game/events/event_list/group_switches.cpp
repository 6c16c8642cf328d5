/*
 * Activates a group if one of its possibly several rows names a type that has an instance.
 */
#include "game/events/event_list/group_switches.h"

void switch_on_when_present(Frame3& frame, Frame3Group which, std::span<const GroupSwitch> rows)
{
    if (frame.leaving_group())
        return;
    for (const GroupSwitch& row : rows)
        if (row.group == which && !frame.instances_of(row.type_id).empty())
            frame.activate_group(which);
}
