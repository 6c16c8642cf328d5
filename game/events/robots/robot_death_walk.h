// The robots' death check of one tick, found once for its walk over the engines: the dangers whose
// cause kills a robot, the engines that touch one of them, and which of them each engine touches.
#pragma once

#include <unordered_map>

#include "engine/objects/selection_list.h"

struct RobotDeathWalk {
    // Finds which of the engines (the frame's, each listed once) touch which of the killers.
    RobotDeathWalk(const SelectionList& engines, SelectionList robot_killers);

    // The dangers whose cause kills a robot, in the dangers' order.
    SelectionList killers;
    // The engines that touch one of them, in the engines' order.
    SelectionList engines;
    // For each of those engines, the killers it touches, in the killers' order.
    std::unordered_map<FrameObject*, SelectionList> touching;
};
