#include "engine/objects/sprite_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/frame.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/text.h"
#include "tests/engine/objects/test_pictures.h"

namespace {

// A shape over one picture, placed by an owner.
struct Sprite {
    Sprite(Image& image, int x, int y, bool box_only = false) : owner("owner", x, y, 1), shape(&owner, box_only)
    {
        shape.image = &image;
        shape.update_transform();
    }
    void transform(double angle, double x_scale, double y_scale)
    {
        shape.angle = angle;
        shape.x_scale = x_scale;
        shape.y_scale = y_scale;
        shape.update_transform();
    }

    FrameObject owner;
    SpriteCollision shape;
};

struct BoxCase {
    const char* name;
    int width, height, hot_x, hot_y;
    double angle, x_scale, y_scale;
    CollisionBox box;  // with the owner at (100, 100)
};

TEST(SpriteCollisionBox, FollowsHotSpotScaleAndAngle)
{
    const BoxCase cases[] = {
        {"plain", 10, 6, 2, 3, 0, 1, 1, {98, 97, 108, 103}},
        {"scale 2 doubles the box and the hot spot", 10, 6, 2, 3, 0, 2, 2, {96, 94, 116, 106}},
        {"x scale 3 only", 10, 6, 2, 3, 0, 3, 1, {94, 97, 124, 103}},
        {"angle 90 swaps the sides", 10, 6, 0, 0, 90, 1, 1, {100, 90, 106, 100}},
        {"angle 180", 10, 6, 0, 0, 180, 1, 1, {90, 94, 100, 100}},
        {"angle -90", 10, 6, 0, 0, -90, 1, 1, {94, 100, 100, 110}},
        {"angle 45 grows to the diagonal", 10, 10, 5, 5, 45, 1, 1, {93, 93, 107, 107}},
        {"negative x scale mirrors the hot spot too", 10, 6, 2, 3, 0, -1, 1, {92, 97, 102, 103}},
    };
    for (const BoxCase& c : cases) {
        TestPicture picture(c.width, c.height, opaque_red, c.hot_x, c.hot_y);
        Sprite sprite(picture.image, 100, 100);
        sprite.transform(c.angle, c.x_scale, c.y_scale);
        CollisionBox box = sprite.shape.get_box();
        EXPECT_NEAR(box.x1, c.box.x1, 1) << c.name;
        EXPECT_NEAR(box.y1, c.box.y1, 1) << c.name;
        EXPECT_NEAR(box.x2, c.box.x2, 1) << c.name;
        EXPECT_NEAR(box.y2, c.box.y2, 1) << c.name;
    }
}

TEST(SpriteCollisionBox, RotatedBoxTruncatesEachCorner)
{
    // A quarter turn: cos is not exactly 0, and each corner coordinate is truncated on its own.
    const double quarter_cos = std::cos(90 * 0.017453292519943295);
    EXPECT_EQ(rotated_box(20, 10, quarter_cos, 1.0, 1, 1), (CollisionBox{0, -20, 10, 0}));
    EXPECT_EQ(rotated_box(20, 10, 1, 0, 2, 0.5), (CollisionBox{0, 0, 40, 5}));
    EXPECT_EQ(rotated_box(3, 3, 0.5, 0.5, 1, 1), (CollisionBox{0, -1, 3, 1}));
}

TEST(SpriteCollisionPoints, TransparentPixelsAreNotSolid)
{
    TestPicture picture(4, 4, transparent, 1, 1);
    picture.set(3, 0, opaque_red);
    picture.set(0, 3, 0x01000000);  // the faintest alpha counts
    Sprite sprite(picture.image, 10, 10);  // the picture covers (9, 9) to (12, 12)

    const struct {
        int x, y;
        bool hit;
    } cases[] = {{12, 9, true}, {9, 12, true}, {10, 10, false}, {11, 9, false}, {13, 9, false}, {8, 12, false}};
    for (const auto& c : cases) {
        PointCollision point(c.x, c.y);
        EXPECT_EQ(collide(&point, &sprite.shape), c.hit) << c.x << ", " << c.y;
    }
    Sprite box_only(picture.image, 10, 10, true);  // every point of the box counts
    PointCollision inside(10, 10);
    EXPECT_TRUE(collide(&inside, &box_only.shape));
}

TEST(SpriteCollisionPoints, RotatedAndScaledPicturesMapPointsBack)
{
    // 4 x 2, opaque only in its right column.
    TestPicture picture(4, 2, transparent);
    picture.set(3, 0, opaque_red);
    picture.set(3, 1, opaque_red);
    Sprite sprite(picture.image, 50, 50);

    sprite.transform(90, 1, 1);  // turned counter-clockwise: the right column is now at the top
    CollisionBox box = sprite.shape.get_box();
    EXPECT_EQ(box, (CollisionBox{50, 46, 52, 50}));
    // The box's first row maps to the picture's right edge (x 4), just outside it.
    PointCollision edge(box.x1, box.y1), top(box.x1, box.y1 + 1), bottom(box.x1, box.y2 - 1);
    EXPECT_FALSE(collide(&edge, &sprite.shape));
    EXPECT_TRUE(collide(&top, &sprite.shape));
    EXPECT_FALSE(collide(&bottom, &sprite.shape));

    sprite.transform(0, 2, 2);  // the opaque column is now x 6-7 of an 8 x 4 box
    box = sprite.shape.get_box();
    for (int x = 0; x < 8; ++x) {
        PointCollision point(box.x1 + x, box.y1 + 3);
        EXPECT_EQ(collide(&point, &sprite.shape), x >= 6) << x;
    }
}

TEST(SpriteCollisionPoints, ZeroScaleMatchesNothing)
{
    TestPicture picture(8, 8);
    Sprite sprite(picture.image, 50, 50);
    sprite.transform(45, 0, 1);
    CollisionBox box = sprite.shape.get_box();
    for (int y = box.y1; y < box.y2; ++y)
        for (int x = box.x1; x < box.x2; ++x) {
            PointCollision point(x, y);
            EXPECT_FALSE(collide(&point, &sprite.shape));
        }
}

// Turns and scales of a long thin picture, a laser beam's shape among them.
struct TurnCase {
    const char* name;
    double angle, x_scale, y_scale;
};

const TurnCase turn_cases[] = {
    {"scaled only", 0, 2, 0.5},
    {"a degree", 1, 1, 1},
    {"30 degrees", 30, 1, 1},
    {"a beam's diagonal", 45, 6.2255859375, 1},
    {"a hair short of upright", 89.9, 3, 1},
    {"upright, cos not quite 0", 90, 3, 1},
    {"upside down", 180, 1, 1},
    {"turned back", -135, 2.5, 1.5},
    {"mirrored", 200, -1.5, 1},
    {"mirrored both ways", 300, -2, -3},
    {"thinner than a pixel", 60, 5, 0.1},
    {"zero scale", 45, 0, 1},
    {"a vast scale", 45, 1e7, 1},
    {"a tiny scale", 45, 1e-12, 1},
};

// 40 x 6, opaque but for a transparent hole, as a beam with a gap.
struct BeamPicture : TestPicture {
    BeamPicture() : TestPicture(40, 6, opaque_red, 3, 2)
    {
        for (int x = 10; x < 14; ++x)
            for (int y = 1; y < 5; ++y)
                set(x, y, transparent);
    }
};

TEST(SpriteCollisionSpan, HoldsEverySolidPointOfItsRow)
{
    BeamPicture picture;
    for (const TurnCase& c : turn_cases) {
        Sprite sprite(picture.image, 500, 300);
        sprite.transform(c.angle, c.x_scale, c.y_scale);
        const CollisionBox box = sprite.shape.get_box();
        const int width = std::min(box.x2 - box.x1, 2000), height = std::min(box.y2 - box.y1, 2000);
        for (int y = 0; y < height; ++y) {
            // The whole row and a part of it: the span lies within what was asked.
            for (const auto& [from, to] : {std::pair{0, width}, std::pair{width / 3, width / 2}}) {
                const auto [first, last] = sprite.shape.solid_span(y, from, to);
                ASSERT_LE(from, first) << c.name;
                ASSERT_LE(last, to) << c.name;
                for (int x = from; x < to; ++x) {
                    if (sprite.shape.test_point(x, y)) {
                        ASSERT_TRUE(x >= first && x < last) << c.name << ": (" << x << ", " << y << ") lies outside "
                                                            << first << " to " << last;
                    }
                }
            }
        }
    }
}

TEST(SpriteCollisionSpan, OfALongTurnedShapeIsASmallPartOfItsBox)
{
    // A beam of 128 x 8 pixels stretched to 800 along a diagonal: its box is 570 pixels square,
    // the points left to test about 15 a row.
    TestPicture picture(128, 8);
    Sprite sprite(picture.image, 0, 0);
    sprite.transform(45, 6.25, 1);
    const CollisionBox box = sprite.shape.get_box();
    long long spans = 0, area = 0;
    for (int y = 0; y < box.y2 - box.y1; ++y) {
        const auto [first, last] = sprite.shape.solid_span(y, 0, box.x2 - box.x1);
        spans += std::max(last - first, 0);
        area += box.x2 - box.x1;
    }
    EXPECT_LT(spans * 20, area) << spans << " points to test of " << area;
}

TEST(SpriteCollide, TurnedShapesCollideWhereTheirPixelsMeet)
{
    // Against a point at every place of the turned beam's box and around it, and against a second
    // turned beam at many places: collide agrees with a test of every point of the boxes' overlap.
    BeamPicture picture;
    TestPicture other_picture(7, 3, opaque_red, 3, 1);
    auto every_point = [](const CollisionBase& a, const CollisionBase& b) {
        const CollisionBox box_a = a.get_box(), box_b = b.get_box();
        for (int y = std::max(box_a.y1, box_b.y1); y < std::min(box_a.y2, box_b.y2); ++y)
            for (int x = std::max(box_a.x1, box_b.x1); x < std::min(box_a.x2, box_b.x2); ++x)
                if (a.test_point(x - box_a.x1, y - box_a.y1) && b.test_point(x - box_b.x1, y - box_b.y1))
                    return true;
        return false;
    };
    for (const TurnCase& c : turn_cases) {
        Sprite sprite(picture.image, 200, 200);
        sprite.transform(c.angle, c.x_scale, c.y_scale);
        const CollisionBox box = sprite.shape.get_box();
        if (box.x2 - box.x1 > 1000 || box.y2 - box.y1 > 1000)
            continue;  // the vast scale: its spans are held above
        int hits = 0;
        for (int y = box.y1 - 2; y < box.y2 + 2; ++y)
            for (int x = box.x1 - 2; x < box.x2 + 2; ++x) {
                PointCollision point(x, y);
                const bool expected = every_point(point, sprite.shape);
                ASSERT_EQ(collide(&point, &sprite.shape), expected) << c.name << " at (" << x << ", " << y << ")";
                hits += expected;
            }
        Sprite other(other_picture.image, 0, 0);
        other.transform(c.angle + 77, 1.5, 2);
        for (int y = box.y1 - 4; y < box.y2 + 4; y += 3)
            for (int x = box.x1 - 4; x < box.x2 + 4; x += 3) {
                other.owner.set_position(x, y);
                ASSERT_EQ(collide(&sprite.shape, &other.shape), every_point(sprite.shape, other.shape))
                    << c.name << " with the other at (" << x << ", " << y << ")";
            }
        if (c.x_scale != 0 && std::fabs(c.x_scale) < 100) {
            EXPECT_GT(hits, 0) << c.name;
        }
    }
}

TEST(SpriteCollide, PixelTestNeedsAlphaInBothPictures)
{
    // Two 4 x 4 pictures overlapping by one column (x 3 of the first, x 0 of the second).
    TestPicture left(4, 4, transparent), right(4, 4, transparent);
    Sprite a(left.image, 0, 0), b(right.image, 3, 0);
    const struct {
        const char* name;
        std::uint32_t left_pixel, right_pixel;
        int left_row, right_row;
        bool collides;
    } cases[] = {
        {"both opaque at the same pixel", opaque_red, opaque_red, 2, 2, true},
        {"opaque in different rows", opaque_red, opaque_red, 1, 2, false},
        {"transparent in the second", opaque_red, transparent, 2, 2, false},
        {"transparent in the first", transparent, opaque_red, 2, 2, false},
    };
    for (const auto& c : cases) {
        std::fill(left.image.pixels, left.image.pixels + 16, transparent);
        std::fill(right.image.pixels, right.image.pixels + 16, transparent);
        left.set(3, c.left_row, c.left_pixel);
        right.set(0, c.right_row, c.right_pixel);
        EXPECT_EQ(collide(&a.shape, &b.shape), c.collides) << c.name;
        EXPECT_EQ(collide(&b.shape, &a.shape), c.collides) << c.name;
    }
    Sprite touching(right.image, 4, 0, true), box_a(left.image, 0, 0, true);
    EXPECT_FALSE(collide(&box_a.shape, &touching.shape));  // boxes that only touch
}

TEST(SpriteCollide, TextAgainstAnActiveScansTheActivesPixels)
{
    TestType type;
    type.table.add_direction(0, 0, 0, 100, false, 0);
    TestPicture& picture = type.picture(10, 10, transparent);
    picture.set(9, 9, opaque_red);
    type.table.add_frame(0, 0, &picture.image);
    auto active = type.make(100, 100);  // pixel-exact, covering (100, 100) to (110, 110)

    Text text("Caption", 95, 95, 2);
    text.width = 10, text.height = 10;  // covers (95, 95) to (105, 105): transparent there
    EXPECT_FALSE(text.overlaps(active.get()));
    EXPECT_FALSE(active->overlaps(&text));
    text.set_position(105, 105);  // now over (109, 109)
    EXPECT_TRUE(text.overlaps(active.get()));
    EXPECT_TRUE(active->overlaps(&text));
}

TEST(SpriteCollide, ShapeWithoutPictureOverlapsNothing)
{
    Text cover("Cover", 0, 0, 2);
    cover.width = 200, cover.height = 200;

    // An Active whose frame refreshes found no picture, box-only or not.
    TestType type;
    type.add_direction(0, 0, 0);
    testing::internal::CaptureStdout();
    auto pixel_exact = type.make(50, 50, false);
    auto box_only = type.make(50, 50, true);
    testing::internal::GetCapturedStdout();
    // A picture object that has loaded nothing.
    ActivePicture picture("Picture", 60, 60, 3);

    for (FrameObject* object : {static_cast<FrameObject*>(pixel_exact.get()), static_cast<FrameObject*>(box_only.get()),
                                static_cast<FrameObject*>(&picture)}) {
        EXPECT_EQ(object->get_box(), (CollisionBox{object->x, object->y, object->x, object->y})) << object->name;
        EXPECT_FALSE(cover.overlaps(object)) << object->name;
        EXPECT_FALSE(object->overlaps(&cover)) << object->name;
    }
    EXPECT_FALSE(pixel_exact->overlaps(box_only.get()));
}

}  // namespace
