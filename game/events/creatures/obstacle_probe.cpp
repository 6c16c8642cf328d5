#include "game/events/creatures/obstacle_probe.h"

#include "engine/objects/maths.h"
#include "engine/objects/value_stores.h"
#include "game/events/creatures/creature_objects.h"
#include "game/events/event_list/globals.h"

ObstacleContacts probe_obstacles(Frame& frame, Active& creature)
{
    frame.global_values->set(GlobalValue::scratch_a, creature.get_direction());
    frame.global_values->set(GlobalValue::scratch_b, creature.current_frame_index());
    creature.set_direction(probe_pose);
    ObstacleContacts contacts;
    creature.set_y(creature.y + 1);
    contacts.floor = creature.overlaps_background();
    creature.set_y(creature.y - 1);
    creature.set_x(creature.x - 1);
    contacts.left_wall = creature.overlaps_background();
    creature.set_x(creature.x + 2);
    contacts.right_wall = creature.overlaps_background();
    creature.set_x(creature.x - 1);
    creature.set_direction(saturate_to_int(frame.global_values->get(GlobalValue::scratch_a)));
    restart_animation_at(&creature, saturate_to_int(frame.global_values->get(GlobalValue::scratch_b)));
    return contacts;
}
