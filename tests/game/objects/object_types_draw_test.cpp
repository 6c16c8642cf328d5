// Every generated object type in a frame, updated and drawn under Xvfb with the generated image
// bank.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/frame.h"
#include "engine/graphics/font.h"
#include "engine/graphics/glsl_shader.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "engine/objects/quick_backdrop.h"
#include "game/assets/image_bank.h"
#include "game/objects/object_type_list.h"
#include "game/objects/object_types.h"
#include "tests/game/assets/generated_bank.h"
#include "tests/support/gl_test_context.h"

namespace {

const char* const test_font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The colours that a picture drawn at its size over black leaves on the screen.
Picture over_black(const Image& image)
{
    Picture expected(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = *image.pixel_at(x, y);
            const unsigned alpha = pixel >> 24;
            std::uint8_t* out = &expected.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = static_cast<std::uint8_t>(((pixel >> (8 * channel)) & 255u) * alpha / 255);
        }
    return expected;
}

bool near(const Picture& shown, const Picture& expected, int tolerance)
{
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (!rgb_near(shown.at(x, y), expected.at(x, y), tolerance))
                return false;
    return true;
}

class ObjectTypesDraw : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(GeneratedBank::get().error, "");
        set_image_bank_path(GeneratedBank::get().path.string());
        set_shader_path(source_tree_path("game/data/shaders"));
        load_global_font(test_font);
    }

    // Adds the object as the frame's start would: backdrops to the layer's backdrops, the rest as
    // instances. The pictures of an animated object's current direction are decoded first, as the
    // game frame decodes the bank before it makes its objects, and its collision shape takes them.
    static void add(Frame& frame, FrameObject* object)
    {
        if (auto* active = dynamic_cast<Active*>(object)) {
            if (Direction* direction = active->get_direction_data())
                for (Image* image : direction->frames)
                    image->load();
            active->update_frame();
        }
        if (dynamic_cast<QuickBackdrop*>(object))
            frame.add_backdrop(object, 0);
        else
            frame.add_object(object, 0);
    }

    static std::unique_ptr<Frame> make_frame()
    {
        auto frame = std::make_unique<Frame>("Game", 930, 524, Color(0, 0, 0, 255), 2, nullptr);
        frame->add_layer(1.0, 1.0, true);
        return frame;
    }
};

TEST_F(ObjectTypesDraw, EveryTypeUpdatesAndDrawsInAFrameWithoutAnError)
{
    auto frame = make_frame();
    int x = 0;
    for (const ObjectTypeEntry& entry : object_type_list())
        add(*frame, entry.construct(x++ * 3, 200));
    testing::internal::CaptureStdout();
    frame->update(1.0f / 60.0f);
    frame->draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A visible animated object shows the picture of its start animation and direction, pixel for
// pixel, with its hot spot at its position; a hidden one shows nothing.
TEST_F(ObjectTypesDraw, AnAnimatedTypeShowsItsStartPictureUnlessItIsHidden)
{
    const int x = 400, y = 300;
    int checked = 0;
    for (const ObjectTypeEntry& entry : object_type_list()) {
        auto frame = make_frame();
        FrameObject* object = entry.construct(x, y);
        add(*frame, object);
        auto* active = dynamic_cast<Active*>(object);
        if (!active || active->shader || active->blend_color != Color(255, 255, 255, 255))
            continue;
        SCOPED_TRACE(std::string(entry.class_name));
        Image* image = active->get_image();
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image, active->get_direction_data()->frames.at(0)) << "the start picture is the one shown";
        int left = x - image->hot_x, top = y - image->hot_y;
        if (left < 0 || top < 0 || left + image->width > 930 || top + image->height > 524)
            continue;
        frame->draw();
        const Picture shown = target->read(left, top, image->width, image->height);
        EXPECT_TRUE(near(shown, active->visible ? over_black(*image) : Picture(image->width, image->height), 2))
            << (active->visible ? "the picture is not where its hot spot puts it" : "a hidden object shows");
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(ObjectTypesDraw, AHiddenObjectAnimatesAndCollidesLikeAVisibleOne)
{
    auto frame = make_frame();
    auto* player = new MapPlayer_78(300, 200);
    auto* target_symbol = new MapTarget_140(300, 200);
    add(*frame, player);
    add(*frame, target_symbol);
    ASSERT_FALSE(player->visible);
    ASSERT_TRUE(target_symbol->visible);
    EXPECT_TRUE(player->overlaps(target_symbol));
    for (int tick = 0; tick < 8; ++tick)
        frame->update(1.0f / 60.0f);
    EXPECT_EQ(player->frame_index, target_symbol->frame_index) << "both play their direction 1 at speed 25";
    EXPECT_GT(player->frame_index, 0);
}

}  // namespace
