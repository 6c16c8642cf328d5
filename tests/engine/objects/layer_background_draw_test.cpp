// Drawing layer backgrounds through a frame into an off-screen target (under Xvfb).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/frame.h"
#include "engine/objects/layer_background.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_picture.h"

namespace {

// EXPECT_PRED2 needs a predicate of two arguments and prints both colours when it fails; the 1
// leaves room for rounding in the blend.
bool near(const Rgba& a, const Rgba& b)
{
    return rgb_near(a, b, 1);
}

class BackgroundDraw : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before a frame is built on a target that may not exist.
        if (HasFatalFailure())
            return;
        frame = std::make_unique<Frame>("test", 930, 524, Color(0, 0, 255, 255), 0, nullptr);
        frame->add_layer(1.0, 1.0, true);
        frame->add_layer(1.0, 1.0, true);
        // Only the upper layer gets a background, so wherever it is not painted the blue frame
        // colour shows.
        frame->layers[1]->create_background();
    }
    void TearDown() override
    {
        // The frame goes first, while the base's drawing context is still there for the
        // background's texture.
        frame.reset();
        OffscreenTest::TearDown();
    }

    LayerBackground& background() { return *frame->layers[1]->background; }
    Rgba shown(int x, int y) { return target->read(x, y, 1, 1).at(0, 0); }

    std::unique_ptr<Frame> frame;
};

