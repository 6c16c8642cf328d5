// Drawing objects through shaders in tests: a game manager whose render target is an
// off-screen target, and a picture object whose box is its picture's rectangle.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/graphics/glsl_shader.h"
#include "engine/graphics/image.h"
#include "engine/objects/frame_object.h"
#include "tests/support/fake_host.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_picture.h"

// Draws its picture with its top-left corner at its position, tinted by its blend colour.
class PictureObject : public FrameObject {
public:
    // The picture is held by reference, not copied, so it must outlive this object. The tests
    // declare the TestPicture first for that reason.
    PictureObject(Image& picture, int left, int top) : FrameObject("picture", left, top, 1), image_(picture), box_(this)
    {
        // The size is read once, here; a picture resized afterwards would not change the object's
        // box.
        width = picture.width, height = picture.height;
    }
    CollisionBase* get_collision() override { return &box_; }
    void draw() override
    {
        glColor4ub(blend_color.r, blend_color.g, blend_color.b, blend_color.a);
        draw_image(&image_, x, y, 0.0, 1.0, 1.0, false, false);
    }

private:
    Image& image_;
    InstanceBox box_;
};

class ShaderTest : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // checked here before the target is used.
        if (HasFatalFailure())
            return;
        manager = std::make_unique<GameManager>(window, clock, [](GameManager& m) {
            FrameTable table;
            for (int i = 0; i < frame_count; ++i)
                table[i] = std::make_unique<Frame>("Idle", 930, 524, Color(0, 0, 0, 255), i, &m);
            return table;
        });
        // From here the manager's render target is the test's own, the same framebuffer that
        // expect_default_state() wants bound.
        manager->render_texture = target->texture();
        manager->render_framebuffer = target->framebuffer();
        set_shader_path(source_tree_path("game/data/shaders"));
    }
    void TearDown() override
    {
        // The shader path is not a member of the fixture and would carry over into the next test.
        set_shader_path(".");
        // The manager goes before the base class tears down what SetUp prepared, the reverse of
        // the order of creation.
        manager.reset();
        OffscreenTest::TearDown();
    }

    // The state every drawing step expects once a shader has ended.
    void expect_default_state()
    {
        GLint value = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        EXPECT_EQ(value, 0) << "a program is still current";
        const std::pair<GLenum, GLint> expected[] = {
            {GL_BLEND_SRC_RGB, GL_SRC_ALPHA},
            {GL_BLEND_SRC_ALPHA, GL_SRC_ALPHA},
            {GL_BLEND_DST_RGB, GL_ONE_MINUS_SRC_ALPHA},
            {GL_BLEND_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
            {GL_BLEND_EQUATION_RGB, GL_FUNC_ADD},
            {GL_BLEND_EQUATION_ALPHA, GL_FUNC_ADD},
            {GL_FRAMEBUFFER_BINDING_EXT, GLint(target->framebuffer())},
        };
        for (auto [name, wanted] : expected) {
            glGetIntegerv(name, &value);
            EXPECT_EQ(value, wanted) << "GL state " << name;
        }
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 930);
        EXPECT_EQ(viewport[3], 524);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        // Asked last, so that an error raised by one of the queries above is caught as well.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // The clock and window are handed to the manager, so they are declared before it and destroyed
    // after it.
    FakeClock clock;
    FakeWindow window;
    std::unique_ptr<GameManager> manager;
};
