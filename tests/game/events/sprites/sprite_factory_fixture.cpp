/*
 * Builds rooms from given sprite lists, drives their loads step by step and returns the objects
 * the factory made. The lists have to be stored before the game starts, because the world is
 * written from them. Each load is then stopped twice, after the clean-up and after the contents,
 * and whatever was appended to the instance list in between is the result. Later rooms are reached
 * by playing on and walking out to the right.
 */
#include "tests/game/events/sprites/sprite_factory_fixture.h"

#include <algorithm>
#include <iterator>

#include "game/events/event_list/globals.h"

namespace {

bool in_family(const int* family, int type_id)
{
    // A family is a list of type ids ended by 0, so a list without that 0 would be read past its
    // end.
    for (; *family; ++family)
        if (*family == type_id)
            return true;
    return false;
}

// The room's robots and decoration objects are built in the contents step too, before its sprites.
bool built_by_the_factory(const FrameObject* object)
{
    return object->type_id != Object_62::type_id && !in_family(qualifier_sensors, object->type_id) &&
           !in_family(qualifier_engines, object->type_id) && !in_family(qualifier_arms, object->type_id);
}

}  // namespace

void SpriteFactoryTest::write_world()
{
    if (world_rooms_) {
        start_new_game_at(world, {0, 0, start.x, start.y});
        return;
    }
    // List i goes into the room i steps right of the start, in the same row, which is the order
    // the walk meets them.
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        TestRoom beside = room;
        beside.sprites = lists_[i];
        add_room(world, start.room_x + static_cast<int>(i), start.room_y, beside);
    }
    start_new_game_at(world, start);
}

std::vector<FrameObject*> SpriteFactoryTest::make_sprites(const std::vector<std::string>& lists_of_rooms,
                                                          const std::function<void()>& prepare)
{
    lists_ = lists_of_rooms;
    start_game();
    if (HasFatalFailure())
        return {};
    return load_contents(prepare);
}

void SpriteFactoryTest::make_sprites_room_by_room(const std::vector<std::string>& lists_of_rooms,
                                                  const RoomCheck& check,
                                                  const std::function<void(std::size_t room)>& prepare)
{
    // A fatal failure ends the walk before the next room.
    for (std::size_t room = 0; room < lists_of_rooms.size() && !HasFatalFailure(); ++room) {
        const std::function<void()> prepare_room = [&prepare, room] {
            // The wrapper itself is never empty, so the missing preparation has to be caught here;
            // calling an empty std::function throws.
            if (prepare)
                prepare(room);
        };
        // Only room 0 starts a game; the others continue from the room before.
        const std::vector<FrameObject*> made = room == 0 ? make_sprites(lists_of_rooms, prepare_room) : next_room(prepare_room);
        check(room, made);
    }
}

std::vector<FrameObject*> SpriteFactoryTest::make_world_room_sprites()
{
    world_rooms_ = true;
    start_game();
    if (HasFatalFailure())
        return {};
    return load_contents();
}

std::vector<FrameObject*> SpriteFactoryTest::next_room(const std::function<void()>& prepare)
{
    EXPECT_TRUE(play()) << "the room did not load";
    EXPECT_TRUE(leave_by_the_right()) << "the character did not leave the room";
    return load_contents(prepare);
}

std::vector<FrameObject*> SpriteFactoryTest::load_contents(const std::function<void()>& prepare)
{
    EXPECT_TRUE(load_through(group_room_cleanup)) << "the room load did not clear the old room";
    if (prepare)
        prepare();
    // The old room's objects have left the lists at the end of the clean-up's pass.
    const std::size_t before = frame().instances.size();
    EXPECT_TRUE(load_through(group_room_contents)) << "the room load did not build its contents";
    std::vector<FrameObject*> made;
    // With 40 instances before and 46 after, entries 40 to 45 are looked at.
    std::copy_if(frame().instances.begin() + static_cast<std::ptrdiff_t>(before), frame().instances.end(),
                 std::back_inserter(made), built_by_the_factory);
    return made;
}

std::vector<FrameObject*> SpriteFactoryTest::run_factory_on(const std::string& list)
{
    INI& data = sprite_list();
    data.load_string(list, false);
    const std::size_t before = frame().instances.size();
    // One turn per group of the list; the result is not filtered, unlike that of a room load.
    frame().run_fast_loop(FastLoop::prepare_create_sprite, data.group_count(), [this] { frame().loop_prepare_create_sprite(); });
    return {frame().instances.begin() + static_cast<std::ptrdiff_t>(before), frame().instances.end()};
}
