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
    // Row by row, only where both shapes can be solid: a long turned shape fills a small part of
    // its box. The second shape's row is looked at first: an obstacle mask, whose empty rows cost
    // nothing, is the second shape of an object's test against it.
    for (int y = top; y < bottom; ++y) {
        const auto [b_first, b_last] = b->solid_span(y - box_b.y1, left - box_b.x1, right - box_b.x1);
        if (b_first >= b_last)
            continue;
        const auto [a_first, a_last] = a->solid_span(y - box_a.y1, b_first + box_b.x1 - box_a.x1, b_last + box_b.x1 - box_a.x1);
        const int first = a_first + box_a.x1, last = a_last + box_a.x1;
        for (int x = first; x < last; ++x)
            if (a->test_point(x - box_a.x1, y - box_a.y1) && b->test_point(x - box_b.x1, y - box_b.y1))
                return true;
    }
    return false;
}
