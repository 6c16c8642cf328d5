// Shaders: the special blends, compiling GLSL programs from the shader folder once, the failures
// of that, and the uniforms the game's shaders receive from the object's parameters.
#include "engine/graphics/shaders.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/graphics/background_copy.h"
#include "tests/engine/graphics/shader_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Allows each channel to differ by 2, because blending in 8-bit channels rounds: 200 * (1 -
// 128/255) is 99.6, and the test expects 100.
bool near(const Rgba& a, const Rgba& b)
{
    return rgb_near(a, b, 2);
}

// Runs a shader through a real object draw and gives back one blended pixel, so that each test can
// compare it with a result worked out by hand.
class BlendShader : public ShaderTest {
protected:
    // Draws a 4 x 4 picture of the colour through the shader over a 4 x 4 square of the base.
    Rgba draw_over(Shader& shader, Color base, Color colour)
    {
        TestPicture under(4, 4, base), over(4, 4, colour);
        // The base goes down first and without a shader, so the pixel read back holds exactly one
        // blend through the shader under test.
        under.image.draw(20, 20, 0, 1, 1, false, false, 0);
        PictureObject object(over.image, 20, 20);
        object.set_shader(&shader);
        object.draw();
        // Pixel (21, 21) lies one pixel inside the squares that start at (20, 20), away from their
        // edges.
        return target->read(21, 21, 1, 1).at(0, 0);
    }
};

// Worked through: red 200 * (1 - 128/255) = 99.6, green 100 * (1 - 1) = 0, blue 50 * (1 - 0) = 50.
TEST_F(BlendShader, SubtractDarkensWhatLiesBelow)
{
    // Each channel below is multiplied by one minus the picture's channel.
    EXPECT_PRED2(near, draw_over(subtract_shader, Color(200, 100, 50, 255), Color(128, 255, 0, 255)),
                 (Rgba{100, 0, 50, 255}));
    expect_default_state();
}

TEST_F(BlendShader, AdditiveAddsThePictureWeightedByItsAlpha)
{
    // The weight is 128/255 = 0.502 and the base is kept whole: 50 + 50.2 = 100, 50 + 25.1 = 75,
    // 50 + 127.5 = 177.
    EXPECT_PRED2(near, draw_over(additive_shader, Color(50, 50, 50, 255), Color(100, 50, 254, 128)),
                 (Rgba{100, 75, 177, 255}));
    expect_default_state();
}

TEST_F(BlendShader, PlainShaderDrawsAsWithout)
{
    // Ordinary alpha blending also scales the base, by 0.498: red is 100 * 0.502 + 50 * 0.498 =
    // 75, where the additive shader would give 100.
    EXPECT_PRED2(near, draw_over(plain_shader, Color(50, 50, 50, 255), Color(100, 150, 250, 128)),
                 (Rgba{75, 100, 150, 255}));
    expect_default_state();
}

// Every shader of the game, drawn once, leaves the default state behind.
TEST_F(ShaderTest, EveryShaderEndsWithTheDefaultBlendAndNoProgram)
{
    Shader* shaders[] = {&subtract_shader, &additive_shader, &monochrome_shader, &mixer_shader,
                         &hue_shader,      &plain_shader,    &offset_shader,     &dodgeblur_shader};
    TestPicture picture(8, 8, Color(200, 150, 100, 200));
    // The state is checked after each shader rather than once at the end, since a later shader
    // could hide what an earlier one left behind.
    for (Shader* shader : shaders) {
        PictureObject object(picture.image, 30, 30);
        object.set_shader(shader);
        ::testing::internal::CaptureStdout();
        object.draw();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the game's shaders compile silently";
        expect_default_state();
    }
    // Only these five are GLSL shaders with a program to check; the loop above has already drawn
    // through each, which is what compiles them.
    for (GLSLShader* shader : std::initializer_list<GLSLShader*>{&monochrome_shader, &mixer_shader, &hue_shader,
                                                                &offset_shader, &dodgeblur_shader}) {
        EXPECT_TRUE(shader->compiled) << shader->name;
        EXPECT_NE(shader->program, 0u) << shader->name;
    }
}

