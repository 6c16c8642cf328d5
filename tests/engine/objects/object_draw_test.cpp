// Backdrops, animated objects and picture objects drawn into the off-screen target (under Xvfb).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/quick_backdrop.h"
#include "tests/engine/objects/test_pictures.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// SetUp clears the target to this colour, 64 of 255 in each channel, so a pixel that still reads
// grey shows nothing of what was drawn.
const Rgba grey = {64, 64, 64, 255};

// Colours only: the target's own alpha is not what the screen shows.
bool near(const Rgba& a, const Rgba& b)
{
    // Stops before index 3, the alpha. A difference of 1 in a channel still passes, which leaves
    // room for rounding when colours are blended.
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1)
            return false;
    return true;
}

class ObjectDraw : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the target is used.
        if (!HasFatalFailure())
            target->clear(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f);
    }

    Rgba at(int x, int y) const { return target->read(x, y, 1, 1).at(0, 0); }

};

TEST_F(ObjectDraw, QuickBackdropFillsItsRectangleAtTheBlendOpacity)
{
    struct Case {
        const char* name;
        Color fill;
        int blend_alpha;
        Rgba inside;
    } cases[] = {
        {"opaque", Color(255, 0, 0, 255), 255, {255, 0, 0, 255}},
        {"darkening at three quarters", Color(0, 0, 0, 255), 191, {16, 16, 16, 255}},
        {"the fill's own alpha is not used", Color(0, 0, 255, 0), 255, {0, 0, 255, 255}},
        {"blend alpha 0 draws nothing", Color(255, 255, 255, 255), 0, grey},
    };
    for (const Case& c : cases) {
        // The cases draw at the same place, so without a new clear each would blend over the
        // rectangle of the case before it.
        target->clear(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f);
        QuickBackdrop backdrop("Darken Background", 100, 50, 66);
        backdrop.fill_color = c.fill;
        backdrop.width = 30, backdrop.height = 20;
        // The blend colour's alpha is the opacity: at 191, a black fill leaves 64 * (255 - 191) /
        // 255 = 16 of the grey.
        backdrop.blend_color = Color(255, 255, 255, c.blend_alpha);
        backdrop.draw();
        EXPECT_PRED2(near, at(100, 50), c.inside) << c.name;
        // The last pixel inside: 30 x 20 from (100, 50) covers x 100 to 129 and y 50 to 69, so x
        // 130 and y 70 are the first outside.
        EXPECT_PRED2(near, at(129, 69), c.inside) << c.name;
        EXPECT_PRED2(near, at(130, 60), grey) << c.name;
        EXPECT_PRED2(near, at(110, 70), grey) << c.name;
        EXPECT_PRED2(near, at(99, 49), grey) << c.name;
    }
}

TEST_F(ObjectDraw, ActiveDrawsItsCurrentFrameTintedByTheBlendColour)
{
    TestType type;
    type.table.add_direction(0, 0, 0, 100, false, 0);
    TestPicture& first = type.picture(4, 4, 0xFFFFFFFF, 2, 2);  // white
    TestPicture& second = type.picture(4, 4, 0xFF00FF00, 0, 0);  // green
    type.table.add_frame(0, 0, &first.image);
    type.table.add_frame(0, 0, &second.image);
    auto active = type.make(200, 100);
    active->blend_color = Color(255, 0, 0, 255);  // white tinted red
    active->draw();
    // The hot spot (2, 2) lands on (200, 100), so the 4 x 4 picture covers (198, 98) to (201,
    // 101).
    EXPECT_PRED2(near, at(198, 98), (Rgba{255, 0, 0, 255}));
    EXPECT_PRED2(near, at(201, 101), (Rgba{255, 0, 0, 255}));
    EXPECT_PRED2(near, at(202, 102), grey);

    active->blend_color = Color(255, 255, 255, 255);
    active->force_frame(1);
    active->draw();
    // The second picture's hot spot is (0, 0), so it reaches to (203, 103). The first frame never
    // touched that pixel, so no clear is needed between the two draws.
    EXPECT_PRED2(near, at(203, 103), (Rgba{0, 255, 0, 255}));
}

TEST_F(ObjectDraw, ActivePictureDrawsItsCopyFlippedAroundItsHotSpot)
{
    TempDir folder;
    // 4 x 2: left half red, right half blue.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(x < 2 ? 255 : 0), 0, std::uint8_t(x < 2 ? 0 : 255), 255});
    folder.write("halves.png", encode_png(rgba_png(4, 2, rgba)));

    ActivePicture picture("Picture", 300, 200, 1);
    picture.draw();  // nothing loaded: nothing drawn
    EXPECT_PRED2(near, at(300, 200), grey);

    picture.load(folder / "halves.png");
    picture.set_hotspot(2, 0);  // the object moves to 302, the picture stays at 300
    picture.toggle_flip_x();
    picture.draw();
    // The hot spot is in the middle of the width of 4, so the flip swaps the halves in place: x
    // 300 and 301 turn blue, 302 and 303 red, and 304 stays outside.
    EXPECT_PRED2(near, at(300, 200), (Rgba{0, 0, 255, 255}));
    EXPECT_PRED2(near, at(303, 201), (Rgba{255, 0, 0, 255}));
    EXPECT_PRED2(near, at(304, 200), grey);
}

}  // namespace
