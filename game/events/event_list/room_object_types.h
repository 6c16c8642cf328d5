// The room object types: everything that a room's contents make when it loads (its sprites with
// their companions, its item pictures, the parts of its robots, its decoration objects) and what
// those objects shoot and spark while the room is played. Nothing of them outlives the room: the
// room clean-up destroys every instance of these types before the next room is built. The room's
// contents and its objects create them only through create_room_object, which refuses, when the
// game is built, a type that is not on the list.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/core/frame.h"
#include "game/events/event_list/event_objects.h"

namespace room_objects_detail {

// The members of 0-terminated type lists one after the other, 0-terminated again.
template <std::size_t... sizes>
constexpr auto joined(const int (&... lists)[sizes])
{
    std::array<int, ((sizes - 1) + ... + 1)> all{};
    std::size_t at = 0;
    (
        [&] {
            for (std::size_t i = 0; i + 1 < sizes; ++i)
                all[at++] = lists[i];
        }(),
        ...);
    return all;
}

inline constexpr int item_pictures[] = {ItemSprite_129::type_id, 0};
inline constexpr int decorations[] = {Object_62::type_id, 0};
// What the room's objects make while it is played, besides the robots' bullets: the player's shots
// that strike robots, the knites' shots, the splashes where the player meets water and the
// impulses that run through conductors and water.
inline constexpr int shots_and_sparks[] = {RobotKillerBullet_80::type_id, LAZA_254::type_id,
                                           OneshotEffect_74::type_id,     ElectricalImpulse_95::type_id,
                                           ElectricalImpulseTracker_96::type_id, 0};

}  // namespace room_objects_detail

inline constexpr auto room_object_types = room_objects_detail::joined(
    qualifier_sprites, room_objects_detail::item_pictures, qualifier_sensors, qualifier_engines, qualifier_arms,
    room_objects_detail::decorations, qualifier_bullets, room_objects_detail::shots_and_sparks);

constexpr bool is_room_object_type(int type_id)
{
    return type_id != 0 && std::ranges::find(room_object_types, type_id) != room_object_types.end();
}

// Each type once, so that the clean-up destroys every instance once.
static_assert([] {
    for (std::size_t i = 0; i + 1 < room_object_types.size(); ++i)
        if (std::ranges::find(room_object_types.begin() + i + 1, room_object_types.end(), room_object_types[i]) !=
            room_object_types.end())
            return false;
    return true;
}());

// A new instance of a room object type, added to the frame on the layer.
template <typename Type>
Type* create_room_object(Frame& frame, int x, int y, int layer)
{
    static_assert(is_room_object_type(Type::type_id),
                  "a type that a room makes belongs on the room object list, or the clean-up leaves it behind");
    return create_instance<Type>(frame, x, y, layer);
}
