#include "engine/objects/collision.h"

#include <algorithm>

#include "engine/objects/frame_object.h"

CollisionBox InstanceBox::get_box() const
{
    return {owner->x, owner->y, owner->x + owner->width, owner->y + owner->height};
}

bool collide(const CollisionBase* a, const CollisionBase* b)
{
    if (!a || !b)
        return false;
    CollisionBox box_a = a->get_box(), box_b = b->get_box();
    // A box without area holds no pixel (a sprite without a picture has one): it touches nothing,
    // even inside another box.
    if (box_a.x1 >= box_a.x2 || box_a.y1 >= box_a.y2 || box_b.x1 >= box_b.x2 || box_b.y1 >= box_b.y2)
        return false;
    if (!(box_b.x1 < box_a.x2 && box_b.y1 < box_a.y2 && box_a.x1 < box_b.x2 && box_a.y1 < box_b.y2))
        return false;
    if (a->box_only && b->box_only)
        return true;
    int left = std::max(box_a.x1, box_b.x1), right = std::min(box_a.x2, box_b.x2);
    int top = std::max(box_a.y1, box_b.y1), bottom = std::min(box_a.y2, box_b.y2);
    for (int x = left; x < right; ++x) {
        for (int y = top; y < bottom; ++y) {
            bool in_a = a->test_point(x - box_a.x1, y - box_a.y1);
            bool in_b = b->test_point(x - box_b.x1, y - box_b.y1);
            if (in_a && in_b)
                return true;
        }
    }
    return false;
}
