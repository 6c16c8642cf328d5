#include "tests/game/events/sprites/sprite_factory_fixture.h"

#include "engine/data/binary_array.h"
#include "game/events/event_list/globals.h"

void SpriteFactoryTest::SetUp()
{
    GameFrameTest::SetUp();
    if (HasFatalFailure())
        return;
    frame().group_flags[group_room_loading] = 1;
    frame().group_flags[group_room_contents] = 1;
    frame().global_strings->set(GlobalString::adventure, "Red");
    frame().global_values->set(GlobalValue::high_quality_graphics, 1);
}

std::vector<FrameObject*> SpriteFactoryTest::make_sprites(const std::string& list)
{
    sprite_list().load_string(list, false);
    return run_factory();
}

std::vector<FrameObject*> SpriteFactoryTest::make_room_sprites(const std::string& room)
{
    auto& archive = static_cast<BinaryArray&>(first(WorldBinForTemporaryReading_34::type_id));
    EXPECT_TRUE(archive.load_file((world.root() / "World/World.bin").string()));
    frame().load_room_settings(room + " Sprites");
    return run_factory();
}

std::vector<FrameObject*> SpriteFactoryTest::run_factory()
{
    INI& list = sprite_list();
    list.delete_group("Null Sprite");
    list.delete_group("General");
    const std::size_t before = frame().instances.size();
    frame().run_fast_loop(FastLoop::prepare_create_sprite, list.group_count(), [this] { frame().loop_prepare_create_sprite(); });
    return {frame().instances.begin() + static_cast<std::ptrdiff_t>(before), frame().instances.end()};
}