TEST_F(BackgroundDraw, PremultipliedPictureCoversWhatLiesBelow)
{
    TestPicture half_red(4, 4, Color(255, 0, 0, 128)), green(4, 4, Color(0, 255, 0, 255));
    // Pasting twice blends the picture with itself: alpha 128 gives 128 + 128 x 127 / 255, about
    // 191, and the premultiplied red grows in the same way.
    for (int i = 0; i < 2; ++i)
        background().paste(&half_red.image, 100, 100, 0, 0, 4, 4, 0, true);
    background().paste(&green.image, 200, 100, 0, 0, 4, 4, 0, true);
    background().paste(&green.image, 300, 100, 0, 0, 4, 4, 1, true);
    frame->draw();
    // (191, 0, 0) with alpha 191 over the blue frame colour: 255 x 64 / 255 of blue stays.
    EXPECT_PRED2(near, shown(101, 101), (Rgba{191, 0, 64, 255}));
    EXPECT_PRED2(near, shown(201, 101), (Rgba{0, 255, 0, 255}));
    EXPECT_PRED2(near, shown(301, 101), (Rgba{0, 0, 255, 255})) << "a mask paste is not drawn";
    // The paste covers x 100 to 103, so 104 is the first column beyond it.
    EXPECT_PRED2(near, shown(104, 100), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(BackgroundDraw, DrawRebuildsUploadsOnceAndRestoresTheDefaultBlend)
{
    TestPicture white(2, 2, Color(255, 255, 255, 255));
    // The argument before the last chooses the target, 1 for the obstacle mask and 0 for the
    // colour picture. The last one defers the painting to the next draw, so the obstacle is not
    // found until then.
    background().paste(&white.image, 10, 10, 0, 0, 2, 2, 1, true);
    background().paste(&white.image, 400, 400, 0, 0, 2, 2, 0, true);
    EXPECT_FALSE(frame->background_obstacle_at(10, 10));
    frame->draw();
    EXPECT_TRUE(frame->background_obstacle_at(10, 10)) << "the draw painted the deferred paste";
    EXPECT_FALSE(background().texture_dirty());
    EXPECT_NE(background().texture(), 0u);

    // The background is drawn with a premultiplied blend. Later drawing relies on the default one,
    // so it has to be back in place afterwards, with texturing off.
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // A paste painted at once marks the pixels for the next upload.
    background().paste(&white.image, 50, 60, 0, 0, 2, 2, 0, false);
    EXPECT_TRUE(background().texture_dirty());
    // The pixels are painted but not yet uploaded, and the screen keeps its old content until the
    // next draw.
    EXPECT_PRED2(near, shown(50, 60), (Rgba{0, 0, 255, 255}));
    frame->draw();
    EXPECT_PRED2(near, shown(50, 60), (Rgba{255, 255, 255, 255}));
}

// A layer that holds only an obstacle mask leaves the screen as it is and never makes a texture;
// its first colour paste is drawn.
TEST_F(BackgroundDraw, PictureNeverPaintedIsNotDrawn)
{
    TestPicture white(2, 2, Color(255, 255, 255, 255));
    background().paste(&white.image, 10, 10, 0, 0, 2, 2, LayerBackground::mask_type, true);
    frame->draw();
    EXPECT_TRUE(frame->background_obstacle_at(10, 10)) << "the mask was still painted";
    EXPECT_EQ(background().texture(), 0u);
    EXPECT_PRED2(near, shown(10, 10), (Rgba{0, 0, 255, 255}));

    background().paste(&white.image, 40, 10, 0, 0, 2, 2, 0, true);
    frame->draw();
    EXPECT_NE(background().texture(), 0u);
    EXPECT_PRED2(near, shown(40, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_PRED2(near, shown(10, 10), (Rgba{0, 0, 255, 255}));
}

TEST_F(BackgroundDraw, HiddenLayerDrawsNoBackground)
{
    TestPicture white(2, 2, Color(255, 255, 255, 255));
    // This paste is painted at once, so hiding the layer holds back only the drawing; the pixels
    // are still there when the layer is shown again.
    background().paste(&white.image, 10, 10, 0, 0, 2, 2, 0, false);
    frame->layers[1]->visible = false;
    frame->draw();
    EXPECT_PRED2(near, shown(10, 10), (Rgba{0, 0, 255, 255}));
    frame->layers[1]->visible = true;
    frame->draw();
    EXPECT_PRED2(near, shown(10, 10), (Rgba{255, 255, 255, 255}));
}

TEST_F(BackgroundDraw, BackgroundFollowsTheLayersScroll)
{
    TestPicture white(2, 2, Color(255, 255, 255, 255));
    background().paste(&white.image, 110, 60, 0, 0, 2, 2, 0, false);
    // The layer moves by half the frame's scroll: 100 x 0.5 = 50, so the paste at x = 110 appears
    // at 60.
    frame->layers[1]->scroll_coef_x = 0.5;
    frame->scroll_x = 100;
    frame->draw();
    EXPECT_PRED2(near, shown(60, 60), (Rgba{255, 255, 255, 255}));
    EXPECT_PRED2(near, shown(110, 60), (Rgba{0, 0, 255, 255}));
}

// Only the cells that hold a painted pixel are drawn; the screen is the one the whole picture gives.
TEST_F(BackgroundDraw, PaintedCellsGiveTheScreenOfTheWholePicture)
{
    TestPicture tile(32, 32, Color(200, 120, 40, 255)), glass(20, 7, Color(40, 200, 255, 90));
    // In the second paste below, this hole falls on (422, 235), inside a cell with other painted
    // pixels, so the cell must still be listed.
    tile.set(5, 5, transparent);
    // Only column 0 and rows 0 to 5 of this paste fall on the screen, which is enough to mark the
    // whole first cell.
    background().paste(&tile.image, -31, -26, 0, 0, 32, 32, 0, true);
    background().paste(&tile.image, 417, 230, 0, 0, 32, 32, 0, true);
    background().paste(&glass.image, 925, 520, 0, 0, 20, 7, 0, true);
    background().paste(&glass.image, 600, 17, 0, 0, 20, 7, 0, true);
    frame->draw();
    // Cells are 16 pixels square, cut off at the screen edge. Neighbours in a row join into one
    // area but rows stay apart, and the list runs from top to bottom, not in paste order. The tile
    // at (417, 230) covers x 417 to 448 and y 230 to 261, so it gives three areas 48 wide. The
    // glass at (925, 520) touches the cells at 912 and 928, the latter only 2 wide, which makes 18
    // by 12.
    EXPECT_EQ(background().painted_areas(), (std::vector<LayerBackground::Area>{
                                                {0, 0, 16, 16}, {592, 16, 32, 16}, {416, 224, 48, 16},
                                                {416, 240, 48, 16}, {416, 256, 48, 16}, {912, 512, 18, 12}}));
    const Picture cells = target->read();

    // The whole picture over the same frame colour, texel for pixel.
    target->clear(0, 0, 1, 1);
    // The picture's colours are already multiplied by alpha, so the source factor is one;
    // GL_SRC_ALPHA would darken the glass a second time.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, background().texture());
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(1, 0);
    glVertex2i(930, 0);
    glTexCoord2f(1, 1);
    glVertex2i(930, 524);
    glTexCoord2f(0, 1);
    glVertex2i(0, 524);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The comparison is exact, with no tolerance, since both ways draw the same texels with the
    // same blend.
    EXPECT_EQ(target->read().rgba, cells.rgba);
}

}  // namespace
