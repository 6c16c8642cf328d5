// Pictures drawn enlarged over much of the screen, kept from one drawing to the next (under
// Xvfb): every drawing gives the screen that a first drawing of the same scene gives, pixel for
// pixel, whatever the blend, the colour, the place or the scroll.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/layer.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/kept_enlargement.h"
#include "tests/engine/objects/test_pictures.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int screen_width = 930, screen_height = 524;

struct View {
    double scroll_x = 0, scroll_y = 0;
};

class KeptEnlargementDraw : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (HasFatalFailure())
            return;
        std::mt19937 random(7);
        ground.resize(std::size_t(screen_width) * screen_height);
        for (std::uint32_t& pixel : ground)
            pixel = random() | 0xFF000000u;
        fill_randomly(type.picture(16, 8), random);
        fill_randomly(type.picture(16, 8, 0, 8, 4), random);
        type.table.add_direction(0, 0, 0, 100, false, 0);
        type.table.add_frame(0, 0, &type.pictures[0].image);
        type.table.add_direction(1, 0, 0, 100, false, 0);
        type.table.add_frame(1, 0, &type.pictures[1].image);
    }

    static void fill_randomly(TestPicture& picture, std::mt19937& random)
    {
        for (int y = 0; y < picture.image.height; ++y)
            for (int x = 0; x < picture.image.width; ++x)
                picture.set(x, y, std::uint32_t(random()));
    }

    // A cover stretched over the whole screen from the top left corner.
    std::unique_ptr<Active> cover()
    {
        std::unique_ptr<Active> active = type.make(0, 0);
        active->set_x_scale(screen_width / 16.0), active->set_y_scale(screen_height / 8.0);
        return active;
    }

    // The cover drawn over a screen of noise, under the view's scroll.
    Picture drawn(Active& active, const View& view)
    {
        return drawn_by([&] {
            glTranslated(-view.scroll_x, -view.scroll_y, 0);
            active.draw();
        });
    }

    // What the drawing gives over a screen of noise.
    Picture drawn_by(const std::function<void()>& draw)
    {
        glBindTexture(GL_TEXTURE_2D, target->texture());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, screen_width, screen_height, GL_RGBA, GL_UNSIGNED_BYTE,
                        ground.data());
        glLoadIdentity();
        draw();
        glLoadIdentity();
        return target->read();
    }

    // Overwrites the texture of the cover's picture without the picture knowing.
    void upload_behind_its_back(const std::uint32_t* pixels)
    {
        glBindTexture(GL_TEXTURE_2D, type.pictures[0].image.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 16, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }

    std::vector<std::uint32_t> ground;
    TestType type;
};

struct Scene {
    const char* name;
    std::function<void(Active&, View&)> set;
};

const Scene scenes[] = {
    {"over the whole screen", [](Active&, View&) {}},
    {"through the subtract blend", [](Active& a, View&) { a.set_shader(&subtract_shader); }},
    {"through the additive blend", [](Active& a, View&) { a.set_shader(&additive_shader); }},
    {"with a blend colour", [](Active& a, View&) { a.blend_color = Color(200, 120, 60, 150); }},
    {"half off the screen", [](Active& a, View&) { a.set_position(-300, 200); }},
    {"under a scroll of a fraction of a pixel",
     [](Active& a, View& v) { a.set_x_scale(40.3), a.set_y_scale(50.7), v.scroll_x = 12.5, v.scroll_y = -7.25; }},
    {"mirrored", [](Active& a, View&) { a.set_position(900, 0), a.set_x_scale(-45); }},
    {"around a hot spot", [](Active& a, View&) { a.set_animation(1), a.set_position(465, 262); }},
};

