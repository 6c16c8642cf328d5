// The loop "Moveable" and its two fast loops: every movable object moves by the whole pixels
// still due on each axis, one pixel at a time, the horizontal pixels first. An object stopped by
// walls that steps into one is stepped back, loses what was still due on that axis and records
// the blocked axis (+1 horizontal, +2 vertical).
//
// A number from a world or a script can ask for billions of pixels in one tick. Steps that cannot
// meet a wall are taken together, as the passes they stand for: all of those of an object that
// walls do not stop, and those of an object whose wall test lies wholly outside the obstacle masks
// (the frame and their margin around it): all of them when it lies beside the masks on the other
// axis or leaves them, up to the masks' edge when it comes towards them. So a pass meets walls
// only within the masks, a move takes at most about the masks' size in passes, and it ends where
// the pixel steps would have ended it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/objects/layer_background.h"
#include "engine/objects/maths.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/qualifier_values.h"
#include "game/events/event_list/side_of.h"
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

void shift(FrameObject* object, const Axis& axis, long long pixels)
{
    if (axis.horizontal)
        object->set_x(saturate_to_int(double(object->x) + double(pixels)));
    else
        object->set_y(saturate_to_int(double(object->y) + double(pixels)));
}

// Where an object's wall test reads, along one axis: its position point, or its collision box.
struct Reach {
    long long low, high;
};

Reach wall_test_reach(FrameObject* object, bool horizontal)
{
    const long long point = horizontal ? object->x : object->y;
    if (value_of(object, Moveable::wall_test) == point_test)
        return {point, point};
    return {object->box_edge(horizontal ? 0 : 1), object->box_edge(horizontal ? 2 : 3)};
}

// The obstacle masks along one axis: the frame and their margin around it.
Reach masks_along(const Frame& frame, bool horizontal)
{
    return {-LayerBackground::margin, (horizontal ? frame.width : frame.height) + LayerBackground::margin};
}

// How many of the next steps, one pixel each in the step's direction, certainly meet no wall:
// every one for an object that walls do not stop, that lies beside the masks on the other axis,
// or that has left them on the side it moves to; for one coming towards the masks from beyond
// the other side, those that keep it outside them; none while its wall test reaches into them.
long long steps_clear_of_walls(const Frame& frame, FrameObject* object, const Axis& axis, int step)
{
    constexpr long long all = INT_MAX;
    if (value_of(object, Moveable::stops_at_walls) != 1)
        return all;
    const Reach across = wall_test_reach(object, !axis.horizontal), masks_across = masks_along(frame, !axis.horizontal);
    if (across.high < masks_across.low || across.low > masks_across.high)
        return all;
    const Reach along = wall_test_reach(object, axis.horizontal), masks = masks_along(frame, axis.horizontal);
    if (step > 0 ? along.low > masks.high : along.high < masks.low)
        return all;
    return std::max(step > 0 ? masks.low - 1 - along.high : along.low - masks.high - 1, 0LL);
}

bool is_moveable(const FrameObject* object)
{
    const int* const end = std::end(qualifier_moveables) - 1;  // the list's closing 0
    return object && std::find(std::begin(qualifier_moveables), end, object->type_id) != end;
}

// One pixel of the loop's current object along the axis, or the steps clear of walls together.
void step_pixels(Frame3& frame, const Axis& axis)
{
    FrameObject* object = frame.foreach_instance[loop_moveable];
    auto stepping = [&] { return frame.group_is_on(group_in_room_play) && frame.flag_is_set(axis.pass); };
    if (!stepping() || !is_moveable(object)) {
        // No later pass of this move could step either.
        frame.stop_loop(axis.loop);
        return;
    }
    const double due = value_of(object, axis.remaining);
    const int step = side_of(due);
    // This pass and those after it: the loop counts the whole pixels due, which no pass changes.
    const long long passes_left = saturate_to_int(std::fabs(due)) - frame.loop_position(axis.loop);
    const long long clear = std::min(steps_clear_of_walls(frame, object, axis, step), passes_left);
    if (clear > 1) {
        shift(object, axis, step * clear);
        frame.skip_loop_passes(axis.loop, static_cast<int>(clear - 1));
        return;
    }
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
        frame.stop_loop(axis.loop);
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
        run_fast_loop(axis->loop, saturate_to_int(std::fabs(value_of(object, axis->remaining))), [this, axis] {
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
        object->set_direction(saturate_to_int(global_values->get(GlobalValue::scratch_a)));
        active->force_frame(saturate_to_int(global_values->get(GlobalValue::scratch_b)));
        active->restore_frame();
    }
    return true;
}

bool Frame3::loop_x_moveable()
{
    step_pixels(*this, horizontal);
    return true;
}

bool Frame3::loop_y_moveable()
{
    step_pixels(*this, vertical);
    return true;
}
