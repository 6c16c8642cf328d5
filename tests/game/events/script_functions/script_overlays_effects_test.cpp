// Overlay pictures and fades, the earthquake, screen borders and decoration visibility.
#include <gmock/gmock.h>

#include "engine/graphics/shaders.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/png_writer.h"

namespace {

// Drives the overlay, earthquake, border and decoration script functions through the fixture's
// frame and checks what they leave in its objects. Each test places or fetches objects, evaluates
// a script call as text with result_text, then reads positions, values, shaders or layer order
// directly. No test here runs a tick after the call, so the checks see only what the call itself
// did: a fade appears as a stored step, not as a changed picture. Cases within one test share the
// frame, so earlier calls can affect later rows.
class OverlaysEffects : public GameFrameTest {
protected:
    Overlay_166* overlay() { return first_instance<Overlay_166>(frame()); }
};

TEST_F(OverlaysEffects, TransparencyIsKeptWithinTheAlphaRange)
{
    // The expected alpha is 255 minus the transparency, kept within 0 to 255: 100 gives 155, 300
    // would give -45 and becomes 0, and -20 would give 275 and becomes 255. The lowest 32-bit
    // integer is included because subtracting it from 255 overflows an int.
    struct Case {
        const char* transparency;
        int alpha;
    } cases[] = {{"0", 255}, {"100", 155}, {"255", 0}, {"300", 0}, {"-20", 255}, {"-2147483648", 255}};
    for (const Case& c : cases) {
        // A running fade is planted before each call, so the zero checked below must come from the
        // call and not from the previous case.
        set_value(overlay(), Overlay_166::fade_step, 9);
        result_text(std::string("f.overlay_set_transparency(") + c.transparency + ")");
        EXPECT_EQ(overlay()->blend_color.a, c.alpha) << c.transparency;
        EXPECT_EQ(value_of(overlay(), Overlay_166::fade_step), 0) << c.transparency;  // the fade stops
    }
    result_text("f.overlay_fade(5)");
    EXPECT_EQ(value_of(overlay(), Overlay_166::fade_step), 5);
    result_text("f.overlay_fade(-3)");
    EXPECT_EQ(value_of(overlay(), Overlay_166::fade_step), -3);
}

TEST_F(OverlaysEffects, OverlayImagesGoJustBehindTheOverlay)
{
    std::vector<std::uint8_t> rgba(16 * 8 * 4, 200);
    world.write("World/Overlays/Dawn Sky.png", encode_png(rgba_png(16, 8, rgba)));
    // The fairy has to be placed after this move: the order within a layer is the drawing order,
    // and the test needs the overlay to have a neighbour on both sides.
    overlay()->set_layer(11);  // where the game start puts it
    auto* in_front = place<Fairy_115>(0, 0, 11);  // something drawn in front of the overlay
    result_text("f.overlay_image_create('Dawn Sky')");
    // This is a reference to the frame's own list, so the second image shows up in it below
    // without another lookup.
    const SelectionList& images = type_instances<OverlayImage_183>(frame());
    ASSERT_EQ(images.size(), 1u);
    auto* older = as_picture(images[0]);
    EXPECT_EQ(older->layer_index, 11);
    ASSERT_NE(older->image, nullptr);
    EXPECT_EQ(older->image->width, 16);
    EXPECT_EQ(older->blend_color.a, 0);  // hidden until the overlay events fade it in
    EXPECT_EQ(value_of(older, OverlayImage_183::transparency), 255);
    EXPECT_EQ(value_of(older, OverlayImage_183::fade_step), -1);
    EXPECT_THAT(*frame().layer_instances(11), testing::ElementsAre(older, overlay(), in_front));

    // A missing picture still makes an object, only without an image. It goes directly behind the
    // overlay too, and so in front of the older image.
    result_text("f.overlay_image_create('No Such Picture')");
    ASSERT_EQ(images.size(), 2u);
    auto* newer = as_picture(images[1]);
    EXPECT_EQ(newer->image, nullptr);
    EXPECT_THAT(*frame().layer_instances(11), testing::ElementsAre(older, newer, overlay(), in_front));

    // Deleting destroys nothing at once: it turns the step of every overlay image from -1, fading
    // in, to 2, fading out, whether or not the image has a picture.
    result_text("f.overlay_image_delete()");
    EXPECT_EQ(value_of(older, OverlayImage_183::fade_step), 2);
    EXPECT_EQ(value_of(newer, OverlayImage_183::fade_step), 2);
}

// An overlay name that leads out of the overlay folder into another folder of the world shows the
// picture there; one that leads outside the world loads nothing.
TEST_F(OverlaysEffects, OnlyAnOverlayNameThatLeadsOutsideTheWorldLoadsNothing)
{
    // A real picture is put where the second name leads, so a null image there comes from the
    // refusal and not from a missing file.
    world.write("Inventory (Red).png", world.read("World/Items/Inventory (Red).png"));
    const struct {
        const char* name;
        bool loaded;
    } cases[] = {{"../Items/Inventory (Red)", true}, {"../../Inventory (Red)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        result_text(std::string("f.overlay_image_create('") + c.name + "')");
        const std::string printed = testing::internal::GetCapturedStdout();
        const SelectionList& images = type_instances<OverlayImage_183>(frame());
        ASSERT_FALSE(images.empty());
        // The image made by the previous case is still in the list, so the last entry is the one
        // this call created. A refused name also adds an object, just with no picture.
        const Image* shown = as_picture(images.back())->image.get();
        if (c.loaded) {
            EXPECT_EQ(printed, "");
            EXPECT_NE(shown, nullptr);
        } else {
            EXPECT_EQ(printed, std::string("Refusing a path outside the world folder: ") + c.name + "\n");
            EXPECT_EQ(shown, nullptr);
        }
    }
}

TEST_F(OverlaysEffects, AnEarthquakeShakesTheScreenAndRestartsTheShakingScenery)
{
    auto* shaking = place<SimpleAnimation_148>(10, 10);
    shaking->set_animation(19);
    shaking->force_frame(3);
    auto* restarting = place<SimpleAnimation_148>(20, 10);
    restarting->set_animation(19);
    auto* calm = place<SimpleAnimation_148>(30, 10);
    calm->set_animation(12);
    // The two expected speeds are drawn in advance, and the same seed is then set again so that
    // the call repeats the draws. This holds only if the call draws first for the scenery placed
    // first and makes no other draw before or between the two.
    set_random_seed(1234);
    const int first_speed = 70 + randrange(30);
    const int second_speed = 70 + randrange(30);
    set_random_seed(1234);

    result_text("f.effect_earthquake(5)");
    const SelectionList& effects = type_instances<GlowSmokeEffect_55>(frame());
    ASSERT_EQ(effects.size(), 1u);
    auto* quake = as_active(effects[0]);
    EXPECT_EQ(quake->x, 400);
    EXPECT_EQ(quake->y, 256);
    EXPECT_EQ(quake->layer_index, 7);
    EXPECT_EQ(value_of(quake, GlowSmokeEffect_55::sprite_layer), 3);
    EXPECT_EQ(quake->x_scale, 32);
    EXPECT_EQ(quake->y_scale, 32);
    EXPECT_EQ(value_of(quake, GlowSmokeEffect_55::fading_speed), 5);
    EXPECT_EQ(quake->get_animation(), 20);
    EXPECT_EQ(quake->shader, &offset_shader);
    EXPECT_EQ(quake->get_shader_parameter("width"), 0);
    EXPECT_EQ(quake->get_shader_parameter("height"), 0);
    EXPECT_EQ(value_of(quake, GlowSmokeEffect_55::distortion), 1);
    EXPECT_EQ(value_of(quake, GlowSmokeEffect_55::room_bound), 0);
    EXPECT_EQ(value_of(quake, GlowSmokeEffect_55::followed_sensor), -1);  // the constructor's values stay
    const SelectionList& sounds = type_instances<SFXEmitter_153>(frame());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(string_of(sounds[0], SFXEmitter_153::sound), "Earthquake");
    EXPECT_EQ(sounds[0]->layer_index, 2);

    // Only the two objects showing animation 19 get a new speed; the one with animation 12 keeps
    // -1, meaning none is forced.
    EXPECT_EQ(shaking->forced_speed, first_speed);
    EXPECT_EQ(restarting->forced_speed, second_speed);
    EXPECT_EQ(shaking->forced_frame, -1);
    EXPECT_EQ(shaking->frame_index, 3);  // the forced frame becomes the current one
    EXPECT_EQ(restarting->frame_index, 0);
    EXPECT_EQ(calm->forced_speed, -1);
}

TEST_F(OverlaysEffects, BordersAreAskedForBySide)
{
    // The order matters: the asked column below is an index into this array.
    FrameObject* borders[] = {first_instance<TopBorder_105>(frame()), first_instance<RightBorder_108>(frame()),
                              first_instance<BottomBorder_106>(frame()), first_instance<LeftBorder_107>(frame())};
    // The four borders keep their flag in the same slot; the name is the top border's.
    static_assert(RightBorder_108::solid == TopBorder_105::solid && BottomBorder_106::solid == TopBorder_105::solid &&
                  LeftBorder_107::solid == TopBorder_105::solid);
    struct Case {
        const char* side;
        int asked;  // index into borders, -1 for none
    } cases[] = {{"Top", 0}, {"Right", 1}, {"Bottom", 2}, {"Left", 3}, {"top", -1}, {"Middle", -1}};
    // The flags are cleared for each case because an earlier side's flag would otherwise remain
    // and fail the check that only the asked border is set. Side names are case-sensitive, so
    // "top" sets none.
    for (const Case& c : cases) {
        for (FrameObject* border : borders)
            set_value(border, TopBorder_105::solid, 0);
        result_text(std::string("f.border_create('") + c.side + "')");
        result_text(std::string("f.border_create('") + c.side + "')");  // twice is the same as once
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(value_of(borders[i], TopBorder_105::solid), i == c.asked ? 1 : 0) << c.side << " " << i;
    }
}

TEST_F(OverlaysEffects, DecorationsAreShownAndHiddenByIdentifier)
{
    auto* fern = place<Object_62>(10, 10);
    set_string(fern, Object_62::identifier, "fern");
    // Both decorations stand at the same spot, leaving the identifier as the only thing that tells
    // them apart.
    auto* stone = place<Object_62>(10, 10);
    set_string(stone, Object_62::identifier, "stone");
    struct Case {
        const char* expression;
        bool fern_visible;
    } cases[] = {
        {"f.object_set_visibility('fern', 'False')", false}, {"f.object_set_visibility('fern', 'true')", false},
        {"f.object_set_visibility('Fern', 'True')", false},  {"f.object_set_visibility('fern', True)", true},
        {"f.object_set_visibility('fern', 'false')", true},  {"f.object_set_visibility('fern', False)", false},
    };
    // The rows depend on their order, as each starts from the visibility the last one left. The
    // fern is hidden by 'False', stays hidden through 'true' and the misspelt 'Fern', is shown by
    // True, and stays shown through 'false', which shows that lower-case text changes nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(result_text(c.expression), "None");
        EXPECT_EQ(fern->visible, c.fern_visible) << c.expression;
        EXPECT_TRUE(stone->visible) << c.expression;
    }
}

}  // namespace
