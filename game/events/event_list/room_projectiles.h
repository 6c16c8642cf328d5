// The projectiles of a room: every shot that its robots and creatures fire (plasma, pulse and ghost
// bullets, laser beams, electric sparks, heat seeker missiles, drops and shape shifters' bullets,
// knites' shots) is made here, and only while the room holds fewer than its bounds allow. A room's
// numbers can ask for a shot every tick that never moves and so never goes; the bounds keep such a
// room playing at the same pace however long it is played. A shot that does not fit is not made.
//
// A knite's shot flies on into the next room (room_object_types.h): it counts in whatever room it
// flies through. The player's own shots are not the world's and are not bounded here.
#pragma once

#include <algorithm>
#include <iterator>

#include "game/events/event_list/room_object_types.h"
#include "game/frames/frame3.h"

// The types of projectiles counted together by the bounds.
inline constexpr int qualifier_room_projectiles[] = {
    PlasmaPulseBullet_33::type_id,         LaserBullet_72::type_id,  ElectricBullet_89::type_id,
    DropAndShapeShifterBullet_98::type_id, GhostBullet_103::type_id, HeatSeekerBullet_117::type_id,
    LAZA_254::type_id,                     0};

// How many of `wanted` new projectiles of the type the room lets in under every bound that counts
// the type (none when wanted is 0 or less). The bound that lets in fewer than wanted, the fewest of
// all, is reached: the first time in the run, it is named on standard output.
long long admit_projectiles(Frame3& frame, int type_id, long long wanted);

// A new projectile of the type, added to the frame on the layer; null when the room holds no more.
template <typename Type>
Type* create_projectile(Frame3& frame, int x, int y, int layer)
{
    static_assert(std::ranges::find(qualifier_room_projectiles, Type::type_id) != std::end(qualifier_room_projectiles),
                  "a projectile's type is counted by the bounds");
    if (admit_projectiles(frame, Type::type_id, 1) < 1)
        return nullptr;
    return create_room_object<Type>(frame, x, y, layer);
}
