/*
 * Groups the overlaps of engines and killers by engine in a single pass.
 */
#include "game/events/robots/robot_death_walk.h"

#include <cstddef>
#include <utility>

#include "engine/objects/selection.h"

RobotDeathWalk::RobotDeathWalk(const SelectionList& all_engines, SelectionList robot_killers)
    : killers(std::move(robot_killers))
{
    visit_overlapping(all_engines, killers, [this, &all_engines](std::size_t engine, std::size_t killer) {
        SelectionList& touched = touching[all_engines[engine]];
        // An empty list means a first hit, so an engine touching three killers is listed once.
        if (touched.empty())
            engines.push_back(all_engines[engine]);
        touched.push_back(killers[killer]);
        return true;
    });
}
