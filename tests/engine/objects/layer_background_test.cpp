// Pasting into a layer background: the blend of the visible picture, the obstacle mask with its
// margin, deferred pastes and their removal, and the queries built on the mask.
#include "engine/objects/layer_background.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"
#include "tests/support/test_picture.h"

namespace {

using Bytes = std::array<int, 4>;

// Widens the four bytes at a point to int, so that they compare directly with a Bytes literal and
// print as numbers when a check fails. The tests here call it with points from (0, 0) to (929,
// 523), the corners of the visible picture.
Bytes pixel_of(const LayerBackground& background, int x, int y)
{
    const std::uint8_t* p = background.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Pastes from source (0, 0) at full size, so whatever is cut off is cut by the background's bounds
// and not by the source rectangle. Types 0 and 2 paint the visible picture and type 1 the obstacle
// mask. A deferred paste is stored and shows after rebuild(), while the others are painted at once
// and not stored.
void paste_whole(LayerBackground& background, TestPicture& picture, int x, int y, int type, bool deferred)
{
    background.paste(&picture.image, x, y, 0, 0, picture.image.width, picture.image.height, type, deferred);
}

struct BlendCase {
    std::string name;
    std::vector<Color> pastes;  // one pixel each, in order, onto an empty background
    Bytes expected;             // premultiplied red, green, blue, alpha
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by name
// instead of as a dump of the parameter.
void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteBlend : public ::testing::TestWithParam<BlendCase> {};

// Each colour goes to the same point in turn, so the last result depends on the order of the list.
// The neighbour at (6, 7) must stay empty, which shows that a 1 x 1 paste touches one pixel.
TEST_P(PasteBlend, KeepsColoursPremultiplied)
{
    LayerBackground background;
    for (const Color& colour : GetParam().pastes) {
        TestPicture picture(1, 1, colour);
        paste_whole(background, picture, 5, 7, 0, false);
    }
    EXPECT_EQ(pixel_of(background, 5, 7), GetParam().expected);
    EXPECT_EQ(pixel_of(background, 6, 7), (Bytes{0, 0, 0, 0}));
}

// The source is multiplied by its alpha and what is there by one minus that alpha, then the sum is
// truncated. Half red on half red gives 128 + 128 x (1 - 128 / 255) = 191.7, so 191 in both red
// and alpha.
INSTANTIATE_TEST_SUITE_P(
    Figures, PasteBlend,
    ::testing::Values(BlendCase{"HalfRedOnEmpty", {Color(255, 0, 0, 128)}, {128, 0, 0, 128}},
                      BlendCase{"HalfRedTwice", {Color(255, 0, 0, 128), Color(255, 0, 0, 128)}, {191, 0, 0, 191}},
                      BlendCase{"OpaqueReplaces", {Color(0, 0, 255, 255), Color(10, 20, 30, 255)}, {10, 20, 30, 255}},
                      BlendCase{"TransparentLeavesEmpty", {Color(200, 100, 50, 0)}, {0, 0, 0, 0}},
                      BlendCase{"TransparentKeepsWhatIsThere", {Color(90, 80, 70, 255), Color(1, 2, 3, 0)},
                                {90, 80, 70, 255}},
                      // 255 x (1 - 128 / 255) is 126.99999 in single precision: the blue truncates to 126.
                      BlendCase{"FactorsInSinglePrecision", {Color(0, 0, 255, 255), Color(255, 0, 0, 128)},
                                {128, 0, 126, 255}}),
    [](const auto& info) { return info.param.name; });

TEST(LayerBackground, StartsEmptyWithNothingToRebuild)
{
    // A fresh background has no pastes and needs no rebuild, yet its texture counts as dirty from
    // the start.
    LayerBackground background;
    EXPECT_TRUE(background.pastes().empty());
    EXPECT_FALSE(background.rebuild_pending());
    EXPECT_TRUE(background.texture_dirty());
    // The mask is the 930 x 524 picture with 32 more on every side: 930 + 32 = 962 and 524 + 32 =
    // 556. The right and bottom bounds are exclusive, so (961, 555) is its last point, while the
    // picture already ends at (929, 523).
    EXPECT_EQ(background.mask_shape().get_box(), (CollisionBox{-32, -32, 962, 556}));
    EXPECT_FALSE(background.obstacle_at(-32, -32));
    EXPECT_FALSE(background.obstacle_at(961, 555));
    EXPECT_EQ(pixel_of(background, 929, 523), (Bytes{0, 0, 0, 0}));
}

TEST(LayerBackground, MaskPasteReachesIntoTheMarginAndPicturePasteStopsAtTheFrame)
{
    // Placed at -40, the 50 columns cover -40 to 9. The mask keeps those from -32 on and the
    // picture those from 0 on, so both end at column 9 but start at different places.
    TestPicture strip(50, 1, Color(255, 255, 255, 255));
    LayerBackground background;
    paste_whole(background, strip, -40, 0, 1, false);
    EXPECT_TRUE(background.obstacle_at(-32, 0));  // the columns left of -32 are dropped
    EXPECT_TRUE(background.obstacle_at(9, 0));
    EXPECT_FALSE(background.obstacle_at(10, 0));
    EXPECT_EQ(pixel_of(background, 0, 0), (Bytes{0, 0, 0, 0})) << "a mask paste paints no pixels";

    paste_whole(background, strip, -40, 0, 0, false);
    EXPECT_EQ(pixel_of(background, 0, 0), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(pixel_of(background, 9, 0), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(pixel_of(background, 10, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_FALSE(background.obstacle_at(10, 0));
}

TEST(LayerBackground, MaskTakesTheOrOfTheAlphas)
{
    // The two alphas share no bit, so 0x0F | 0xF0 fills the byte, whereas overwriting or taking
    // the larger would leave 0xF0. The third picture has a colour but no alpha and must leave the
    // mask clear, because colour does not count for obstacles.
    TestPicture first(1, 1, Color(0, 0, 0, 0x0F)), second(1, 1, Color(0, 0, 0, 0xF0)), empty(1, 1, Color(9, 9, 9, 0));
    LayerBackground background;
    paste_whole(background, empty, 961, 555, 1, false);
    EXPECT_FALSE(background.obstacle_at(961, 555));
    paste_whole(background, first, 961, 555, 1, false);
    paste_whole(background, second, 961, 555, 1, false);
    // The byte itself is read here because obstacle_at() gives the same answer for 0x0F as for
    // 0xFF.
    EXPECT_EQ(background.mask_shape().data[LayerBackground::mask_index(961, 555)], 0xFF);
}

TEST(LayerBackground, SourceOutsideThePictureAndTargetOutsideTheBoundsAreSkipped)
{
    TestPicture picture(4, 4, Color(255, 255, 255, 255));
    LayerBackground background;
    // A 6 x 6 rectangle from source (2, 2): only its 2 x 2 top-left part lies in the picture.
    background.paste(&picture.image, 100, 100, 2, 2, 6, 6, 0, false);
    // Source column -1 does not exist, so its target (100, 200) is skipped. Column 0 still lands
    // on 101: cutting the source does not shift the rest of the paste.
    background.paste(&picture.image, 100, 200, -1, 0, 2, 1, 1, false);
    // Source pixels 2 and 3 land on 100 and 101 in both directions, and the four further columns
    // and rows asked for have no pixels to give.
    EXPECT_EQ(pixel_of(background, 101, 101)[3], 255);
    EXPECT_EQ(pixel_of(background, 102, 101)[3], 0);
    EXPECT_EQ(pixel_of(background, 101, 102)[3], 0);
    EXPECT_FALSE(background.obstacle_at(100, 200));
    EXPECT_TRUE(background.obstacle_at(101, 200));

    // At the extremes a plain position + size overflows an int, so clipping must not depend on
    // that sum. 962 is the first column past the mask. At -1000 even a width of INT_MAX reaches
    // nothing, because the source has just four columns, which end at -997.
    for (int position : {INT_MIN, -1000, 962, 5000, INT_MAX}) {
        background.paste(&picture.image, position, position, 0, 0, 4, 4, 0, false);
        background.paste(&picture.image, position, 0, 0, 0, INT_MAX, 4, 1, false);
    }
    // Here the source offset is extreme instead: no source pixel lies in the rectangle, so the
    // target at (0, 0), which is well inside the mask, stays clear.
    background.paste(&picture.image, 0, 0, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 1, false);
    EXPECT_FALSE(background.obstacle_at(0, 0));
    EXPECT_EQ(pixel_of(background, 929, 523)[3], 0);
}

TEST(LayerBackground, PictureWithoutPixelsPastesNothing)
{
    Image never_decoded(0, 0, 0, 0, 0);
    LayerBackground background;
    background.paste(&never_decoded, 0, 0, 0, 0, 10, 10, 1, false);
    // A deferred paste is stored even without a picture, and the rebuild has to pass over it. It
    // is the one entry counted below, since the paste before it was immediate.
    background.paste(nullptr, 0, 0, 0, 0, 10, 10, 1, true);
    background.rebuild();
    EXPECT_FALSE(background.obstacle_at(0, 0));
    EXPECT_EQ(background.pastes().size(), 1u);
}

// Whether the visible picture was painted, after each way of pasting: only a paste whose pixels
// land on the picture paints it, and clearing or a rebuild without such a paste unpaints it.
struct PaintedCase {
    std::string name;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets a
    // fresh background and a 4 x 4 opaque tile.
    void (*pastes)(LayerBackground& background, TestPicture& tile);
    bool painted;
};

void PrintTo(const PaintedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaintedPicture : public ::testing::TestWithParam<PaintedCase> {};

// The steps of a case run to their end before painted() is read, so a case that defers a paste has
// to call rebuild() itself.
TEST_P(PaintedPicture, IsTrackedByThePastesThatLand)
{
    LayerBackground background;
    TestPicture tile(4, 4, Color(10, 200, 30, 255));
    GetParam().pastes(background, tile);
    EXPECT_EQ(background.painted(), GetParam().painted);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, PaintedPicture,
    ::testing::Values(
        PaintedCase{"NothingPasted", [](LayerBackground&, TestPicture&) {}, false},
        PaintedCase{"OnlyMaskPastes",
                    [](LayerBackground& b, TestPicture& t) {
                        // Both routes into the mask are taken, the stored one through the rebuild
                        // and the immediate one, and neither may count as painting the picture.
                        paste_whole(b, t, 10, 10, LayerBackground::mask_type, true);
                        paste_whole(b, t, 20, 10, LayerBackground::mask_type, false);
                        b.rebuild();
                    },
                    false},
        PaintedCase{"ColourPaste", [](LayerBackground& b, TestPicture& t) { paste_whole(b, t, 10, 10, 0, false); },
                    true},
        PaintedCase{"DeferredColourPasteOnceRebuilt",
                    [](LayerBackground& b, TestPicture& t) {
                        // Type 2 is a colour paste like type 0 as far as this flag goes.
                        paste_whole(b, t, 10, 10, 2, true);
                        b.rebuild();
                    },
                    true},
        PaintedCase{"ColourPasteOutsideThePicture",
                    [](LayerBackground& b, TestPicture& t) { paste_whole(b, t, -20, 10, 0, false); }, false},
        PaintedCase{"MaskPasteAfterAColourPaste",
                    [](LayerBackground& b, TestPicture& t) {
                        // The mask paste comes second to show that it does not take back the flag
                        // set by the colour paste.
                        paste_whole(b, t, 10, 10, 0, false);
                        paste_whole(b, t, 10, 10, LayerBackground::mask_type, false);
                    },
                    true},
        PaintedCase{"ColourPasteThenCleared",
                    [](LayerBackground& b, TestPicture& t) {
                        paste_whole(b, t, 10, 10, 0, false);
                        b.reset(true);
                    },
                    false},
        PaintedCase{"StoredColourPasteRemovedAndRebuilt",
                    [](LayerBackground& b, TestPicture& t) {
                        paste_whole(b, t, 10, 10, 0, true);
                        paste_whole(b, t, 30, 10, LayerBackground::mask_type, true);
                        b.rebuild();
                        // The point (11, 11) lies inside the tile at 10 to 14 but far from the
                        // mask paste at 30. The second rebuild therefore replays a mask paste
                        // alone and must drop the flag that the first one set.
                        b.remove_pastes_at(11, 11);
                        b.rebuild();
                    },
                    false}),
    [](const ::testing::TestParamInfo<PaintedCase>& info) { return info.param.name; });

TEST(LayerBackground, DeferredPastesWaitForTheRebuild)
{
    TestPicture tile(8, 8, Color(20, 40, 60, 255));
    LayerBackground background;
    background.rebuild();  // nothing pending: the upload flag stays as it is
    paste_whole(background, tile, 10, 10, 0, true);
    paste_whole(background, tile, 30, 10, 1, true);
    EXPECT_TRUE(background.rebuild_pending());
    // Both points lie well inside the tiles, which cover 10 to 17 and 30 to 37 across, so an empty
    // result means that the paste is still waiting.
    EXPECT_EQ(pixel_of(background, 12, 12)[3], 0);
    EXPECT_FALSE(background.obstacle_at(32, 12));

    background.rebuild();
    EXPECT_FALSE(background.rebuild_pending());
    EXPECT_TRUE(background.texture_dirty());
    EXPECT_EQ(pixel_of(background, 12, 12), (Bytes{20, 40, 60, 255}));
    EXPECT_TRUE(background.obstacle_at(32, 12));
    // The rebuild keeps its list, because a later one starts again from cleared buffers and needs
    // every stored paste.
    EXPECT_EQ(background.pastes().size(), 2u);
}

TEST(LayerBackground, RebuildRepaintsFromTheStoredPastesOnly)
{
    TestPicture tile(2, 2, Color(255, 255, 255, 255));
    LayerBackground background;
    paste_whole(background, tile, 0, 0, 1, false);  // painted at once, never stored
    paste_whole(background, tile, 50, 50, 1, true);
    // The stored paste makes this rebuild pending; it clears the buffers and then replays the
    // list, so the immediate paste at (0, 0) is lost.
    background.rebuild();
    EXPECT_FALSE(background.obstacle_at(0, 0));
    EXPECT_TRUE(background.obstacle_at(50, 50));
}

struct RemoveCase {
    int x, y;
    bool removes;
};

TEST(LayerBackground, RemovePastesAtNeedsAPointStrictlyInside)
{
    // The tile covers 100 to 110 across and 200 to 220 down, and a point must satisfy 100 < x <
    // 110 and 200 < y < 220. So (101, 201) and (109, 219) remove it, while a point on any edge,
    // even in the middle of that edge, does not.
    const RemoveCase cases[] = {{100, 200, false}, {101, 201, true}, {110, 220, false}, {109, 219, true},
                                {100, 210, false}, {105, 220, false}, {105, 210, true}};
    TestPicture tile(10, 20, Color(255, 255, 255, 255));
    for (const RemoveCase& c : cases) {
        LayerBackground background;
        paste_whole(background, tile, 100, 200, 1, true);
        background.rebuild();
        background.remove_pastes_at(c.x, c.y);
        EXPECT_EQ(background.pastes().empty(), c.removes) << c.x << ", " << c.y;
        // A removal that finds nothing must not ask for a rebuild, so both answers follow the same
        // expected value.
        EXPECT_EQ(background.rebuild_pending(), c.removes) << c.x << ", " << c.y;
        background.rebuild();
        // The centre of the tile tells whether its obstacle is gone. When nothing was removed, the
        // rebuild above has nothing pending and leaves the mask alone.
        EXPECT_EQ(background.obstacle_at(105, 210), !c.removes) << c.x << ", " << c.y;
    }
}

TEST(LayerBackground, RemovePastesAtTakesEveryPasteUnderThePointAndKeepsTheOrder)
{
    TestPicture tile(10, 10, Color(255, 255, 255, 255));
    LayerBackground background;
    paste_whole(background, tile, 0, 0, 1, true);
    paste_whole(background, tile, 100, 0, 1, true);
    paste_whole(background, tile, 4, 4, 0, true);
    paste_whole(background, tile, 200, 0, 1, true);
    // The tiles at 0 and 4 both hold (5, 5), one a mask paste and the other a colour paste, and
    // both go. The order of the rest matters because a rebuild replays the list from front to
    // back, and with colours the later paste covers the earlier one.
    background.remove_pastes_at(5, 5);
    ASSERT_EQ(background.pastes().size(), 2u);
    EXPECT_EQ(background.pastes()[0].dest_x, 100);
    EXPECT_EQ(background.pastes()[1].dest_x, 200);
}

// What the mask's rows say agrees with its bytes: a point collides with the mask exactly where the
// mask is solid, after pastes with holes, pastes that meet on a row, pastes cut at the margin and a
// rebuild that lost some of them.
TEST(LayerBackground, MaskShapeCollidesExactlyWithItsSolidBytes)
{
    // The ring is solid but for columns 3 to 8 of its middle row, which splits that row into two
    // runs. The faint picture has a single pixel of alpha 1, the least that still makes an
    // obstacle.
    TestPicture ring(12, 5, Color(255, 255, 255, 255)), faint(3, 3, Color(0, 0, 0, 0));
    for (int x = 3; x < 9; ++x)
        ring.set(x, 2, 0u);  // a hole across the middle row
    faint.set(1, 1, 0x01000000u);
    struct Place {
        TestPicture* picture;
        int x, y;
    };
    // The cuts are placed to hit the hole. At (-36, -34) the first surviving row of the ring is
    // its middle one, so the mask's top row starts clear at -32 and turns solid at -27. At (955,
    // 553) the last surviving row is the middle one too, cut after column 6, inside the hole.
    const struct {
        const char* name;
        std::vector<Place> pastes;
        int removed_at_x, removed_at_y;  // a point inside the pastes to remove before the rebuild, or far away
    } cases[] = {
        {"one paste with a hole", {{&ring, 100, 100}}, -1000, 0},
        {"two pastes far apart on the same rows", {{&ring, 10, 200}, {&ring, 900, 202}}, -1000, 0},
        {"a faint pixel in an empty picture", {{&faint, 500, 300}}, -1000, 0},
        {"cut at the top-left margin", {{&ring, -36, -34}}, -1000, 0},
        {"cut at the bottom-right margin", {{&ring, 955, 553}}, -1000, 0},
        {"the wider of two pastes removed", {{&ring, 10, 200}, {&ring, 400, 200}, {&faint, 700, 201}}, 405, 202},
    };
    for (const auto& c : cases) {
        LayerBackground background;
        paste_whole(background, ring, 300, 400, LayerBackground::mask_type, false);  // lost at the rebuild
        for (const Place& place : c.pastes)
            paste_whole(background, *place.picture, place.x, place.y, LayerBackground::mask_type, true);
        // In the last case (405, 202) falls into the hole of the ring at 400, yet that ring goes:
        // the removal looks at the pasted rectangle and not at its pixels. The point at x = -1000
        // hits nothing.
        background.remove_pastes_at(c.removed_at_x, c.removed_at_y);
        background.rebuild();
        // The whole mask with its margin is scanned, 994 x 588 points, so a row that claims too
        // much is found as well as one that claims too little.
        const CollisionBox box = background.mask_shape().get_box();
        int solid = 0;
        for (int y = box.y1; y < box.y2; ++y)
            for (int x = box.x1; x < box.x2; ++x) {
                PointCollision point(x, y);
                // An assertion rather than an expectation, since one wrong row could otherwise
                // report hundreds of failures.
                ASSERT_EQ(collide(&point, &background.mask_shape()), background.obstacle_at(x, y))
                    << c.name << " at (" << x << ", " << y << ")";
                solid += background.obstacle_at(x, y);
            }
        // Without this a mask left empty by mistake would pass, as both sides of the comparison
        // would be false everywhere.
        EXPECT_GT(solid, 0) << c.name;
    }
}

// Gives each test a frame of the picture's size, 930 x 524, with three layers that start without a
// background, so a test creates just the ones it needs.
class BackgroundFrame : public ::testing::Test {
protected:
    BackgroundFrame() : frame("test", 930, 524, Color(0, 0, 0, 255), 0, nullptr)
    {
        for (int i = 0; i < 3; ++i)
            frame.add_layer(1.0, 1.0, true);
    }

    Layer& layer(int index) { return *frame.layers[index]; }

    Frame frame;
    // One opaque pixel, so a mask paste makes exactly one obstacle point and a test can name the
    // point that must or must not collide.
    TestPicture solid{1, 1, Color(255, 255, 255, 255)};
};

TEST_F(BackgroundFrame, CreateBackgroundMakesOneAndKeepsIt)
{
    EXPECT_EQ(layer(0).background, nullptr);
    layer(0).create_background();
    LayerBackground* first = layer(0).background.get();
    ASSERT_NE(first, nullptr);
    // The second call must return the same object, or pastes already stored on the layer would be
    // lost.
    layer(0).create_background();
    EXPECT_EQ(layer(0).background.get(), first);
}

TEST_F(BackgroundFrame, ObstacleQueryReadsTheMarginOnlyOnTheFramesRightAndBottomEdges)
{
    layer(2).create_background();
    // Every point of the mask is solid, so only the query's own bounds decide.
    TestPicture everything(994, 588, Color(255, 255, 255, 255));
    paste_whole(*layer(2).background, everything, -32, -32, 1, false);
    // The query accepts 0 to 930 and 0 to 524 with both ends included, one step past the last
    // pixel. (931, 0) and (-1, 0) are solid in the mask and still give false.
    const struct {
        int x, y;
        bool obstacle;
    } cases[] = {{0, 0, true}, {930, 524, true}, {930, 0, true}, {0, 524, true}, {931, 0, false},
                 {0, 525, false}, {-1, 0, false}, {0, -1, false}, {INT_MAX, INT_MAX, false}, {INT_MIN, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(frame.background_obstacle_at(c.x, c.y), c.obstacle) << c.x << ", " << c.y;
}

TEST_F(BackgroundFrame, ObstacleQueryLooksAtEveryLayerAndIgnoresPendingPastes)
{
    EXPECT_FALSE(frame.background_obstacle_at(40, 40));
    // Layer 0 gets an empty background and layer 1 none, so the query has to pass over both before
    // it finds the obstacle on layer 2.
    layer(0).create_background();
    layer(2).create_background();
    paste_whole(*layer(2).background, solid, 40, 40, 1, true);
    EXPECT_FALSE(frame.background_obstacle_at(40, 40)) << "the deferred paste is not painted yet";
    layer(2).background->rebuild();
    EXPECT_TRUE(frame.background_obstacle_at(40, 40));
    EXPECT_FALSE(frame.background_obstacle_at(41, 40));
    paste_whole(*layer(2).background, solid, 41, 40, 0, false);
    EXPECT_FALSE(frame.background_obstacle_at(41, 40)) << "a picture paste is no obstacle";
}

// A 10 x 10 object whose only solid pixels form its diagonal from the top-left corner.
class DiagonalObject : public FrameObject {
public:
    // The shape is built on the address of the mask's bytes, so the mask has to be declared first,
    // as members are initialised in that order, and must not be resized later. Index i * 11 is row
    // i, column i of a mask ten wide.
    DiagonalObject(int left, int top) : FrameObject("diagonal", left, top, 1), mask_(100, 0), shape_(mask_.data(), {})
    {
        for (int i = 0; i < 10; ++i)
            mask_[i * 11] = 1;
    }
    // The box is taken from the current position on every call, so a moved object collides at its
    // new place. The returned shape belongs to the object.
    CollisionBase* get_collision() override
    {
        shape_.box = {x, y, x + 10, y + 10};
        return &shape_;
    }

private:
    std::vector<std::uint8_t> mask_;
    MaskCollision shape_;
};

TEST_F(BackgroundFrame, OverlapTestPaintsPendingPastesFirst)
{
    // From (35, 35) the diagonal ends at (44, 44), so the object meets the obstacle with its very
    // last mask byte.
    auto* object = new DiagonalObject(35, 35);
    frame.add_object(object, 1);
    EXPECT_FALSE(object->overlaps_background()) << "the layer has no background";
    layer(1).create_background();
    paste_whole(*layer(1).background, solid, 44, 44, 1, true);
    EXPECT_FALSE(frame.background_obstacle_at(44, 44));
    EXPECT_TRUE(object->overlaps_background());
    // The plain query now sees the obstacle too: the overlap test did the rebuild itself, which
    // the query above did not.
    EXPECT_TRUE(frame.background_obstacle_at(44, 44));

    // From (36, 35) the diagonal passes (44, 43) and (45, 44), on either side of the obstacle.
    object->set_position(36, 35);  // the boxes still overlap, but no solid pixel meets the obstacle
    EXPECT_FALSE(object->overlaps_background());
    // Back to the place that collided before, so that the answer after destroy() cannot come from
    // the position.
    object->set_position(35, 35);
    object->destroy();
    EXPECT_FALSE(object->overlaps_background()) << "a destroyed object collides with nothing";
}

TEST_F(BackgroundFrame, OverlapTestUsesOnlyTheObjectsOwnLayer)
{
    auto* object = new DiagonalObject(0, 0);
    frame.add_object(object, 0);
    layer(1).create_background();
    paste_whole(*layer(1).background, solid, 5, 5, 1, true);
    layer(0).create_background();
    EXPECT_FALSE(object->overlaps_background());
    // The object stays where it is, its diagonal through (5, 5), and just the layer changes, so
    // the new answer comes from the other background.
    object->set_layer(1);
    EXPECT_TRUE(object->overlaps_background());
}

TEST_F(BackgroundFrame, OverlapTestReachesIntoTheMargin)
{
    auto* object = new DiagonalObject(-40, 550);
    frame.add_object(object, 0);
    layer(0).create_background();
    paste_whole(*layer(0).background, solid, -32, 555, 1, true);
    EXPECT_FALSE(object->overlaps_background()) << "the diagonal passes (-35, 555)";
    // Three to the right, the diagonal passes (-32, 555), the bottom-left corner of the mask and
    // outside the visible picture.
    object->set_position(-37, 550);
    EXPECT_TRUE(object->overlaps_background());
}

TEST_F(BackgroundFrame, ClearBackgroundForgetsThePastesAndClearsBothBuffers)
{
    layer(0).clear_background();  // no background: nothing happens
    EXPECT_EQ(layer(0).background, nullptr);
    layer(0).create_background();
    // The reference is used after the clearing, which empties the background in place and does not
    // replace it.
    LayerBackground& background = *layer(0).background;
    paste_whole(background, solid, 3, 3, 1, false);
    paste_whole(background, solid, 3, 3, 0, false);
    // A paste still waiting must be forgotten too, or the next rebuild would bring it back.
    paste_whole(background, solid, 6, 6, 1, true);
    layer(0).clear_background();
    EXPECT_TRUE(background.pastes().empty());
    EXPECT_FALSE(background.rebuild_pending());
    EXPECT_FALSE(background.obstacle_at(3, 3));
    EXPECT_EQ(pixel_of(background, 3, 3), (Bytes{0, 0, 0, 0}));
}

// The point (12, 22) is strictly inside the 4 x 4 tile at (10, 20). The 1 x 1 paste at (7, 8) has
// no whole-number point strictly inside it, so it stays.
TEST_F(BackgroundFrame, DestroyBackgroundsAtPrintsOnlyWithTheFlagAndRemovesEitherWay)
{
    for (bool flag : {false, true}) {
        layer(0).create_background();
        paste_whole(*layer(0).background, solid, 7, 8, 1, true);
        TestPicture tile(4, 4, Color(255, 255, 255, 255));
        paste_whole(*layer(0).background, tile, 10, 20, 1, true);
        ::testing::internal::CaptureStdout();
        layer(0).destroy_backgrounds_at(12, 22, flag);
        layer(1).destroy_backgrounds_at(12, 22, flag);  // no background: only the message
        const std::string printed = ::testing::internal::GetCapturedStdout();
        const std::string line = "Destroy backgrounds at 12, 22 (1) not implemented\n";
        // Both layers print the line, with or without a background, and the 1 in brackets is the
        // flag. The tile is removed in both rounds, whatever is printed.
        EXPECT_EQ(printed, flag ? line + line : "");
        ASSERT_EQ(layer(0).background->pastes().size(), 1u);
        EXPECT_EQ(layer(0).background->pastes()[0].dest_x, 7);
        // Leaves an empty list for the second round, where create_background() keeps the same
        // background.
        layer(0).clear_background();
    }
}

}  // namespace
