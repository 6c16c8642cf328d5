// Collision shapes and the one test between two of them.
//
// Boxes are in frame pixels with exclusive right and bottom edges; a shape tests points in its
// own local coordinates, (0, 0) being its box's top-left pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

class FrameObject;

struct CollisionBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const CollisionBox&, const CollisionBox&) = default;
};

class CollisionBase {
public:
    explicit CollisionBase(bool only_box = false) : box_only(only_box) {}
    virtual ~CollisionBase() = default;

    virtual CollisionBox get_box() const { return {}; }
    virtual bool test_point(int local_x, int local_y) const { return true; }
    // The part [first, last) of the local x range [from, to) on the row local_y outside which no
    // point is solid: a bound that spares the tests of points that cannot be solid. The whole
    // range, unless the shape knows better.
    virtual std::pair<int, int> solid_span(int local_y, int from, int to) const { return {from, to}; }

    bool box_only;  // collisions use the box alone, no pixels
};

// A single pixel, such as the mouse.
class PointCollision final : public CollisionBase {
public:
    PointCollision(int px, int py) : CollisionBase(true), x(px), y(py) {}
    CollisionBox get_box() const override { return {x, y, x + 1, y + 1}; }

    int x, y;
};

// One byte per pixel over a box; non-zero bytes are solid. The data belongs to the caller, and so
// do the rows, when given: for each row of the box the local x range [first, last) that holds
// every solid byte of the row.
class MaskCollision final : public CollisionBase {
public:
    using Row = std::pair<int, int>;
    MaskCollision(const std::uint8_t* mask, CollisionBox area, const Row* solid_rows = nullptr)
        : data(mask), box(area), rows(solid_rows)
    {
    }
    CollisionBox get_box() const override { return box; }
    // Only asked for points inside the box.
    bool test_point(int local_x, int local_y) const override
    {
        return data[local_x + static_cast<std::ptrdiff_t>(local_y) * (box.x2 - box.x1)] != 0;
    }
    std::pair<int, int> solid_span(int local_y, int from, int to) const override
    {
        if (!rows)
            return {from, to};
        const Row row = rows[local_y];
        return {std::clamp(row.first, from, to), std::clamp(row.second, from, to)};
    }

    const std::uint8_t* data;
    CollisionBox box;
    const Row* rows;
};

// The owner's rectangle: x, y, width and height.
class InstanceBox final : public CollisionBase {
public:
    explicit InstanceBox(const FrameObject* box_owner) : CollisionBase(true), owner(box_owner) {}
    CollisionBox get_box() const override;

    const FrameObject* owner;
};

// True when the two shapes share a solid pixel. Boxes that only touch at an edge never collide;
// two box-only shapes collide when their boxes overlap; a null shape or a box without area
// collides with nothing.
bool collide(const CollisionBase* a, const CollisionBase* b);
