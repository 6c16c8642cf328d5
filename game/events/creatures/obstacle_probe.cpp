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
    // Put back where it stood, not by the opposite pixel: at the limit of positions a probe's
    // pixel is held, and the step back would move the creature.
    const int x = creature.x, y = creature.y;
    creature.set_y(y + 1);
    contacts.floor = creature.overlaps_background();
    creature.set_position(x - 1, y);
    contacts.left_wall = creature.overlaps_background();
    creature.set_x(x + 1);
    contacts.right_wall = creature.overlaps_background();
    creature.set_x(x);
    creature.set_direction(saturate_to_int(frame.global_values->get(GlobalValue::scratch_a)));
    restart_animation_at(&creature, saturate_to_int(frame.global_values->get(GlobalValue::scratch_b)));
    return contacts;
}
