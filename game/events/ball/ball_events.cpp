// The ball group: every tick in which the player is a ball, its move (this file), the forces on
// it (ball_force_events.cpp) and its display, effects and sounds (ball_display_events.cpp).
//
// During the move the ball wears its collision masks: animation 12 (frame 0 the body, frames 1
// to 8 the probes of the bounce) and, for the danger test, animation 13. Its display animation
// and frame are kept in the ball meanwhile and given back before the display events.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/player/respawn_search.h"
#include "game/frames/frame3.h"

void Frame3::events_ball()
{
    ball_move_events();
    if (leaving_group())
        return;
    ball_force_events();
    if (leaving_group())
        return;
    ball_display_events();
}

void Frame3::ball_move_events()
{
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        set_value(ball, Ball_53::lower_contact, 0);
        set_value(ball, Ball_53::contact, 0);
        set_value(ball, Ball_53::saved_animation, as_active(ball)->get_animation());
        set_value(ball, Ball_53::saved_frame, as_active(ball)->current_frame_index());
    }
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        as_active(ball)->set_animation(12);
        as_active(ball)->force_frame(0);
    }
    // A ball stuck in the level looks for the nearest free spot before it moves.
    const SelectionList& balls = type_instances<Ball_53>(*this);
    if (std::any_of(balls.begin(), balls.end(), [](FrameObject* ball) { return ball->overlaps_background(); }))
        activate_group(group_ball_respawn_search);
    if (!run_group(group_ball_respawn_search, &Frame3::events_ball_respawn_search))
        return;

    // The move starts from the whole position plus the fraction of the last target.
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        set_value(ball, Ball_53::move_from_x, ball->x);
        set_value(ball, Ball_53::move_from_y, ball->y);
    }
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        const double e = value_of(ball, Ball_53::move_to_x), f = value_of(ball, Ball_53::move_to_y);
        set_value(ball, Ball_53::move_from_x, value_of(ball, Ball_53::move_from_x) + (e - std::trunc(e)));
        set_value(ball, Ball_53::move_from_y, value_of(ball, Ball_53::move_from_y) + (f - std::trunc(f)));
    }
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        set_value(ball, Ball_53::move_to_x, value_of(ball, Ball_53::speed_x) / 100 + value_of(ball, Ball_53::move_from_x));
        set_value(ball, Ball_53::move_to_y, value_of(ball, Ball_53::speed_y) / 100 + value_of(ball, Ball_53::move_from_y));
    }
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        const double dx = value_of(ball, Ball_53::move_from_x) - value_of(ball, Ball_53::move_to_x);
        const double dy = value_of(ball, Ball_53::move_from_y) - value_of(ball, Ball_53::move_to_y);
        set_value(ball, Ball_53::move_steps, std::ceil(std::sqrt(dx * dx + dy * dy)));
    }
    if (!balls.empty()) {
        const int steps = saturate_to_int(value_of(balls.front(), Ball_53::move_steps));
        run_event_loop(FastLoop::interpolate_movement, steps, [this] { loop_interpolate_movement(); });
        if (leaving_group())
            return;
    }

    run_event_loop(FastLoop::for_every_frame_with_player_collision_mask, 1,
                   [this] { loop_for_every_frame_with_player_collision_mask(); });
    if (leaving_group())
        return;

    // The danger test uses the danger mask, and visits every danger, touching or not.
    SelectionList touching, dangers;
    if (collect_overlapping(type_instances<Ball_53>(*this), qualifier_instances(qualifier_danger), touching, dangers)) {
        for (FrameObject* ball : touching)
            as_active(ball)->set_animation(13);
        run_event_foreach(loop_ball_death_check, qualifier_instances(qualifier_danger));
        if (leaving_group())
            return;
    }

    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        Active* active = as_active(ball);
        active->set_animation(saturate_to_int(value_of(ball, Ball_53::saved_animation)));
        active->force_frame(saturate_to_int(value_of(ball, Ball_53::saved_frame)));
        active->restore_frame();
    }
}

void Frame3::events_ball_respawn_search()
{
    // The spiral search runs around the point where the ball got stuck.
    const SelectionList& balls = type_instances<Ball_53>(*this);
    search_free_place_around(*this, balls.empty() ? nullptr : balls.front());
}
