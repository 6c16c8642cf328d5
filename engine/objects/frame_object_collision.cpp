/*
 * Answers overlap, mouse and bounds questions about one object from the shape that get_collision
 * supplies; the edge and frame tests both go through get_box, so they work from the same bounds.
 */
#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/objects/frame_object.h"

bool FrameObject::overlaps(FrameObject* other)
{
    if (!other || destroying || other->destroying)
        return false;
    return collide(other->get_collision(), get_collision());
}

bool FrameObject::mouse_over()
{
    if (destroying || !frame || !frame->manager)
        return false;
    PointCollision mouse(frame->mouse_x(), frame->mouse_y());
    return collide(&mouse, get_collision());
}

CollisionBox FrameObject::get_box()
{
    if (CollisionBase* shape = get_collision())
        return shape->get_box();
    return {x, y, x, y};
}

bool FrameObject::outside_frame()
{
    CollisionBox box = get_box();
    int frame_width = frame ? frame->width : Frame::logical_width;
    int frame_height = frame ? frame->height : Frame::logical_height;
    // A box that only touches an edge is outside: with a frame 640 wide, x2 of 0 or x1 of 640 is
    // out, while x1 of 639 still counts as inside horizontally.
    return !(box.x2 > 0 && box.y2 > 0 && box.x1 < frame_width && box.y1 < frame_height);
}

int FrameObject::box_edge(int index)
{
    CollisionBox box = get_box();
    switch (index) {
    case 0: return box.x1;
    case 1: return box.y1;
    case 2: return box.x2;
    case 3: return box.y2;
    default: return 0;
    }
}
