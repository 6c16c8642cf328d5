/*
 * Checks how the engine fits its picture into a window and how it tests for OpenGL extensions,
 * with no window or GL context needed. The letterbox cases compare pure arithmetic, while the
 * extension tests pass in a callable that plays the driver and answers for each name. Captured or
 * redirected output shows which extension was reported missing.
 */
#include "engine/core/presentation.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

struct LetterboxCase {
    int width, height;
    LetterboxRect rect;
};

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, ScalesAndCentres)
{
    EXPECT_EQ(compute_letterbox(GetParam().width, GetParam().height), GetParam().rect);
}

// The picture keeps the ratio 930:524 and fractions are dropped. At 1920 x 1080 the height limits:
// 1080 * 930 / 524 = 1916.8 gives 1916, and half the 4 spare columns puts x at 2.
INSTANTIATE_TEST_SUITE_P(Presentation, Letterbox,
    testing::Values(LetterboxCase{930, 524, {0, 0, 930, 524}}, LetterboxCase{1860, 1048, {0, 0, 1860, 1048}},
                    LetterboxCase{1920, 1080, {2, 0, 1916, 1080}}, LetterboxCase{800, 600, {0, 75, 800, 450}},
                    LetterboxCase{930, 1000, {0, 238, 930, 524}}, LetterboxCase{465, 262, {0, 0, 465, 262}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(Presentation, ExtensionChecksStopAtTheFirstMissingOne)
{
    // Records the names in the order asked, so the comparison below also proves that nothing is
    // asked after the refusal.
    std::vector<std::string> asked;
    auto probe = [&](const char* extension) {
        asked.push_back(extension);
        return std::string(extension) != "GL_ARB_vertex_shader";
    };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(check_gl_extensions(probe));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenGL extension 'GL_ARB_vertex_shader' not supported.\n");
    EXPECT_EQ(asked, (std::vector<std::string>{"GL_EXT_framebuffer_object", "GL_ARB_vertex_shader"}));
    EXPECT_TRUE(check_gl_extensions([](const char*) { return true; }));
}

TEST(PresentationDeathTest, AMissingExtensionEndsTheProcessWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto missing_last = [](const char* extension) {
        return std::string(extension) != "GL_ARB_texture_non_power_of_two";
    };
    // The lines go to standard output; the child sends them to standard error, where the test reads.
    EXPECT_EXIT(
        {
            std::cout.rdbuf(std::cerr.rdbuf());
            require_gl_extensions(missing_last);
        },
        testing::ExitedWithCode(1),
        "OpenGL extension 'GL_ARB_texture_non_power_of_two' not supported.\n"
        "Not all OpenGL extensions supported. Quitting...");
}

}  // namespace