TEST_F(ShaderTest, ProgramIsCompiledOnceAtTheFirstDraw)
{
    // The test deletes a shader file further down, so it works on copies and leaves the source
    // tree alone.
    TempDir folder;
    for (const char* extension : {".vert", ".frag"})
        folder.write(std::string("hue") + extension,
                     read_whole_file(source_tree_path("game/data/shaders/hue") + extension).value());
    set_shader_path(folder.path().string());
    // A fresh object, because the shared hue_shader may already have been compiled by another
    // test.
    HueShader shader;
    EXPECT_FALSE(shader.compiled);
    EXPECT_EQ(shader.program, 0u) << "construction does no GL work";
    TestPicture picture(4, 4, Color(255, 0, 0, 255));
    PictureObject object(picture.image, 0, 0);
    object.set_shader(&shader);
    object.draw();
    const unsigned program = shader.program;
    ASSERT_NE(program, 0u);
    // With the vertex file gone, a second compilation would print a load failure. Silence and an
    // unchanged program number together show that the first program is used again.
    std::filesystem::remove_all(folder.path() / "hue.vert");
    ::testing::internal::CaptureStdout();
    object.draw();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(shader.program, program);
}

// One way for a shader to fail: the two sources to write, the start of the expected output, and
// whether a program exists afterwards.
struct FailureCase {
    std::string name;
    const char* vertex;    // null: the file is missing
    const char* fragment;
    std::string first_line;  // what the first draw prints first, naming the files (their folder as <dir>)
    bool uses_background;
    bool linked;  // a stage compiled and the program linked without the other one
};

// googletest finds this overload by its argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// A vertex stage that compiles, for the cases where the fault must lie in the fragment stage or in
// linking.
constexpr const char* plain_vertex =
    "#version 120\nvoid main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_FrontColor = gl_Color; "
    "gl_Position = ftransform(); }\n";

class FailedShader : public ShaderTest, public ::testing::WithParamInterface<FailureCase> {};

// The failure shows at the first draw through the shader, and the frame goes on drawing.
TEST_P(FailedShader, ReportsOnceAtTheFirstDrawAndDrawsPlainly)
{
    const FailureCase& c = GetParam();
    TempDir folder;
    // A null source writes nothing, so the shader finds no file at all, which differs from finding
    // an empty one.
    if (c.vertex)
        folder.write("broken.vert", c.vertex);
    if (c.fragment)
        folder.write("broken.frag", c.fragment);
    set_shader_path(folder.path().string());
    GLSLShader shader("broken", c.uses_background);

    TestPicture picture(6, 6, Color(40, 200, 120, 160));
    // The pictures are 6 pixels wide and start 20 apart, so none of the three draws touches the
    // pixels of another.
    PictureObject plain(picture.image, 10, 10), shaded(picture.image, 30, 10), after(picture.image, 50, 10);
    shaded.set_shader(&shader);
    plain.draw();
    // Constructing the shader and drawing an object without it must not start a compilation; the
    // first draw through it does.
    EXPECT_FALSE(shader.compiled);
    ::testing::internal::CaptureStdout();
    shaded.draw();
    std::string printed = ::testing::internal::GetCapturedStdout();
    after.draw();
    // Both areas have been drawn exactly once here. The comparison has to come before plain is
    // drawn a second time.
    EXPECT_EQ(target->read(50, 10, 6, 6).rgba, target->read(10, 10, 6, 6).rgba) << "the next object draws as usual";
    const std::string dir = folder.path().string();
    std::string expected = c.first_line;
    // The folder differs from run to run, so the placeholder is filled in now. The loop is needed
    // because a message can name both files.
    for (auto at = expected.find("<dir>"); at != std::string::npos; at = expected.find("<dir>"))
        expected.replace(at, 5, dir);
    // Only the start is compared, as the driver's own log text may follow. If less was printed,
    // substr gives the shorter text and the check fails instead of throwing.
    EXPECT_EQ(printed.substr(0, expected.size()), expected) << printed;
    EXPECT_EQ(shader.program != 0, c.linked);
    if (!c.linked) {
        EXPECT_EQ(shader.background_texture(), 0u);
    }
    expect_default_state();

    // The picture is translucent (alpha 160), so every draw adds another layer. A second plain
    // draw gives both areas two layers; a wrong first draw through the shader would therefore
    // still show in the comparison below.
    plain.draw();
    ::testing::internal::CaptureStdout();
    shaded.draw();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the failure is reported once";
    EXPECT_EQ(target->read(10, 10, 6, 6).rgba, target->read(30, 10, 6, 6).rgba) << "drawn as without a shader";
    expect_default_state();
}

