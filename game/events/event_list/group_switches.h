// The events directly before a group that switch it on in the ticks in which its type has an
// instance at that point of the tick; the group's own last event switches it off again.
#pragma once

#include <span>

#include "game/frames/frame3.h"

// A group and the type whose instances switch it on.
struct GroupSwitch {
    Frame3Group group;
    int type_id;
};

// Switches `which` on when its row in `rows` names a type with an instance; nothing happens while
// the tick is leaving a group.
void switch_on_when_present(Frame3& frame, Frame3Group which, std::span<const GroupSwitch> rows);
