// What the game's GLSL shaders draw, compared with reference pictures, and the copy of the
// screen under each object that shaders reading the background get, also in frames drawn and
// presented one after the other.
#include <cmath>
#include <functional>
#include <string>

#include "engine/graphics/shaders.h"
#include "tests/engine/graphics/shader_fixture.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/temp_dir.h"

namespace {

using PixelRule = std::function<Color(int x, int y)>;

void fill(TestPicture& picture, const PixelRule& rule)
{
    for (int y = 0; y < picture.image.height; ++y)
        for (int x = 0; x < picture.image.width; ++x)
            picture.set(x, y, rule(x, y));
}

// Ramps of red across and green down, blue checks, over 96 x 64 pixels.
Color ramps_and_checks(int x, int y)
{
    return Color(x * 255 / 95, y * 255 / 63, (x / 8 + y / 8) % 2 * 200, 255);
}

// The scene every reference starts from.
void draw_backdrop(TestPicture& backdrop)
{
    fill(backdrop, ramps_and_checks);
    backdrop.image.draw(0, 0, 0, 1, 1, false, false, 0);
}

// Many hues and brightnesses, a transparent corner and a half-transparent band at the bottom.
Color colourful(int x, int y)
{
    const int alpha = x < 8 && y < 8 ? 0 : y >= 24 ? 128 : 255;
    return Color(x * 5, 255 - y * 7, (x * y * 3) % 256, alpha);
}

struct ReferenceCase {
    std::string name;  // the reference is "shader_<name>.png"
    GLSLShader* shader;
    PixelRule picture;
    std::vector<std::pair<std::string, double>> parameters;
};

void PrintTo(const ReferenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameShaderPicture : public ShaderTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(GameShaderPicture, MatchesTheReference)
{
    const ReferenceCase& c = GetParam();
    TestPicture backdrop(96, 64, Color()), picture(48, 32, Color());
    draw_backdrop(backdrop);
    fill(picture, c.picture);
    PictureObject object(picture.image, 24, 16);
    object.set_shader(c.shader);
    for (const auto& [name, value] : c.parameters)
        object.set_shader_parameter(name, value);
    ::testing::internal::CaptureStdout();
    object.draw();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(c.shader->program, 0u);
    expect_default_state();
    EXPECT_TRUE(matches_reference(target->read(0, 0, 96, 64),
                                  source_tree_path("tests/engine/graphics/references/shader_" + c.name + ".png")));
}

double packed(Color colour)
{
    return static_cast<std::int32_t>(colour.to_int());
}

INSTANTIATE_TEST_SUITE_P(
    Shaders, GameShaderPicture,
    ::testing::Values(
        ReferenceCase{"monochrome", &monochrome_shader, colourful, {}},
        // Red shows as blue, green as red, blue as green.
        ReferenceCase{"colormixer",
                      &mixer_shader,
                      colourful,
                      {{"r", packed(Color(0, 0, 255, 255))}, {"g", packed(Color(255, 0, 0, 0))},
                       {"b", packed(Color(0, 255, 0, 0))}}},
        ReferenceCase{"hue", &hue_shader, colourful, {{"fHue", 2.0}}},
        ReferenceCase{"offset",
                      &offset_shader,
                      [](int x, int y) {
                          return Color(128 + int(127 * std::sin(x / 3.0)), 128 + int(127 * std::cos(y / 3.0)), 0,
                                       x < 4 ? 0 : 255);
                      },
                      {{"width", 6.0}, {"height", 4.0}}},
        ReferenceCase{"dodgeblur_across",
                      &dodgeblur_shader,
                      [](int x, int y) { return Color(x * 4, x * 4, y * 6, 255); },
                      {{"radius", 8.0}, {"vertical", 0.0}}},
        ReferenceCase{"dodgeblur_down",
                      &dodgeblur_shader,
                      [](int x, int y) { return Color(x * 4, x * 4, y * 6, 255); },
                      {{"radius", 8.0}, {"vertical", 1.0}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShaderTest, MixerWithPureChannelsLeavesThePictureAsItIs)
{
    TestPicture picture(48, 32, Color());
    fill(picture, colourful);
    PictureObject plain(picture.image, 0, 0), mixed(picture.image, 60, 0);
    mixed.set_shader(&mixer_shader);
    mixed.set_shader_color("r", Color(255, 0, 0, 0));
    mixed.set_shader_color("g", Color(0, 255, 0, 0));
    mixed.set_shader_color("b", Color(0, 0, 255, 0));
    plain.draw();
    mixed.draw();
    Picture left = target->read(0, 0, 48, 32), right = target->read(60, 0, 48, 32);
    for (std::size_t i = 0; i < left.rgba.size(); ++i)
        ASSERT_NEAR(left.rgba[i], right.rgba[i], 1) << "byte " << i;
}

// A shader that shows the copy of the screen under the object inverted.
constexpr const char* invert_vertex =
    "#version 120\nvoid main() { gl_TexCoord[1] = gl_MultiTexCoord1; gl_Position = ftransform(); }\n";
constexpr const char* invert_fragment =
    "#version 120\nuniform sampler2D background_texture;\n"
    "void main() { gl_FragColor = vec4(1.0 - texture2D(background_texture, gl_TexCoord[1].st).rgb, 1.0); }\n";

struct Translation {
    std::string name;
    int x, y;
};

class BackgroundCopy : public ShaderTest, public ::testing::WithParamInterface<Translation> {};

// Each object inverts what lies under its own box when it is drawn, so where two boxes overlap
// the second object's copy holds the first one's output and the screen shows the original.
TEST_P(BackgroundCopy, EachObjectCopiesTheScreenUnderItsOwnBox)
{
    const Translation& shift = GetParam();
    TempDir folder;
    folder.write("invert.vert", invert_vertex);
    folder.write("invert.frag", invert_fragment);
    set_shader_path(folder.path().string());
    GLSLShader invert("invert", true);

    TestPicture backdrop(96, 64, Color()), white(20, 20, Color(255, 255, 255, 255));
    draw_backdrop(backdrop);
    const Picture before = target->read(0, 0, 96, 64);
    PictureObject first(white.image, 10, 10), second(white.image, 20, 20), edge(white.image, 2, 40);
    glPushMatrix();
    glTranslated(shift.x, shift.y, 0.0);
    for (PictureObject* object : {&first, &second, &edge}) {
        object->set_shader(&invert);
        object->draw();
    }
    glPopMatrix();
    expect_default_state();

    const Picture after = target->read(0, 0, 96, 64);
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            int covering = 0;
            for (const PictureObject* object : {&first, &second, &edge}) {
                const int left = object->x + shift.x, top = object->y + shift.y;
                covering += x >= left && x < left + 20 && y >= top && y < top + 20;
            }
            for (int channel = 0; channel < 3; ++channel) {
                const int original = before.at(x, y)[channel];
                const int expected = covering % 2 ? 255 - original : original;
                if (std::abs(after.at(x, y)[channel] - expected) > 1 && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << channel << " is "
                                  << int(after.at(x, y)[channel]) << ", expected " << expected;
            }
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, BackgroundCopy,
                         ::testing::Values(Translation{"Fixed", 0, 0}, Translation{"Scrolled", -7, -5}),
                         [](const auto& info) { return info.param.name; });

// A frame whose one layer scrolls by half a pixel across and down: the backdrop, and over part of
// it an object drawn through the offset shader without a push, which shows the copy of the screen
// under it as it is.
class HalfPixelScene : public Frame {
public:
    HalfPixelScene(GameManager* manager, Image& backdrop, Image& cover)
        : Frame("Scene", 930, 524, Color(0, 0, 0, 255), 0, manager), backdrop_(backdrop), cover_(cover)
    {
    }
    void on_start() override
    {
        manager->create_window(false);
        add_layer(0.5, 0.5, true);
        scroll_x = scroll_y = 1;
        add_object(new PictureObject(backdrop_, 0, 0), 0);
        auto* shaded = new PictureObject(cover_, 24, 16);
        shaded->set_shader(&offset_shader);
        add_object(shaded, 0);
    }

private:
    Image& backdrop_;
    Image& cover_;
};

// The game's manager drawing that scene into its own render target and presenting it.
class PresentedScene : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (HasFatalFailure())
            return;
        set_shader_path(source_tree_path("game/data/shaders"));
        fill(backdrop, ramps_and_checks);
        manager = std::make_unique<GameManager>(window, clock, [this](GameManager& m) {
            FrameTable table;
            table[0] = std::make_unique<HalfPixelScene>(&m, backdrop.image, cover.image);
            for (int i = 1; i < frame_count; ++i)
                table[i] = std::make_unique<Frame>("Idle", 930, 524, Color(0, 0, 0, 255), i, &m);
            return table;
        });
        ASSERT_TRUE(manager->window_open);
    }
    void TearDown() override
    {
        if (manager) {
            glDeleteFramebuffersEXT(1, &manager->render_framebuffer);
            glDeleteTextures(1, &manager->render_texture);
        }
        manager.reset();
        set_shader_path(".");
        GlTest::TearDown();
    }

    Picture drawn() const
    {
        Picture picture(96, 64);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, manager->render_framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> rows(picture.rgba.size());
        glReadPixels(0, 524 - 64, 96, 64, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        for (int y = 0; y < 64; ++y)  // GL's rows run bottom to top
            std::copy_n(&rows[std::size_t(63 - y) * 96 * 4], 96 * 4, &picture.rgba[std::size_t(y) * 96 * 4]);
        return picture;
    }

    TestPicture backdrop{96, 64, Color()}, cover{48, 32, Color(128, 128, 0, 255)};
    FakeClock clock;
    GlTestWindow window;
    std::unique_ptr<GameManager> manager;
};

// Presenting the screen texel for pixel must not change how the next frame's copy of it is
// filtered: with the layer half a pixel off, that copy blends neighbouring pixels.
TEST_F(PresentedScene, TheNextFrameCopiesTheScreenFilteredAsTheFirst)
{
    manager->draw();
    const Picture first = drawn();
    manager->draw();
    const Picture second = drawn();
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            if (first.at(x, y) != second.at(x, y) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << " changed from the first frame to the second";
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(
        matches_reference(second, source_tree_path("tests/engine/graphics/references/shader_offset_half_pixel.png")));

    glBindTexture(GL_TEXTURE_2D, manager->render_texture);
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, filter, &value);
        EXPECT_EQ(value, GL_LINEAR) << "the render target's filtering after the presentation";
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace
