// The sprite factory run by the room loads of rooms of the test's own: each room's sprite list
// holds the entries of a case, a new game starts in the first room, and the objects that the load's
// contents step made are read after that step (standing on the room's tile grid). A table of cases
// walks from room to room, each load building its room's sprites afresh.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

class SpriteFactoryTest : public RoomPlayTest {
protected:
    SpriteFactoryTest() { start_in_set_up = false; }

    // Starts a new game in rooms side by side, left to right, each with its sprite list (INI
    // text); the first room's load runs through its contents (the preparation, where given, runs
    // once the load has cleared the old room). The sprites that the contents step made in the
    // first room, in creation order.
    std::vector<FrameObject*> make_sprites(const std::vector<std::string>& lists_of_rooms,
                                           const std::function<void()>& prepare = {});
    std::vector<FrameObject*> make_sprites(const std::string& list) { return make_sprites(std::vector{list}); }
    // One entry: the keys of a single sprite group, one "key=value" per line.
    static std::string entry(const std::string& keys) { return "[Sprite]\n" + keys; }
    std::vector<FrameObject*> make_sprite(const std::string& keys) { return make_sprites(entry(keys)); }
    // The load goes on into play, the character walks into the next room on the right, and that
    // room's load runs through its contents: the objects they made.
    std::vector<FrameObject*> next_room(const std::function<void()>& prepare = {});
    // A table of cases, one room each: starts a new game in the rooms of the lists and walks from
    // room to room; the check runs on each room's objects after its contents step, and the
    // preparation (where given) on the state that the room's contents read, once its load has
    // cleared the old room.
    using RoomCheck = std::function<void(std::size_t room, const std::vector<FrameObject*>& made)>;
    void make_sprites_room_by_room(const std::vector<std::string>& lists_of_rooms, const RoomCheck& check,
                                   const std::function<void(std::size_t room)>& prepare = {});
    // Starts a new game in the generated world's room (0, 0); its load runs through its contents.
    std::vector<FrameObject*> make_world_room_sprites();

    // The sprite factory's loop run now on the list, as the contents step runs it.
    std::vector<FrameObject*> run_factory_on(const std::string& list);

    INI& sprite_list() { return ini(WorldBinInidataForTemporaryReading_35::type_id); }
    FrameObject& render_variables() { return first(RenderVariables_44::type_id); }

private:
    void write_world() override;
    // The room load goes on through its clean-up and then through its contents step: the
    // objects that step made, less the room's robots and decoration objects.
    std::vector<FrameObject*> load_contents(const std::function<void()>& prepare = {});

    std::vector<std::string> lists_;
    bool world_rooms_ = false;
};
