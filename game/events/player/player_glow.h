// Glow effects that the player's events leave at the player: a GlowSmokeEffect_55 at an object's
// position and on its layer. The effect events fade it out and grow it by its values, and the
// sprite layering places it.
#pragma once

#include "engine/graphics/shaders.h"
#include "game/events/event_list/event_objects.h"

inline GlowSmokeEffect_55* create_glow(Frame& frame, const FrameObject& at, int animation)
{
    auto* glow = create_instance<GlowSmokeEffect_55>(frame, at.x, at.y, at.layer_index);
    glow->set_animation(animation);
    return glow;
}

inline void make_additive(GlowSmokeEffect_55* glow)
{
    glow->set_shader(&additive_shader);
}

// A colour as event code packs it into a value: red in the low byte.
inline double packed_rgb(int red, int green, int blue)
{
    return double(pack_color(red, green, blue, 0));
}
