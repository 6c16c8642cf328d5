// Simple animations (SimpleAnimation_148) are scenery that plays the animation its room chose; one
// still on its default animation 0 when the room is played has nothing to show and is removed.
#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

void Frame3::events_simple_animations()
{
    destroy_all(kept(type_instances<SimpleAnimation_148>(*this),
                     [](FrameObject* animation) { return as_active(animation)->is_animation(0); }));
    end_group(group_simple_animations);
}