// In the missing-file case the vertex file is reported before the fragment file. A broken fragment
// stage still leaves a program linked from the vertex stage alone, hence linked is true there.
// LinkFails uses two stages that compile, but its fragment source has no main().
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedShader,
    ::testing::Values(
        FailureCase{"MissingFiles", nullptr, nullptr,
                    "Could not load file <dir>/broken.vert\nCould not load file <dir>/broken.frag\n", false, false},
        FailureCase{"MissingFilesOfABackgroundShader", nullptr, nullptr, "Could not load file <dir>/broken.vert\n",
                    true, false},
        FailureCase{"FragmentDoesNotCompile", plain_vertex, "#version 120\nvoid main() { gl_FragColor = ; }\n",
                    "Compile error in 35632 (<dir>/broken.frag):\n", false, true},
        FailureCase{"NeitherStageCompiles", "#version 120\nvoid main() { oops }\n", "not glsl at all",
                    "Compile error in 35633 (<dir>/broken.vert):\n", true, false},
        FailureCase{"LinkFails", plain_vertex, "#version 120\nvoid helper() {}\n", "Linker failure (<dir>/broken.vert, <dir>/broken.frag): ", false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShaderTest, MixerSendsEachPackedColourAsFourFloats)
{
    TestPicture picture(4, 4, Color(255, 255, 255, 255));
    PictureObject object(picture.image, 0, 0);
    object.set_shader(&mixer_shader);
    object.set_shader_color("r", Color(255, 128, 0, 255));  // stored as a negative number
    // This is 0xFF0080FF, with alpha in the top byte and red in the lowest. Subtracting 2^32 gives
    // -16744193, the signed number with the same 32 bits.
    object.set_shader_parameter("g", 4278223103.0);  // the same colour read unsigned
    // Not a number has no bits to unpack, so all four components are expected to be zero.
    object.set_shader_parameter("b", std::numeric_limits<double>::quiet_NaN());
    // Called directly instead of through draw(), so the uniforms can be read between begin() and
    // end().
    mixer_shader.begin(&object, &picture.image);
    const int locations[] = {mixer_shader.uniform_location("r"), mixer_shader.uniform_location("g"),
                             mixer_shader.uniform_location("b")};
    const float expected[][4] = {{1.0f, 0.502f, 0.0f, 1.0f}, {1.0f, 0.502f, 0.0f, 1.0f}, {0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        // GL gives -1 for a uniform the linked program does not use; stop before reading from such
        // a location.
        ASSERT_GE(locations[i], 0);
        float sent[4] = {};
        glGetUniformfv(mixer_shader.program, locations[i], sent);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(sent[k], expected[i][k], 0.0005f) << "uniform " << i << " component " << k;
    }
    mixer_shader.end(&object);
    expect_default_state();
}

TEST_F(ShaderTest, MissingParameterIsAddedAsZeroAndSent)
{
    TestPicture picture(4, 4, Color(255, 0, 0, 255));
    PictureObject object(picture.image, 0, 0);
    object.set_shader(&hue_shader);
    object.set_shader_parameter("fHue", 1.0);
    // This first pass leaves 1.0 in the program, and GL keeps uniform values between uses. If the
    // second begin() sent nothing, 1.0 would be read below instead of 0.
    hue_shader.begin(&object, &picture.image);
    hue_shader.end(&object);
    object.shader_parameters->clear();
    hue_shader.begin(&object, &picture.image);
    // A value that neither pass sends, so a query that fails to write anything is noticed.
    float sent = -1.0f;
    glGetUniformfv(hue_shader.program, hue_shader.uniform_location("fHue"), &sent);
    hue_shader.end(&object);
    EXPECT_EQ(sent, 0.0f);
    ASSERT_EQ(object.shader_parameters->count("fHue"), 1u);
    EXPECT_EQ(object.shader_parameters->at("fHue"), 0.0);
}

TEST_F(ShaderTest, OnlyShadersThatReadTheBackgroundMakeTheCopy)
{
    TestPicture picture(4, 4, Color(255, 0, 0, 255));
    PictureObject object(picture.image, 0, 0);
    HueShader hue;
    // Another test may already have made the copy, so the flag is compared with its earlier value
    // rather than with false.
    const bool ready_before = background_copy_ready;
    object.set_shader(&hue);
    object.draw();
    EXPECT_EQ(background_copy_ready, ready_before) << "the hue shader needs no copy";
    EXPECT_EQ(hue.background_texture(), 0u);

    OffsetShader offset;
    object.set_shader(&offset);
    object.draw();
    EXPECT_TRUE(background_copy_ready);
    EXPECT_TRUE(glIsTexture(background_copy_texture));
    EXPECT_TRUE(glIsFramebufferEXT(background_copy_framebuffer));
    EXPECT_EQ(offset.background_texture(), background_copy_texture);
    GLint width = 0;
    // The size query works on the bound texture, so the copy has to be bound first.
    glBindTexture(GL_TEXTURE_2D, background_copy_texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 4) << "the copy takes the size of the object's box";
    expect_default_state();
}

TEST(ReadWholeFile, GivesTheBytesAsStored)
{
    TempDir folder;
    // The length is given because of the zero byte inside: without it the string would end after
    // 14 bytes. The \r\n and the \xff show that neither line ends nor bytes outside ASCII are
    // converted.
    const std::string bytes("line one\r\nline\0two\n\xff", 20);
    folder.write("bytes.bin", bytes);
    folder.write("empty.txt", "");
    EXPECT_EQ(read_whole_file(folder / "bytes.bin"), bytes);
    // An empty file is a successful read with an empty string, not the nullopt of a failure.
    EXPECT_EQ(read_whole_file(folder / "empty.txt"), "");
}

TEST(ReadWholeFile, ReportsWhatItCannotRead)
{
    TempDir folder;
    // The second path is a directory. Some systems let it be opened and fail only at the read, so
    // both steps have to be checked.
    for (const std::string& path : {folder / "missing.frag", folder.path().string()}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(read_whole_file(path), std::nullopt);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not load file " + path + "\n");
    }
}

TEST(PackedColourBits, ReadsTheNumberAsThirtyTwoBits)
{
    // The fraction is dropped towards zero (255.9 gives 255, -0.5 gives 0) and the rest is taken
    // modulo 2^32: 4294967301 is 2^32 + 5 and gives 5. Infinity and NaN give 0. A plain cast of an
    // out-of-range double is undefined in C++, so these results need explicit handling.
    const std::pair<double, std::uint32_t> cases[] = {
        {255.0, 0xFFu},          {65280.0, 0xFF00u},     {-1.0, 0xFFFFFFFFu}, {4294967295.0, 0xFFFFFFFFu},
        {4294967301.0, 5u},      {255.9, 0xFFu},         {-0.5, 0u},          {-2147483648.0, 0x80000000u},
        {std::numeric_limits<double>::infinity(), 0u}, {std::numeric_limits<double>::quiet_NaN(), 0u}};
    for (auto [value, bits] : cases)
        EXPECT_EQ(packed_colour_bits(value), bits) << value;
}

}  // namespace
