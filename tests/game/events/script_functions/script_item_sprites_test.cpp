// Items in a room: picking them up and giving them their pictures.
#include <gmock/gmock.h>

#include "engine/graphics/image.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/image_cache.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/png_writer.h"

namespace {

class ItemSprites : public GameFrameTest {
protected:
    // An item at its home position, with its light, as the room loading leaves them.
    ItemSprite_129* item(const std::string& identifier, int x, int y, bool with_light = true)
    {
        auto* made = place<ItemSprite_129>(x, y);
        set_string(made, ItemSprite_129::identifier, identifier);
        set_value(made, ItemSprite_129::home_x, x);
        set_value(made, ItemSprite_129::home_y, y);
        if (with_light) {
            auto* light = place<ItemLight_168>(x, y);
            set_value(light, ItemLight_168::item, make_instance_ref(made).to_number());
            lights.push_back(light);
        }
        return made;
    }
    // Item pictures stay in the process-wide image cache, so each test uses names of its own.
    void write_item_picture(const std::string& identifier, int width, int height)
    {
        std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 255);
        world.write("World/Items/Items in Level/" + identifier + ".png", encode_png(rgba_png(width, height, rgba)));
    }
    std::vector<ItemLight_168*> lights;
};

TEST_F(ItemSprites, PickingUpGivesEachItemAGlowAndASound)
{
    ItemSprite_129* first = item("k", 100, 200);
    ItemSprite_129* second = item("k", 300, 120);
    EXPECT_EQ(result_text("f.sprite_item_pickup('k')"), "True");
    EXPECT_TRUE(first->destroying);
    EXPECT_TRUE(second->destroying);
    EXPECT_TRUE(lights[0]->destroying);
    EXPECT_FALSE(lights[1]->destroying);  // only the first item's light is found
    EXPECT_EQ(frame().foreach_object(loop_sprite_item_pickup), second);

    const SelectionList& glows = type_instances<GlowSmokeEffect_55>(frame());
    ASSERT_EQ(glows.size(), 2u);
    const ItemSprite_129* items[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto* glow = as_active(glows[i]);
        EXPECT_EQ(glow->x, items[i]->x);
        EXPECT_EQ(glow->y, items[i]->y + 8);
        EXPECT_EQ(glow->layer_index, items[i]->layer_index);
        EXPECT_EQ(glow->get_animation(), 14);
        EXPECT_EQ(glow->get_direction(), 6);
        EXPECT_EQ(value_of(glow, GlowSmokeEffect_55::sprite_layer), 2);
        EXPECT_EQ(value_of(glow, GlowSmokeEffect_55::transparency), 50);
        EXPECT_EQ(value_of(glow, GlowSmokeEffect_55::fading_speed), 3);
        EXPECT_EQ(glow->shader, &additive_shader);
        EXPECT_DOUBLE_EQ(glow->x_scale, 1.35);
        EXPECT_DOUBLE_EQ(glow->y_scale, 1.35);
    }
    const SelectionList& sounds = type_instances<SFXEmitter_153>(frame());
    ASSERT_EQ(sounds.size(), 2u);
    for (FrameObject* sound : sounds) {
        EXPECT_EQ(string_of(sound, SFXEmitter_153::sound), "Item Pickup");
        EXPECT_EQ(sound->layer_index, 0);
    }
}

TEST_F(ItemSprites, PickingUpNothingCreatesNothing)
{
    ItemSprite_129* lonely = item("lonely", 100, 100, false);
    EXPECT_EQ(result_text("f.sprite_item_pickup('k')"), "False");
    EXPECT_EQ(result_text("f.sprite_item_pickup('lonely')"), "False");  // its light is missing
    EXPECT_FALSE(lonely->destroying);
    EXPECT_TRUE(type_instances<GlowSmokeEffect_55>(frame()).empty());
    EXPECT_TRUE(type_instances<SFXEmitter_153>(frame()).empty());
}

TEST_F(ItemSprites, LoadingThePictureCentresItAtTheItemsHome)
{
    write_item_picture("odd key", 31, 17);
    ItemSprite_129* key = item("odd key", 200, 150);
    key->set_position(400, 40);  // moved away from home
    EXPECT_EQ(result_text("f.sprite_item_load_image('odd key')"), "True");
    ASSERT_NE(key->image, nullptr);
    EXPECT_EQ(key->image->hot_x, 15);  // 31 and 17 halved, truncated
    EXPECT_EQ(key->image->hot_y, 8);
    EXPECT_EQ(key->x, 200);
    EXPECT_EQ(key->y, 150);
    EXPECT_TRUE(lights[0]->visible);
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 0);

    // The second time the picture comes from the image cache.
    Image* cached = key->cached_image;
    ASSERT_NE(image_cache().find(key->file_name), nullptr);
    EXPECT_EQ(result_text("f.sprite_item_load_image('odd key')"), "True");
    EXPECT_EQ(key->cached_image, cached);
}

TEST_F(ItemSprites, AMissingPictureStillBringsTheItemHome)
{
    ItemSprite_129* gem = item("missing gem", 220, 180);
    gem->set_position(10, 10);
    EXPECT_EQ(result_text("f.sprite_item_load_image('missing gem')"), "False");
    EXPECT_EQ(gem->image, nullptr);
    EXPECT_EQ(gem->x, 220);
    EXPECT_EQ(gem->y, 180);
    EXPECT_TRUE(lights[0]->visible);
}

TEST_F(ItemSprites, AnItemThatHasAPictureCountsWithoutItsLight)
{
    write_item_picture("shown ring", 8, 8);
    ItemSprite_129* ring = item("shown ring", 50, 60, false);
    ring->load("World/Items/Items in Level/shown ring.png");
    ASSERT_NE(ring->image, nullptr);
    ring->set_position(1, 2);
    EXPECT_EQ(result_text("f.sprite_item_load_image('shown ring')"), "True");
    EXPECT_EQ(ring->x, 1);  // nothing was loaded or moved
    EXPECT_EQ(result_text("f.sprite_item_load_image('no such item')"), "False");
}

// An identifier names a picture of the world's item folder; one that leads out of that folder but
// stays in the world names the picture there, one that leads outside the world loads nothing (not
// even the picture it names, beside the world here).
TEST_F(ItemSprites, OnlyAnIdentifierThatLeadsOutsideTheWorldLoadsNothing)
{
    write_item_picture("escape", 8, 8);
    world.write("escape.png", world.read("World/Items/Items in Level/escape.png"));
    const struct {
        const char* identifier;
        bool loaded;
    } cases[] = {{"../Items in Level/escape", true}, {"../../../escape", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        ItemSprite_129* named = item(c.identifier, 30, 40);
        testing::internal::CaptureStdout();
        EXPECT_EQ(result_text(std::string("f.sprite_item_load_image('") + c.identifier + "')"),
                  c.loaded ? "True" : "False");
        const std::string printed = testing::internal::GetCapturedStdout();
        if (c.loaded) {
            EXPECT_EQ(printed, "");
            ASSERT_NE(named->image, nullptr);
            EXPECT_EQ(named->image->width, 8);
        } else {
            EXPECT_EQ(printed, std::string("Refusing a path outside the world folder: ") + c.identifier + "\n");
            EXPECT_EQ(named->image, nullptr);
        }
    }
}

}  // namespace
