#include "game/events/creatures/obstacle_probe.h"

#include "engine/objects/maths.h"
#include "engine/objects/value_stores.h"

namespace {

constexpr int kept_direction_global = 6;
constexpr int kept_frame_global = 7;
// The still picture whose shape the probes and the movement steps test.
constexpr int probe_direction = 8;

}  // namespace

ObstacleContacts probe_obstacles(Frame& frame, Active& creature)
{
    frame.global_values->set(kept_direction_global, creature.get_direction());
    frame.global_values->set(kept_frame_global, creature.current_frame_index());
    creature.set_direction(probe_direction);
    ObstacleContacts contacts;
    creature.set_y(creature.y + 1);
    contacts.floor = creature.overlaps_background();
    creature.set_y(creature.y - 1);
    creature.set_x(creature.x - 1);
    contacts.left_wall = creature.overlaps_background();
    creature.set_x(creature.x + 2);
    contacts.right_wall = creature.overlaps_background();
    creature.set_x(creature.x - 1);
    creature.set_direction(saturate_to_int(frame.global_values->get(kept_direction_global)));
    creature.force_frame(saturate_to_int(frame.global_values->get(kept_frame_global)));
    creature.restore_frame();
    return contacts;
}
