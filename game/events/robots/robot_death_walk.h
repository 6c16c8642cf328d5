// The robots' death check of one tick, found once for its walk over the engines: the dangers whose
// cause kills a robot, and which of them each engine touches.
#pragma once

#include <utility>

#include "engine/objects/overlap_table.h"

struct RobotDeathWalk {
    RobotDeathWalk(const SelectionList& engines, SelectionList robot_killers)
        : killers(std::move(robot_killers)), touching(engines, killers)
    {
    }

    // The dangers whose cause kills a robot, in the dangers' order.
    SelectionList killers;
    // The engines that touch one of them, and the killers each touches, in the killers' order.
    OverlapTable touching;
};
