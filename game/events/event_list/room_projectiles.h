// The projectiles of a room: every shot that its robots and creatures fire (plasma, pulse and ghost
// bullets, laser beams, electric sparks, heat seeker missiles, drops and shape shifters' bullets,
// knites' shots) is made here, and only while the room holds fewer than its bounds allow. A room's
// numbers can ask for a shot every tick that never moves and so never goes; the bounds keep such a
// room playing at the same pace however long it is played. A shot that does not fit is not made.
// This is the one door: the projectile types' constructors are private to create_projectile (their
// type tables mark them), so no other code of the game can make one.
//
// A knite's shot flies on into the next room (room_object_types.h): it counts in whatever room it
// flies through. The player's own shots are not the world's and are not bounded here.
#pragma once

#include <algorithm>
#include <iterator>

#include "game/events/event_list/room_object_types.h"
#include "game/frames/frame3.h"

// The types of projectiles counted together by the bounds: every projectile type.
inline constexpr const auto& qualifier_room_projectiles = projectile_type_ids;

constexpr bool is_room_projectile_type(int type_id)
{
    return type_id != 0 &&
           std::ranges::find(qualifier_room_projectiles, type_id) != std::end(qualifier_room_projectiles);
}

// How many of `wanted` new projectiles of the type the room lets in under every bound that counts
// the type (none when wanted is 0 or less). The bound that lets in fewer than wanted, the fewest of
// all, is reached: the first time in the run, it is named on standard output.
long long admit_projectiles(Frame3& frame, int type_id, long long wanted);

// A new projectile of the type, added to the frame on the layer; null when the room holds no more.
template <typename Type>
Type* create_projectile(Frame3& frame, int x, int y, int layer)
{
    static_assert(is_room_projectile_type(Type::type_id), "a projectile's type is counted by the bounds");
    static_assert(is_room_object_type(Type::type_id), "the room clean-up removes projectiles");
    if (admit_projectiles(frame, Type::type_id, 1) < 1)
        return nullptr;
    auto* projectile = new Type(x, y);
    frame.add_created_instance(projectile, layer);
    return projectile;
}
