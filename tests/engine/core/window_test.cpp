// The real window under a virtual X server: the render target presented letterboxed.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/core/glfw_window.h"
#include "engine/objects/frame_object.h"
#include "engine/objects/quick_backdrop.h"
#include "tests/support/fake_host.h"

namespace {

// A solid rectangle in logical coordinates, drawn with the current model-view matrix.
FrameObject* rectangle(int left, int top, int w, int h, Color fill)
{
    auto* backdrop = new QuickBackdrop("rectangle", left, top, 1);
    backdrop->width = w, backdrop->height = h;
    backdrop->fill_color = fill;
    return backdrop;
}

const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);

// Opens the window in its start and shows two layers: a fixed one and one that scrolls.
class ShowFrame : public Frame {
public:
    explicit ShowFrame(GameManager* manager) : Frame("Show", 930, 524, Color(0, 0, 255, 255), 0, manager) {}
    void on_start() override
    {
        manager->create_window(false);
        add_layer(1.0, 1.0, true);
        add_layer(0.0, 0.0, true);
        add_object(rectangle(200, 100, 100, 100, red), 0);
        add_object(rectangle(0, 0, 50, 50, green), 1);
        scroll_x = 100;
        scroll_y = 50;
    }
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run the tests under xvfb-run";
        window.set_hidden(true);
        manager = std::make_unique<GameManager>(window, clock, [](GameManager& m) {
            FrameTable table;
            table[0] = std::make_unique<ShowFrame>(&m);
            for (int i = 1; i < frame_count; ++i)
                table[i] = std::make_unique<Frame>("Idle", 930, 524, Color(), i, &m);
            return table;
        });
        ASSERT_TRUE(window.is_open()) << "the window did not open";
    }

    void resize(int width, int height)
    {
        glfwSetWindowSize(glfwGetCurrentContext(), width, height);
        for (int i = 0; i < 100; ++i) {
            glfwPollEvents();
            int w, h;
            window.framebuffer_size(w, h);
            if (w == width && h == height)
                return;
            glfwWaitEventsTimeout(0.01);
        }
        FAIL() << "the window did not take the size " << width << " x " << height;
    }

    // The colour shown at (x, y) from the top of the window's back buffer (its alpha is not shown).
    Color pixel(int x, int y)
    {
        int w, h;
        window.framebuffer_size(w, h);
        std::array<unsigned char, 4> rgba{};
        glReadBuffer(GL_BACK);
        glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return Color(rgba[0], rgba[1], rgba[2], 255);
    }

    FakeClock clock;
    GlfwWindow window;
    std::unique_ptr<GameManager> manager;
};

TEST_F(WindowTest, PresentsTheLogicalScreenAtItsOwnSize)
{
    manager->draw();
    EXPECT_EQ(manager->letterbox_width, 930);
    EXPECT_EQ(pixel(150, 100), red);    // the scrolled layer: 200, 100 minus the scroll 100, 50
    EXPECT_EQ(pixel(10, 10), green);    // the fixed layer ignores the scroll
    EXPECT_EQ(pixel(700, 400), blue);   // the frame's colour
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// At its own size the window shows the render target's pixels unchanged, edges included.
TEST_F(WindowTest, PresentsEveryPixelOfTheRenderTargetAtItsOwnSize)
{
    manager->draw();
    auto read = [](GLuint framebuffer) {
        std::vector<unsigned char> rgb(std::size_t(930) * 524 * 3);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        if (framebuffer == 0)
            glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 930, 524, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        return rgb;
    };
    const std::vector<unsigned char> drawn = read(manager->render_framebuffer);
    const std::vector<unsigned char> shown = read(0);
    EXPECT_TRUE(drawn == shown);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowTest, PresentsLetterboxedInAnotherSize)
{
    resize(800, 600);
    manager->draw();
    EXPECT_EQ(manager->letterbox_x, 0);
    EXPECT_EQ(manager->letterbox_y, 75);
    EXPECT_EQ(manager->letterbox_width, 800);
    EXPECT_EQ(manager->letterbox_height, 450);
    EXPECT_EQ(pixel(400, 30), Color(0, 0, 0, 255));   // the bar above
    EXPECT_EQ(pixel(400, 580), Color(0, 0, 0, 255));  // the bar below
    // Logical 150, 100 lands at 150 * 800 / 930, 75 + 100 * 450 / 524.
    EXPECT_EQ(pixel(129, 161), red);
    EXPECT_EQ(pixel(20, 75 + 20), green);
}

TEST_F(WindowTest, TheWindowOpensOnce)
{
    GLFWwindow* opened = glfwGetCurrentContext();
    manager->create_window(true);
    EXPECT_EQ(glfwGetCurrentContext(), opened);
    EXPECT_FALSE(manager->fullscreen);
}

TEST_F(WindowTest, ThePresentationKeepsTheDefaultBlend)
{
    manager->draw();
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// The drawing uses colour alone: the window's framebuffer holds no depth or stencil buffer, which
// the software renderer would otherwise keep beside the picture.
TEST_F(WindowTest, TheWindowHoldsColourOnly)
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    GLint depth = -1, stencil = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(stencil, 0);
}

// Full screen takes the desktop's red, green and blue depths and no alpha; a window keeps the
// window library's defaults, alpha among them.
struct PixelFormatCase {
    const char* mode;
    bool fullscreen;
    int alpha_bits;
};

void PrintTo(const PixelFormatCase& format, std::ostream* out)
{
    *out << format.mode;
}

class WindowPixelFormat : public testing::TestWithParam<PixelFormatCase> {};

TEST_P(WindowPixelFormat, AsksForAlphaOnlyInAWindow)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run the tests under xvfb-run";
    GlfwWindow window;
    window.set_hidden(true);
    ASSERT_TRUE(window.open(GetParam().fullscreen)) << "the window did not open";
    GLint alpha = -1;
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    EXPECT_EQ(alpha, GetParam().alpha_bits);
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowPixelFormat,
                         testing::Values(PixelFormatCase{"FullScreen", true, 0}, PixelFormatCase{"Windowed", false, 8}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
