/*
 * Checks collisions at two levels: collide() on bare shapes, then the overlap and box queries of
 * frame objects, which go through get_collision(). Two helpers supply the shapes: an object that
 * answers with a plain box, and a shape whose solid pixels are listed one by one. Boxes are
 * written left, top, right, bottom in frame pixels, with right and bottom exclusive, while pixel
 * lookups are local to the box's top left corner.
 */
#include "engine/objects/collision.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"

namespace {

// A box-shaped object, the way Text objects collide.
class BoxObject : public FrameObject {
public:
    // The size is set after box_ has been built from this, so the box must read the object's size
    // when asked and not at construction.
    BoxObject(int left, int top, int w, int h) : FrameObject("box", left, top, 1), box_(this)
    {
        width = w, height = h;
    }
    CollisionBase* get_collision() override { return &box_; }

private:
    InstanceBox box_;
};

// A shape whose solid pixels are listed, for tests of the pixel scan.
class Pixels final : public CollisionBase {
public:
    Pixels(CollisionBox area, std::vector<std::pair<int, int>> solid) : box(area), solid_(std::move(solid)) {}
    CollisionBox get_box() const override { return box; }
    bool test_point(int x, int y) const override
    {
        for (auto [sx, sy] : solid_)
            if (sx == x && sy == y)
                return true;
        return false;
    }
    CollisionBox box;

private:
    std::vector<std::pair<int, int>> solid_;
};

TEST(Collide, BoxesThatOnlyTouchDoNotCollide)
{
    struct Case {
        int other_x, other_y;
        // The first box covers 0 to 9 on both axes. A second at x = 10 starts just past it, one at
        // 9 shares column 9, and one at (-9, -9) shares only pixel (0, 0).
        bool collides;
    } cases[] = {{10, 0, false}, {9, 0, true}, {0, 10, false}, {0, 9, true}, {-10, 0, false}, {-9, -9, true}};
    for (const Case& c : cases) {
        BoxObject a(0, 0, 10, 10), b(c.other_x, c.other_y, 10, 10);
        EXPECT_EQ(collide(a.get_collision(), b.get_collision()), c.collides) << c.other_x << ", " << c.other_y;
    }
}

TEST(Collide, PixelShapesNeedACommonSolidPixel)
{
    Pixels a({0, 0, 4, 4}, {{3, 3}});
    // The boxes share frame pixels 2 to 3 on both axes. The second solid pixel here is frame pixel
    // (5, 5), outside the shape above, so overlapping boxes alone must not count.
    Pixels apart({2, 2, 6, 6}, {{0, 0}, {3, 3}});  // its (0, 0) is frame pixel (2, 2)
    Pixels together({2, 2, 6, 6}, {{1, 1}});       // frame pixel (3, 3)
    EXPECT_FALSE(collide(&a, &apart));
    EXPECT_TRUE(collide(&a, &together));
    // A box-only shape is solid everywhere in its box.
    PointCollision point(3, 3), elsewhere(2, 2);
    EXPECT_TRUE(collide(&point, &a));
    EXPECT_FALSE(collide(&elsewhere, &a));
    EXPECT_FALSE(collide(nullptr, &a));
    EXPECT_FALSE(collide(&a, nullptr));
}

TEST(Collide, MaskReadsOneBytePerPixel)
{
    // The box runs from -2 to 4 and from -1 to 3, so a row is 6 bytes and there are 4 rows. The
    // miss at frame (1, 0) reads the byte after the set one.
    std::vector<std::uint8_t> mask(6 * 4, 0);
    mask[2 + 1 * 6] = 1;  // local (2, 1) = frame (0, 0) with the box starting at (-2, -1)
    MaskCollision shape(mask.data(), {-2, -1, 4, 3});
    PointCollision hit(0, 0), miss(1, 0);
    EXPECT_TRUE(collide(&hit, &shape));
    EXPECT_FALSE(collide(&miss, &shape));
}

TEST(FrameObjectCollision, DestroyedObjectsCollideWithNothing)
{
    Frame frame("Test", 930, 524, Color(), 0, nullptr);
    frame.add_layer(1, 1, true);
    auto* a = new BoxObject(0, 0, 10, 10);
    auto* b = new BoxObject(5, 5, 10, 10);
    frame.add_object(a, 0);
    frame.add_object(b, 0);
    EXPECT_TRUE(a->overlaps(b));
    // Destroying only marks and queues the object, so both pointers stay usable below.
    b->destroy();
    EXPECT_FALSE(a->overlaps(b));
    EXPECT_FALSE(b->overlaps(a));
}

TEST(FrameObjectCollision, BoxQueries)
{
    struct Case {
        int x, y;
        bool outside;
    } cases[] = {{-9, 0, false}, {-10, 0, true}, {929, 523, false}, {930, 0, true}, {0, 524, true}};
    for (const Case& c : cases) {
        BoxObject box(c.x, c.y, 10, 10);
        EXPECT_EQ(box.outside_frame(), c.outside) << c.x << ", " << c.y;
    }
    BoxObject box(3, 4, 10, 20);
    EXPECT_EQ(box.get_box(), (CollisionBox{3, 4, 13, 24}));
    EXPECT_EQ(box.box_edge(2), 13);
    EXPECT_EQ(box.box_edge(3), 24);
    // An index that names no edge gives 0.
    EXPECT_EQ(box.box_edge(7), 0);
    FrameObject shapeless("none", 5, 6, 1);
    EXPECT_EQ(shapeless.get_box(), (CollisionBox{5, 6, 5, 6}));
    EXPECT_FALSE(shapeless.overlaps(&box));
}

}  // namespace
