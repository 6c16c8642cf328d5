// Drawing a texture texel for pixel. Where the quad maps texels one to one, nearest filtering
// must draw exactly the pixels that linear filtering draws, on this renderer, for a picture of
// noise whose every texel differs from its neighbours; wherever the mapping is not one to one
// the filtering stays linear.
#include "engine/core/texel_mapping.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/gl_texture.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int texture_width = 930, texture_height = 524;

// Where the model-view matrix puts the quad (0, 0)-(quad width, texture height) on the 930 x 524
// target, whose projection has y growing downward.
struct Placement {
    const char* name;
    double move_x, move_y, scale_x, scale_y;
    int quad_width;
    bool one_to_one;
};

const Placement placements[] = {
    {"AtTheOrigin", 0, 0, 1, 1, texture_width, true},
    {"MovedByWholePixels", -37, 12, 1, 1, texture_width, true},
    {"MirroredTopToBottom", 0, texture_height, 1, -1, texture_width, true},
    {"MovedByHalfAPixel", 0.5, 0, 1, 1, texture_width, false},
    {"MovedByATenthOfAPixelDown", 0, 0.1, 1, 1, texture_width, false},
    {"Enlarged", 0, 0, 2, 2, texture_width, false},
    {"ShrunkAlongOneAxis", 0, 0, 1, 0.5, texture_width, false},
    {"NarrowerThanItsTexture", 0, 0, 1, 1, texture_width - 1, false},
};

class TexelMapping : public OffscreenTest, public testing::WithParamInterface<Placement> {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::vector<std::uint32_t> noise = noise_pixels(std::size_t(texture_width) * texture_height, 7);
        texture_ = create_rgba_texture(texture_width, texture_height, noise.data());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(GetParam().move_x, GetParam().move_y, 0);
        glScaled(GetParam().scale_x, GetParam().scale_y, 1);
    }
    void TearDown() override
    {
        glLoadIdentity();
        if (texture_)
            glDeleteTextures(1, &texture_);
        OffscreenTest::TearDown();
    }

    // The quad drawn with the texture's current filtering, blending off so that the samples show
    // as they are.
    Picture drawn()
    {
        target->clear(0, 0, 0, 1);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(0, 0);
        glTexCoord2f(1, 0);
        glVertex2i(GetParam().quad_width, 0);
        glTexCoord2f(1, 1);
        glVertex2i(GetParam().quad_width, texture_height);
        glTexCoord2f(0, 1);
        glVertex2i(0, texture_height);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        return target->read();
    }
    GLint filter() const
    {
        GLint min = 0, mag = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        return min == mag ? min : -1;
    }

    GLuint texture_ = 0;
};

TEST_P(TexelMapping, IsRecognisedFromTheTransformation)
{
    EXPECT_EQ(quad_maps_texels_one_to_one(0, 0, GetParam().quad_width, texture_height, texture_width, texture_height),
              GetParam().one_to_one);
}

// The proof on this renderer: nearest filtering draws exactly what linear filtering draws where
// the mapping is one to one, and differs from it (so the comparison sees a difference) elsewhere.
TEST_P(TexelMapping, NearestFilteringDrawsWhatLinearDrawsExactlyWhereOneToOne)
{
    const Picture linear = drawn();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EXPECT_EQ(drawn().rgba == linear.rgba, GetParam().one_to_one);
}

TEST_P(TexelMapping, FilteringForTheQuadIsNearestOnlyWhereOneToOneAndLinearAgainAfterwards)
{
    glBindTexture(GL_TEXTURE_2D, texture_);
    {
        const QuadFiltering filtering(0, 0, GetParam().quad_width, texture_height, texture_width, texture_height);
        EXPECT_EQ(filtering.one_to_one(), GetParam().one_to_one);
        EXPECT_EQ(filter(), GetParam().one_to_one ? GL_NEAREST : GL_LINEAR);
    }
    EXPECT_EQ(filter(), GL_LINEAR);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Quads, TexelMapping, testing::ValuesIn(placements),
                         [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
