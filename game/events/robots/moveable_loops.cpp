// The loop "Moveable" and its two fast loops: every movable object moves by the whole pixels
// still due on each axis, one pixel at a time, the horizontal pixels first. An object stopped by
// walls that steps into one is stepped back, loses what was still due on that axis and records
// the blocked axis (+1 horizontal, +2 vertical).
#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// The wall tests: by the position point alone; by the shape, with a still look while moving.
constexpr double point_test = 1, still_look_test = 2;
constexpr int moving_direction = 8;

struct Axis {
    FastLoop loop;
    int remaining;       // the value holding what is still due
    Frame3Group pass;    // on while the axis may still move
    int blocked_record;  // added to the blocked record when a step is undone
    bool horizontal;
};

constexpr Axis horizontal{FastLoop::x_moveable, Moveable::due_x, group_moveable_pass_2, 1, true};
constexpr Axis vertical{FastLoop::y_moveable, Moveable::due_y, group_moveable_pass_1, 2, false};

void shift(FrameObject* object, const Axis& axis, int pixels)
{
    if (axis.horizontal)
        object->set_x(object->x + pixels);
    else
        object->set_y(object->y + pixels);
}

// One pixel of the loop's current object along the axis.
void step_one_pixel(Frame3& frame, const Axis& axis)
{
    FrameObject* current = frame.foreach_instance[loop_moveable];
    const SelectionList objects = kept(frame.qualifier_instances(qualifier_moveables),
                                       [current](FrameObject* object) { return object == current; });
    auto stepping = [&] { return frame.group_is_on(group_in_room_play) && frame.flag_is_set(axis.pass); };
    if (!stepping() || objects.empty())
        return;
    FrameObject* object = objects.front();
    const int step = nearest_of_two_int(static_cast<float>(value_of(object, axis.remaining)), -1, 1);
    shift(object, axis, step);
    // A wall test of 1 tests the position point against every layer's walls, any other the
    // object's shape against its own layer's.
    const bool by_point = value_of(object, Moveable::wall_test) == point_test;
    const bool blocked =
        value_of(object, Moveable::stops_at_walls) == 1 &&
        (by_point ? frame.background_obstacle_at(object->x, object->y) : object->overlaps_background());
    if (blocked) {
        shift(object, axis, -step);
        set_value(object, axis.remaining, 0);
        set_value(object, Moveable::blocked, value_of(object, Moveable::blocked) + axis.blocked_record);
        frame.group_flags[axis.pass] = 0;
    }
}

}  // namespace

bool Frame3::foreach_moveable(FrameObject* object)
{
    auto moving = [this] { return group_is_on(group_in_room_play); };
    auto* active = as_active(object);
    // A still look: shown with a fixed direction while it moves, its direction and frame restored after.
    if (moving() && value_of(object, Moveable::wall_test) == still_look_test) {
        global_values->set(GlobalValue::scratch_a, object->get_direction());
        global_values->set(GlobalValue::scratch_b, active->current_frame_index());
        object->set_direction(moving_direction);
    }
    for (const Axis* axis : {&horizontal, &vertical}) {
        if (!moving())
            continue;
        group_flags[axis->pass] = 1;
        run_fast_loop(axis->loop, whole(std::fabs(value_of(object, axis->remaining))), [this, axis] {
            if (axis->horizontal)
                loop_x_moveable();
            else
                loop_y_moveable();
        });
        if (moving() && flag_is_set(axis->pass)) {
            const double due = value_of(object, axis->remaining);
            set_value(object, axis->remaining, due - std::trunc(due));
            group_flags[axis->pass] = 0;
        }
    }
    if (moving() && value_of(object, Moveable::wall_test) == still_look_test) {
        object->set_direction(whole(global_values->get(GlobalValue::scratch_a)));
        active->force_frame(whole(global_values->get(GlobalValue::scratch_b)));
        active->restore_frame();
    }
    return true;
}

bool Frame3::loop_x_moveable()
{
    step_one_pixel(*this, horizontal);
    return true;
}

bool Frame3::loop_y_moveable()
{
    step_one_pixel(*this, vertical);
    return true;
}
