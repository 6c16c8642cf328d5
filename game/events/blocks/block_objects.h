// What the block events share: selections by a value or the shown frame, the player and distances
// to it, forced frames, and the puff of glow that a block makes when it turns solid.
#pragma once

#include <cmath>

#include "engine/core/frame.h"
#include "engine/core/layer.h"
#include "engine/objects/active.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"

// The members whose alterable value satisfies the test.
template <typename Keep>
SelectionList where_value(const SelectionList& list, int index, Keep keep)
{
    return kept(list, [index, keep](FrameObject* object) { return keep(value_of(object, index)); });
}

// The frame an object shows: the forced frame when one is set.
inline int shown_frame(FrameObject* object)
{
    return as_active(object)->current_frame_index();
}

// The members that show the frame.
inline SelectionList showing_frame(const SelectionList& list, int frame)
{
    return kept(list, [frame](FrameObject* object) { return shown_frame(object) == frame; });
}

// The first player instance, or null when neither body is in the room (no fatal line: the block
// events skip their distance steps then).
inline FrameObject* player_of(Frame& frame)
{
    const SelectionList players = frame.qualifier_instances(qualifier_player);
    return players.empty() ? nullptr : players.front();
}

// Exactly one player body is in the room: the switch events act only then.
inline bool single_player(Frame& frame)
{
    return frame.qualifier_instances(qualifier_player).size() == 1;
}

inline double distance(double x, double y, const FrameObject* to)
{
    return std::hypot(x - to->x, y - to->y);
}

// The switches (or any objects) in the 19 x 27 box around the player, bounds included.
inline SelectionList under_player(const SelectionList& list, const FrameObject* player)
{
    return kept(list, [player](FrameObject* object) {
        return object->x >= player->x - 9 && object->x <= player->x + 9 && object->y >= player->y - 13 &&
               object->y <= player->y + 13;
    });
}

// A block turns solid: its first frame, opaque, its picture pasted into its layer's obstacle mask.
inline void make_solid(Active* block)
{
    block->force_frame(0);
    block->blend_color.set_alpha(255);
    block->paste_into_background(1);
}

// A block turns passable: its second frame, faint (alpha 63).
inline void make_passable(Active* block)
{
    block->force_frame(1);
    block->blend_color.set_inverted_alpha(192);
}

// Takes the stored pastes under the object out of layer 2, pictures and obstacle mask alike.
inline void remove_pastes_under(Frame& frame, const FrameObject* object)
{
    if (Layer* layer = frame.layer_at(2))
        layer->destroy_backgrounds_at(object->x, object->y, false);
}

// The glow that a block makes when it turns solid.
inline void block_glow(Frame& frame, const FrameObject* block)
{
    auto* glow = create_instance<GlowSmokeEffect_55>(frame, block->x, block->y, block->layer_index);
    glow->set_animation(15);
    set_value(glow, GlowSmokeEffect_55::fading_speed, randrange(3) + 3);
    set_value(glow, GlowSmokeEffect_55::transparency, 50);
}
