// The room object types: everything that a room's contents make when it loads (its sprites with
// their companions, its item pictures, the parts of its robots, its decoration objects) and what
// those objects shoot and spark while the room is played. The room clean-up destroys every
// instance of these types before the next room is built, except those of the types marked as
// going by themselves: a knite's shot (LAZA) flies on into the next room until it has left the
// frame. The room's contents and its objects create them only through create_room_object, and
// their projectiles through create_projectile, which refuse, when the game is built, a type that is
// not on the list.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/core/frame.h"
#include "game/events/event_list/event_objects.h"

// One type of the list, and whether the room clean-up leaves its instances.
struct RoomObjectType {
    int type_id = 0;
    bool goes_by_itself = false;
};

namespace room_objects_detail {

constexpr RoomObjectType entry(int type_id)
{
    return {type_id, false};
}
constexpr RoomObjectType entry(RoomObjectType type)
{
    return type;
}

// The members of 0-terminated lists (of type ids, or of marked types) one after the other,
// 0-terminated again.
template <typename... Members, std::size_t... sizes>
constexpr auto joined(const Members (&... lists)[sizes])
{
    std::array<RoomObjectType, ((sizes - 1) + ... + 1)> all{};
    std::size_t at = 0;
    (
        [&] {
            for (std::size_t i = 0; i + 1 < sizes; ++i)
                all[at++] = entry(lists[i]);
        }(),
        ...);
    return all;
}

inline constexpr int item_pictures[] = {ItemSprite_129::type_id, 0};
inline constexpr int decorations[] = {Object_62::type_id, 0};
// What the room's objects make while it is played, besides the robots' bullets: the player's shots
// that strike robots, the knites' shots, the splashes where the player meets water and the
// impulses that run through conductors and water.
inline constexpr RoomObjectType shots_and_sparks[] = {
    {RobotKillerBullet_80::type_id}, {LAZA_254::type_id, true},        {OneshotEffect_74::type_id},
    {ElectricalImpulse_95::type_id}, {ElectricalImpulseTracker_96::type_id}, {}};

}  // namespace room_objects_detail

inline constexpr auto room_object_types = room_objects_detail::joined(
    qualifier_sprites, room_objects_detail::item_pictures, qualifier_sensors, qualifier_engines, qualifier_arms,
    room_objects_detail::decorations, qualifier_bullets, room_objects_detail::shots_and_sparks);

constexpr bool is_room_object_type(int type_id)
{
    return type_id != 0 && std::ranges::find(room_object_types, type_id, &RoomObjectType::type_id) !=
                               room_object_types.end();
}

// The types whose instances the room clean-up destroys, 0-terminated: the list without the marked
// ones.
inline constexpr auto room_cleanup_types = [] {
    std::array<int, room_object_types.size()> kept{};
    std::size_t at = 0;
    for (const RoomObjectType& type : room_object_types)
        if (type.type_id != 0 && !type.goes_by_itself)
            kept[at++] = type.type_id;
    return kept;
}();

// Each type once, so that the clean-up destroys every instance once.
static_assert([] {
    for (std::size_t i = 0; i + 1 < room_object_types.size(); ++i)
        if (std::ranges::find(room_object_types.begin() + i + 1, room_object_types.end(), room_object_types[i].type_id,
                              &RoomObjectType::type_id) != room_object_types.end())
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
