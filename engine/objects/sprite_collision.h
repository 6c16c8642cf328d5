// The collision shape of a picture shown by an object: the picture's rectangle around the owner's
// position, rotated and scaled like the drawing, and pixel-exact unless it is box-only.
#pragma once

#include <utility>

#include "engine/objects/collision.h"

class Image;

// The bounding box of a w x h picture turned and scaled by the forward transform of a picture
// point (px, py): X = px sx, Y = py sy; x' = X cos + Y sin, y' = Y cos - X sin. Each corner
// coordinate is truncated toward zero on its own.
CollisionBox rotated_box(int w, int h, double cos, double sin, double sx, double sy);

class SpriteCollision final : public CollisionBase {
public:
    explicit SpriteCollision(const FrameObject* shape_owner, bool only_box = false)
        : CollisionBase(only_box), owner(shape_owner)
    {
    }

    // Recomputes the box size and hot spot; the owner calls it after every change of picture,
    // angle or scale, so that the collision tests themselves never compute sines.
    void update_transform();
    // A picture point as a point inside the shape's box (unchanged when not transformed).
    std::pair<int, int> transform_point(int px, int py) const;

    // Around the owner's position by the hot spot. Without a picture: the empty box at the
    // owner's position, which overlaps nothing.
    CollisionBox get_box() const override;
    // A local point of the box is solid when it maps back into the picture and, unless the shape
    // is box-only, the picture's pixel there is not fully transparent.
    bool test_point(int local_x, int local_y) const override;
    // Turned or scaled, a row's points inside the picture lie in one stretch of it.
    std::pair<int, int> solid_span(int local_y, int from, int to) const override;

    const FrameObject* owner;
    Image* image = nullptr;  // the picture shown now
    double angle = 0.0;      // degrees, counter-clockwise on screen
    double x_scale = 1.0, y_scale = 1.0;
    bool transformed = false;  // scale or angle differ from identity
    double cos = 1.0, sin = 0.0;
    CollisionBox rotated;  // the turned picture rectangle around the untransformed origin
    int width = 0, height = 0;
    int hot_x = 0, hot_y = 0;  // the hot spot inside the box
};
