// Small steps that fading and counting events take on an object: adding to an alterable value,
// and setting the transparency (0 opaque, 255 invisible) from a computed amount, truncated.
#pragma once

#include "engine/objects/frame_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"

inline void add_value(FrameObject* object, int index, double amount)
{
    set_value(object, index, value_of(object, index) + amount);
}

inline int transparency(const FrameObject* object)
{
    return object->blend_color.inverted_alpha();
}

inline void set_transparency(FrameObject* object, double transparency)
{
    object->blend_color.set_inverted_alpha(saturate_to_int(transparency));
}
