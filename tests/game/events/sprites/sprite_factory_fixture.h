// The sprite factory run on a room's sprite list, as room loading runs it: the list loaded into
// the scratch INI without its "General" and "Null Sprite" groups, one pass of "Prepare Create
// Sprite" per remaining group, while the room's contents are being built.
#pragma once

#include <string>
#include <vector>

#include "game/events/event_list/event_objects.h"
#include "tests/game/events/game_frame_test.h"

class SpriteFactoryTest : public GameFrameTest {
protected:
    void SetUp() override;

    // The objects that the factory made from the list (INI text), in creation order.
    std::vector<FrameObject*> make_sprites(const std::string& list);
    // One entry: the keys of a single sprite group, one "key=value" per line.
    std::vector<FrameObject*> make_sprite(const std::string& keys) { return make_sprites("[Sprite]\n" + keys); }
    // The same, the list read from the generated world's archive.
    std::vector<FrameObject*> make_room_sprites(const std::string& room);

    INI& sprite_list() { return ini(WorldBinInidataForTemporaryReading_35::type_id); }
    FrameObject& render_variables() { return first(RenderVariables_44::type_id); }

private:
    std::vector<FrameObject*> run_factory();
};
