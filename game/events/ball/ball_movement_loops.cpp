// The ball's way through the level, one pixel at a time: "Interpolate Movement" places the ball on
// the next point of the line from its start to its target, "Collision Check" bounces it off the
// sides that touch the level, and "Player Moved A Pixel" lets checkpoints and function triggers
// react to every pixel the player passes.
//
// Ball values used here: A, B velocity (hundredths of a pixel per tick, y downward); C, D start
// and E, F target of the tick's move; G its number of steps; K the speed before a bounce.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

// Pushes out by whole pixels: floor(v + 0.5).
int nearest(double v)
{
    return saturate_to_int(std::floor(v + 0.5));
}

bool overlaps_level(FrameObject* object)
{
    return object->overlaps_background();
}

}  // namespace

bool Frame3::loop_interpolate_movement()
{
    // The movement gate: running play, in-room play, character, player and ball all on.
    auto moving = [this] { return group_is_on(group_ball); };
    if (!moving()) {
        stop_loop(FastLoop::interpolate_movement);  // no later pass could move either
        return true;
    }
    // The way times the pass's number, then divided by the passes: dividing first can land a
    // pixel off, and so past a wall that the ball should stop at.
    const double step = loop_position(FastLoop::interpolate_movement) + 1;
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        const double start = value_of(ball, Ball_53::move_from_x);
        ball->set_x(saturate_to_int(start + (value_of(ball, Ball_53::move_to_x) - start) * step / value_of(ball, Ball_53::move_steps)));
    }
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        const double start = value_of(ball, Ball_53::move_from_y);
        ball->set_y(saturate_to_int(start + (value_of(ball, Ball_53::move_to_y) - start) * step / value_of(ball, Ball_53::move_steps)));
    }
    if (moving() && !kept(type_instances<Ball_53>(*this), overlaps_level).empty())
        group_flags[group_ball_collision_step] = 1;
    if (moving() && group_flags[group_ball_collision_step]) {
        for (FrameObject* ball : type_instances<Ball_53>(*this)) {
            const double a = value_of(ball, Ball_53::speed_x), b = value_of(ball, Ball_53::speed_y);
            set_value(ball, Ball_53::impact_speed, std::sqrt(a * a + b * b));
        }
        run_fast_loop(FastLoop::collision_check, 8, [this] { loop_collision_check(); });
    }
    if (moving() && group_flags[group_ball_collision_step]) {
        // The rest of the tick's move is dropped; the ball shows its body again.
        stop_loop(FastLoop::interpolate_movement);
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            as_active(ball)->force_frame(0);
        group_flags[group_ball_collision_step] = 0;
    }
    if (moving())
        run_fast_loop(FastLoop::player_moved_a_pixel, 1, [this] { loop_player_moved_a_pixel(); });

    // The room's edges: only the first exit found counts, since it ends running play.
    struct Exit {
        const char* side;
        bool (*beyond)(const FrameObject*, const Frame&);
    };
    static constexpr Exit exits[] = {
        {"Right", [](const FrameObject* b, const Frame& f) { return b->x > f.width; }},
        {"Left", [](const FrameObject* b, const Frame&) { return b->x < 0; }},
        {"Bottom", [](const FrameObject* b, const Frame& f) { return b->y > f.height; }},
        {"Top", [](const FrameObject* b, const Frame&) { return b->y < 0; }},
    };
    for (const Exit& exit : exits) {
        if (!moving())
            break;
        const SelectionList& balls = type_instances<Ball_53>(*this);
        if (std::none_of(balls.begin(), balls.end(), [&](FrameObject* b) { return exit.beyond(b, *this); }))
            continue;
        set_string(first_instance<FrameVariables_57>(*this), FrameVariables_57::left_by_side, exit.side);
        deactivate_group(group_running_game);
        activate_group(group_room_leaving);
    }
    return true;
}

bool Frame3::loop_collision_check()
{
    auto probing = [this] { return group_is_on(group_ball) && group_flags[group_ball_collision_step]; };
    const int side = loop_position(FastLoop::collision_check);
    const double cos_side = cos_degrees(45.0 * side), sin_side = sin_degrees(45.0 * side);

    // Frames 1 to 8 of the mask animation are the probes of the eight sides.
    if (probing())
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            as_active(ball)->force_frame(side + 1);
    if (probing() && side >= 5)
        for (FrameObject* ball : kept(type_instances<Ball_53>(*this), overlaps_level))
            set_value(ball, Ball_53::lower_contact, 1);  // a lower side: the ball stands on something
    if (!probing())
        return true;
    for (FrameObject* ball : kept(type_instances<Ball_53>(*this), overlaps_level)) {
        // The reversed velocity mirrored about the side's direction, at the same speed.
        const double reversed = atan2_degrees(value_of(ball, Ball_53::speed_y), -value_of(ball, Ball_53::speed_x));
        const double outgoing = 90.0 * side - reversed;
        set_value(ball, Ball_53::bounce_angle, outgoing);
        const double speed = value_of(ball, Ball_53::impact_speed);
        const double a = cos_degrees(outgoing) * speed;
        const double b = -(sin_degrees(outgoing) * speed);
        set_value(ball, Ball_53::speed_x, a);
        set_value(ball, Ball_53::speed_y, b);
        // One pixel away from the side.
        ball->set_x(ball->x - nearest(cos_side));
        ball->set_y(ball->y - nearest(-sin_side));
        set_value(ball, Ball_53::roll_speed, -(a / 100) * sin_side - (b / 100) * cos_side);  // along the side
        set_value(ball, Ball_53::contact_direction, 4 * side);
        set_value(ball, Ball_53::squash_frame, 0);
        set_value(ball, Ball_53::contact, 1);
        set_value(ball, Ball_53::rebound_speed, std::max(0.0, (b / 100) * sin_side - (a / 100) * cos_side));  // away from it
    }
    return true;
}

bool Frame3::loop_player_moved_a_pixel()
{
    if (group_is_on(group_in_room_play))
        run_foreach_loop(loop_check_checkpoint, type_instances<Checkpoint_100>(*this));
    auto triggers_with_player_inside = [this](double inside) {
        return kept(type_instances<Function_139>(*this),
                    [inside](FrameObject* t) { return value_of(t, Function_139::player_inside) == inside; });
    };
    // Leaving is tested after entering, so a trigger entered in this pass may be left in it too.
    if (group_is_on(group_function_triggers))
        run_foreach_loop(loop_check_function_enter, triggers_with_player_inside(0));
    if (group_is_on(group_function_triggers))
        run_foreach_loop(loop_check_function_leave, triggers_with_player_inside(1));
    return true;
}
