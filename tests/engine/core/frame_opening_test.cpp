// The start of a frame's drawing kept from one drawing to the next (under Xvfb): whatever changed,
// the screen is the one a first drawing of the same scene gives.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/frame.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/quick_backdrop.h"
#include "tests/engine/objects/test_pictures.h"
#include "tests/support/gl_test_context.h"

namespace {

// A sky on the first layer, scaled over the screen with linear filtering, and a figure in front
// of it on the second.
struct Scene {
    // The sky's 4x4 picture is stretched by 232.5 and 131 to cover 930x524. The objects are
    // released from their unique_ptr because the frame takes raw pointers.
    explicit Scene(TestType& type)
    {
        frame.add_layer(1.0, 1.0, true);
        frame.add_layer(1.0, 1.0, true);
        sky = type.make(0, 0).release();
        sky->set_x_scale(930 / 4.0);
        sky->set_y_scale(524 / 4.0);
        frame.add_object(sky, 0);
        figure = type.make(300, 200, false, 1).release();
        frame.add_object(figure, 1);
    }

    Frame frame{"scene", 930, 524, Color(20, 40, 80, 255), 0, nullptr};
    // Borrowed from the frame, so that the cases can change the objects after they were added.
    Active* sky;
    Active* figure;
};

class FrameOpeningDraw : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the pictures would be made with no context to draw in.
        if (HasFatalFailure())
            return;
        TestPicture& ramp = type.picture(4, 4);
        // Green rises by 60 per column and alpha by 70 per row, from 40 to 250. All sixteen pixels
        // differ, so a shifted or rescaled sky shows, and the background shows through them, so a
        // change behind the sky does too.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ramp.set(x, y, Color(255, 60 * x, 0, 40 + 70 * y));
        type.table.add_direction(0, 0, 0, 100, false, 0);
        type.table.add_frame(0, 0, &ramp.image);
        type.table.add_direction(1, 0, 0, 100, false, 0);
        type.table.add_frame(1, 0, &type.picture(8, 8, 0xFF00FF00).image);
        // Used by the case that changes the sky's picture. It is as large as the ramp, so the
        // picture changes but the area covered does not.
        type.table.add_direction(2, 0, 0, 100, false, 0);
        type.table.add_frame(2, 0, &type.picture(4, 4, 0x80FFFFFF).image);
    }

    Picture drawn(Frame& frame)
    {
        frame.draw();
        return target->read();
    }

    TestType type;
};

TEST_F(FrameOpeningDraw, EveryChangeShowsAsInAFirstDrawing)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"nothing changes", [](Scene&) {}},
        {"the figure in front moves", [](Scene& s) { s.figure->set_position(420, 100); }},
        {"the sky moves", [](Scene& s) { s.sky->set_position(3, -2); }},
        {"the sky is scaled", [](Scene& s) { s.sky->set_y_scale(60); }},
        {"the sky turns", [](Scene& s) { s.sky->set_angle(10); }},
        {"the sky's blend colour", [](Scene& s) { s.sky->blend_color = Color(255, 128, 255, 200); }},
        {"the sky's shader", [](Scene& s) { s.sky->set_shader(&subtract_shader); }},
        {"the sky's picture", [](Scene& s) { s.sky->set_animation(2); }},
        {"the sky hides", [](Scene& s) { s.sky->set_visible(false); }},
        {"the background colour", [](Scene& s) { s.frame.set_background_color(0x204060); }},
        {"the view scrolls", [](Scene& s) { s.frame.scroll_x = 7, s.frame.scroll_y = 3; }},
        {"the first layer scrolls with the view",
         [](Scene& s) { s.frame.layers[0]->scroll_coef_x = 0.5, s.frame.scroll_x = 40; }},
        {"the first layer hides", [](Scene& s) { s.frame.layers[0]->visible = false; }},
        {"a figure on the first layer in front of the sky",
         [](Scene& s) { s.frame.move_to_layer(s.figure, 0); }},
        {"a backdrop behind the sky", [](Scene& s) {
             // Added to the sky's own layer, where backdrops are drawn before the objects, so the
             // band shows through the sky.
             auto* backdrop = new QuickBackdrop("Band", 0, 100, 9);
             backdrop->fill_color = Color(255, 255, 0, 255);
             backdrop->width = 930, backdrop->height = 20;
             s.frame.add_backdrop(backdrop, 0);
         }},
    };
    // The expected screen comes from a scene changed before its first drawing, which has nothing
    // kept to reuse. The other scene is drawn twice, so that its opening is kept, and only then
    // changed. The first comparison catches an old opening used after the change, the second a
    // wrong one kept from the changed drawing.
    for (const Case& c : cases) {
        Scene fresh(type);
        c.change(fresh);
        const Picture expected = drawn(fresh.frame);

        Scene kept(type);
        drawn(kept.frame);
        drawn(kept.frame);
        c.change(kept);
        EXPECT_EQ(drawn(kept.frame).rgba, expected.rgba) << c.name;
        EXPECT_EQ(drawn(kept.frame).rgba, expected.rgba) << c.name << ", drawn again";
    }
    // OpenGL holds an error until it is asked for, so one check here covers the drawings of all
    // cases.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Pixels changed behind the key's back show that a drawing copies the one before. (The first
// drawing uploads the sky's texture, which the second one's key holds.)
TEST_F(FrameOpeningDraw, UnchangedSkyIsCopiedNotDrawn)
{
    Scene scene(type);
    drawn(scene.frame);
    const Picture first = drawn(scene.frame);
    // The pixel is changed both in the picture and, below, in its texture, so neither a new upload
    // nor a new drawing could bring the old colour back. A redrawn sky would show a black corner;
    // an equal screen means that it was copied.
    type.pictures.front().set(0, 0, Color(0, 0, 0, 255));
    glBindTexture(GL_TEXTURE_2D, type.pictures.front().image.texture);
    const std::uint32_t black = Color(0, 0, 0, 255).to_int();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &black);
    EXPECT_EQ(drawn(scene.frame).rgba, first.rgba);
}

}  // namespace
