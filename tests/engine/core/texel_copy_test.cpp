// Laying a screen texture texel for pixel through the texel-copy program. The program exists to
// put these drawings on the software renderer's fast path; it must draw exactly what fixed-function
// texturing with a white colour draws, through every blend the engine lays such textures with,
// over a target and a texture of noise whose alpha takes every value.
#include "engine/core/texel_copy.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/gl_texture.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int width = 930, height = 524;

struct Blend {
    const char* name;
    bool enabled;
    GLenum source, destination, equation;
};

const Blend blends[] = {
    {"None", false, GL_ONE, GL_ZERO, GL_FUNC_ADD},
    {"Alpha", true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},
    {"Premultiplied", true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},
    {"Additive", true, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD},
    {"Subtract", true, GL_DST_COLOR, GL_ONE, GL_FUNC_REVERSE_SUBTRACT},
};

std::vector<std::uint32_t> noise(unsigned seed)
{
    return noise_pixels(std::size_t(width) * height, seed);
}

class TexelCopy : public OffscreenTest, public testing::WithParamInterface<Blend> {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (HasFatalFailure())
            return;
        texture_ = create_screen_texture(width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const std::vector<std::uint32_t> pixels = noise(3);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    void TearDown() override
    {
        if (texture_)
            glDeleteTextures(1, &texture_);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        OffscreenTest::TearDown();
    }

    // The texture laid over the whole target, whose pixels start as the same noise each time.
    Picture laid(bool through_program)
    {
        const std::vector<std::uint32_t> below = noise(11);
        glBindTexture(GL_TEXTURE_2D, target->texture());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        const Blend& blend = GetParam();
        if (blend.enabled)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendFunc(blend.source, blend.destination);
        glBlendEquation(blend.equation);
        glColor4f(1, 1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_);
        {
            const ::TexelCopy copy(through_program);
            draw_whole_texture(0, 0, width, height, 0, 1);
        }
        glDisable(GL_TEXTURE_2D);
        return target->read();
    }

    GLuint texture_ = 0;
};

TEST_P(TexelCopy, DrawsWhatFixedFunctionTexturingDraws)
{
    const Picture fixed_function = laid(false);
    const Picture copied = laid(true);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(copied.rgba, fixed_function.rgba);
}

INSTANTIATE_TEST_SUITE_P(Blends, TexelCopy, testing::ValuesIn(blends),
                         [](const testing::TestParamInfo<Blend>& info) { return info.param.name; });

// Pixels go into and out of a screen texture in RGBA order, whatever order it stores them in.
TEST_F(GlTest, ScreenTextureKeepsTheOrderOfItsChannels)
{
    const std::uint8_t sent[4] = {10, 80, 160, 240};
    GLuint texture = create_screen_texture(1, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, sent);
    std::uint8_t read[4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 4), std::vector<std::uint8_t>(sent, sent + 4));
}

}  // namespace