TEST_F(KeptEnlargementDraw, KeptDrawingsShowAsTheFirstDrawing)
{
    for (const Scene& scene : scenes) {
        View view;
        std::unique_ptr<Active> active = cover();
        scene.set(*active, view);
        const Picture first = drawn(*active, view);
        EXPECT_EQ(drawn(*active, view).rgba, first.rgba) << scene.name << ", seen again";
        EXPECT_EQ(drawn(*active, view).rgba, first.rgba) << scene.name << ", kept";
        EXPECT_EQ(drawn(*active, view).rgba, first.rgba) << scene.name << ", laid from the kept texture";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(KeptEnlargementDraw, EveryChangeShowsAsInAFirstDrawing)
{
    const Scene changes[] = {
        {"moves", [](Active& a, View&) { a.set_position(-40, 30); }},
        {"is scaled", [](Active& a, View&) { a.set_y_scale(100); }},
        {"turns", [](Active& a, View&) { a.set_angle(10); }},
        {"takes a blend colour", [](Active& a, View&) { a.blend_color = Color(255, 128, 255, 200); }},
        {"takes a blend shader", [](Active& a, View&) { a.set_shader(&subtract_shader); }},
        {"shows another picture", [](Active& a, View&) { a.set_animation(1); }},
        {"is scrolled", [](Active&, View& v) { v.scroll_x = 33; }},
        {"shrinks under a quarter of the screen", [](Active& a, View&) { a.set_x_scale(10), a.set_y_scale(10); }},
    };
    for (const Scene& change : changes) {
        View fresh_view;
        std::unique_ptr<Active> fresh = cover();
        change.set(*fresh, fresh_view);
        const Picture expected = drawn(*fresh, fresh_view);

        View view;
        std::unique_ptr<Active> active = cover();
        drawn(*active, view);
        drawn(*active, view);
        drawn(*active, view);
        change.set(*active, view);
        EXPECT_EQ(drawn(*active, view).rgba, expected.rgba) << change.name;
        EXPECT_EQ(drawn(*active, view).rgba, expected.rgba) << change.name << ", drawn again";
        EXPECT_EQ(drawn(*active, view).rgba, expected.rgba) << change.name << ", drawn a third time";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A texture changed behind the picture's back shows which drawings come from the kept texture.
// The first drawing uploads the picture, the second one sees the drawing for the first time and
// the third one keeps it.
TEST_F(KeptEnlargementDraw, OnlyLargeEnlargementsAreKept)
{
    const struct {
        const char* name;
        std::function<void(Active&)> set;
        bool kept;
    } cases[] = {
        {"a cover of the screen", [](Active&) {}, true},
        {"a quarter of the screen", [](Active& a) { a.set_x_scale(930 / 32.0), a.set_y_scale(524 / 16.0); }, true},
        {"less than a quarter of the screen", [](Active& a) { a.set_x_scale(28), a.set_y_scale(30); }, false},
        {"a turned cover", [](Active& a) { a.set_angle(90), a.set_position(0, 524); }, false},
    };
    for (const auto& c : cases) {
        View view;
        std::unique_ptr<Active> active = cover();
        c.set(*active);
        drawn(*active, view);
        drawn(*active, view);
        const Picture before = drawn(*active, view);
        const std::vector<std::uint32_t> green(16 * 8, 0xFF00FF00);
        upload_behind_its_back(green.data());
        EXPECT_EQ(drawn(*active, view).rgba == before.rgba, c.kept) << c.name;
        upload_behind_its_back(type.pictures[0].image.pixels);
    }
}

// A hidden object gives up its kept texture, a screen's worth of memory, and draws as before once
// it shows again.
TEST_F(KeptEnlargementDraw, AHiddenObjectHoldsNoKeptTexture)
{
    std::unique_ptr<Active> active = cover();
    active->set_shader(&subtract_shader);
    Layer layer(0, 1.0, 1.0, true);
    layer.instances.push_back(active.get());
    const auto layer_drawn = [&] { return drawn_by([&] { layer.draw(); }); };
    const Picture first = layer_drawn();
    layer_drawn();
    layer_drawn();
    ASSERT_NE(active->kept_enlargement, nullptr);

    active->visible = false;
    layer_drawn();
    EXPECT_EQ(active->kept_enlargement, nullptr);

    active->visible = true;
    for (const char* drawing : {"shown again", "seen again", "kept again"})
        EXPECT_EQ(layer_drawn().rgba, first.rgba) << drawing;
    EXPECT_NE(active->kept_enlargement, nullptr);
    layer.instances.clear();  // the layer does not own its instances
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
