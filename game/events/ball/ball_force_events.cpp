// The forces on the ball: a robot's magnet arm pulls a held ball and the direction keys steer it
// freely; a free ball is steered left and right, falls, and after a bounce on its lower half gets
// a rebound that jump makes stronger and dampen weaker. These events change only the speeds and
// the magnet values of the ball; the next tick's move applies them. The tuning comes from
// BallSettings_54.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

// Decides each tick whether the ball hangs on a magnet or is free, and changes its speeds to
// match. Ball_53::magnet carries that state: a magnet's handle while held, -1 while free. The
// release checks come first, then the catch, then pull and speed cap, with balls and magnets
// selected afresh in between because the value may have changed. A free ball switches on the
// steering group, which runs the rebound group after a lower contact and adds gravity last.
SelectionList balls_with_magnet_value(Frame& frame, bool held)
{
    return kept(type_instances<Ball_53>(frame),
                [held](FrameObject* ball) { return (value_of(ball, Ball_53::magnet) != -1) == held; });
}

}  // namespace

// Matches magnets by the handle that the first ball carries; empty without a ball or when no
// instance has that handle. The selection is built at each call, so callers see a release made
// earlier in the same tick.
SelectionList Frame3::magnet_of_ball()
{
    const SelectionList& balls = type_instances<Ball_53>(*this);
    if (balls.empty())
        return {};
    const double handle = value_of(balls.front(), Ball_53::magnet);
    return kept(type_instances<MagnetArms_68>(*this), [handle](FrameObject* m) { return m->handle == handle; });
}

void Frame3::ball_force_events()
{
    FrameObject* input = first_instance<InputVariables_50>(*this);
    FrameObject* tuning = first_instance<BallSettings_54>(*this);
    // Without either object the tick leaves magnet value and speeds alone, gravity included.
    if (!input || !tuning)
        return;
    auto setting = [tuning](int index) { return value_of(tuning, index); };

    // Released when power is let go or the magnet is switched off...
    const SelectionList magnet = magnet_of_ball();
    // A magnet that no longer exists gives an empty selection, for which any_of is false, so the
    // handle check further down has to catch that case.
    if (value_of(input, InputVariables_50::power_held) == 0 ||
        std::any_of(magnet.begin(), magnet.end(),
                    [](FrameObject* m) { return value_of(m, MagnetArms_68::magnet_on) == 0; }))
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            set_value(ball, Ball_53::magnet, -1);
    // ... or when the magnet is gone.
    global_values->set(GlobalValue::script_success, 1);
    const SelectionList held = balls_with_magnet_value(*this, true);
    if (!held.empty()) {
        const double handle = value_of(held.front(), Ball_53::magnet);
        const SelectionList& magnets = type_instances<MagnetArms_68>(*this);
        if (std::any_of(magnets.begin(), magnets.end(), [handle](FrameObject* m) { return m->handle == handle; }))
            global_values->set(GlobalValue::script_success, 0);
    }
    // The flag is also still 1 when no ball was held; then -1 merely overwrites -1.
    if (global_values->get(GlobalValue::script_success) == 1)
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            set_value(ball, Ball_53::magnet, -1);

    // Holding power catches the nearest magnet that is on.
    const SelectionList free_balls = balls_with_magnet_value(*this, false);
    const SelectionList magnets_on =
        kept(type_instances<MagnetArms_68>(*this),
             [](FrameObject* m) { return value_of(m, MagnetArms_68::magnet_on) == 1; });
    // The free balls were selected after the releases, so a ball dropped by a magnet that went off
    // can catch another in the same tick.
    if (value_of(input, InputVariables_50::power_held) == 1 && !free_balls.empty() && !magnets_on.empty()) {
        // Starts the distance over before the loop visits the magnets, so that no value from an
        // earlier catch carries over.
        for (FrameObject* ball : free_balls)
            set_value(ball, Ball_53::magnet_distance, 65535);
        run_event_foreach(loop_connect_magnet, magnets_on);
        if (leaving_group())
            return;
    }

    // A held ball is pulled toward its magnet and steered freely, without gravity.
    const SelectionList holder = magnet_of_ball();
    if (!holder.empty()) {
        const FrameObject* m = holder.front();
        for (FrameObject* ball : type_instances<Ball_53>(*this)) {
            // The y difference is turned round because screen y grows downward: a ball 100 pixels
            // right of the magnet gives 0 degrees, one straight above it 90.
            const double toward_ball = atan2_degrees(m->y - ball->y, ball->x - m->x);
            set_value(ball, Ball_53::magnet_angle, toward_ball);
            // The pull runs against this angle, hence minus for x; y takes plus since its axis is
            // flipped. At 0 degrees the ball gains speed to the left, at 90 downward.
            set_value(ball, Ball_53::speed_x, value_of(ball, Ball_53::speed_x) - setting(BallSettings_54::magnet_pull) * cos_degrees(toward_ball));
            set_value(ball, Ball_53::speed_y, setting(BallSettings_54::magnet_pull) * sin_degrees(toward_ball) + value_of(ball, Ball_53::speed_y));
            set_value(ball, Ball_53::speed_x, value_of(ball, Ball_53::speed_x) + value_of(input, InputVariables_50::horizontal_held) * setting(BallSettings_54::magnet_steering));
            set_value(ball, Ball_53::speed_y, value_of(ball, Ball_53::speed_y) + value_of(input, InputVariables_50::vertical_held) * setting(BallSettings_54::magnet_steering));
        }
    }
    const SelectionList& balls = type_instances<Ball_53>(*this);
    const auto speed = [](const FrameObject* ball) {
        const double a = value_of(ball, Ball_53::speed_x), b = value_of(ball, Ball_53::speed_y);
        return std::sqrt(a * a + b * b);
    };
    // The first ball's speed decides, and its heading is then given to every ball.
    if (!magnet_of_ball().empty() && !balls.empty() && setting(BallSettings_54::magnet_top_speed) < speed(balls.front())) {
        // The speed of a held ball is cut, its direction kept.
        const double heading =
            atan2_degrees(0 - value_of(balls.front(), Ball_53::speed_y), value_of(balls.front(), Ball_53::speed_x) - 0);
        global_values->set(GlobalValue::scratch_a, heading);
        for (FrameObject* ball : balls) {
            // With a top speed of 250, speeds 300 and 400 (500 in all) become 150 and 200.
            set_value(ball, Ball_53::speed_x, setting(BallSettings_54::magnet_top_speed) * cos_degrees(heading));
            set_value(ball, Ball_53::speed_y, 0 - setting(BallSettings_54::magnet_top_speed) * sin_degrees(heading));
        }
    }

    if (!balls_with_magnet_value(*this, false).empty())
        activate_group(group_ball_controls);
    run_group(group_ball_controls, &Frame3::events_ball_controls);
}

// Order matters: steering, then the rebound, then gravity, so the rebound rules work on the speed
// the bounce left, before this tick's gravity is added.
void Frame3::events_ball_controls()
{
    FrameObject* input = first_instance<InputVariables_50>(*this);
    FrameObject* tuning = first_instance<BallSettings_54>(*this);
    if (!input || !tuning)
        return;
    const double top = value_of(tuning, BallSettings_54::steer_top_speed), steer = value_of(tuning, BallSettings_54::steer_acceleration);
    const double brake = value_of(tuning, BallSettings_54::steer_braking), overspeed_brake = value_of(tuning, BallSettings_54::overspeed_braking);
    const double held = value_of(input, InputVariables_50::horizontal_held);

    // Horizontal steering: each rule is one event over the balls whose speed V it matches.
    auto steer_balls = [this](auto matches, auto change) {
        // The speed is read anew for each rule, so a later rule sees what an earlier one wrote.
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            if (matches(value_of(ball, Ball_53::speed_x)))
                set_value(ball, Ball_53::speed_x, change(value_of(ball, Ball_53::speed_x)));
    };
    // The condition spares a ball already faster than the top speed, which the clamp would
    // otherwise cut at one stroke. With top 300 and steer 50, -280 becomes -300, while -500 is
    // left to the overspeed rule.
    if (held == -1)
        steer_balls([&](double v) { return v > -top; }, [&](double v) { return std::max(v - steer, -top); });
    if (held == 1)
        steer_balls([&](double v) { return v < top; }, [&](double v) { return std::min(steer + v, top); });
    // Stopping at 0 keeps the braking from reversing the ball, and keeps the next rule from
    // matching it as well.
    if (held == 0)
        steer_balls([](double v) { return v < 0; }, [&](double v) { return std::min(brake + v, 0.0); });
    if (held == 0)
        steer_balls([](double v) { return v > 0; }, [&](double v) { return std::max(v - brake, 0.0); });
    if (held == -1)
        steer_balls([&](double v) { return v < -top; }, [&](double v) { return v + overspeed_brake; });
    if (held == 1)
        steer_balls([&](double v) { return v > top; }, [&](double v) { return v - overspeed_brake; });

    // A bounce on a lower side gives the rebound its say.
    const SelectionList& balls = type_instances<Ball_53>(*this);
    // The mark is cleared at the start of each move and set by the probes of sides 5 to 7, so it
    // tells of this tick's contacts only.
    if (std::any_of(balls.begin(), balls.end(), [](FrameObject* ball) { return value_of(ball, Ball_53::lower_contact) == 1; }))
        activate_group(group_ball_controls_inner);
    if (!run_group(group_ball_controls_inner, &Frame3::events_ball_controls_inner))
        return;

    // Gravity, up to the top falling speed.
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        set_value(ball, Ball_53::speed_y, value_of(ball, Ball_53::speed_y) + value_of(tuning, BallSettings_54::gravity));
        // Only falling is capped; an upward speed is negative and passes unchanged.
        set_value(ball, Ball_53::speed_y, std::min(value_of(ball, Ball_53::speed_y), value_of(tuning, BallSettings_54::fall_top_speed)));
    }
    end_group(group_ball_controls);
}

// The bounce has already mirrored the speed, so adding a loss weakens an upward rebound and
// subtracting a gain strengthens it. With dampen and jump both held, the dampen loss comes first
// and the jump rules follow.
void Frame3::events_ball_controls_inner()
{
    FrameObject* input = first_instance<InputVariables_50>(*this);
    FrameObject* tuning = first_instance<BallSettings_54>(*this);
    if (!input || !tuning)
        return;
    auto setting = [tuning](int index) { return value_of(tuning, index); };
    const double dampen = value_of(input, InputVariables_50::dampen_held), jump = value_of(input, InputVariables_50::jump_held);
    // U, the vertical speed of every ball (negative: upward), changed by each rule in turn.
    auto each_ball = [this](auto change) {
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            change(ball, value_of(ball, Ball_53::speed_y));
    };
    if (dampen == 1)
        each_ball([&](FrameObject* ball, double u) { set_value(ball, Ball_53::speed_y, u + setting(BallSettings_54::rebound_dampen_loss)); });
    if (dampen == 0 && jump == 0)
        each_ball([&](FrameObject* ball, double u) { set_value(ball, Ball_53::speed_y, u + setting(BallSettings_54::rebound_loss)); });
    if (jump == 1)
        each_ball([&](FrameObject* ball, double u) {
            if (u < -setting(BallSettings_54::rebound_jump_limit))
                set_value(ball, Ball_53::speed_y, u + setting(BallSettings_54::rebound_overspeed_loss));
        });
    if (jump == 1)
        each_ball([&](FrameObject* ball, double u) {
            // This also sees balls the rule above has just slowed: with limit 600, overspeed loss
            // 50 and gain 100, -620 becomes -570 and then -600, but -900 stays at -850.
            if (u > -setting(BallSettings_54::rebound_jump_limit))
                set_value(ball, Ball_53::speed_y, std::max(u - setting(BallSettings_54::rebound_jump_gain), -setting(BallSettings_54::rebound_jump_limit)));
        });
    // Last, so that no loss can undercut the least rebound: with a least speed of 300, both -100
    // and 50 become -300.
    each_ball([&](FrameObject* ball, double u) { set_value(ball, Ball_53::speed_y, std::min(u, -setting(BallSettings_54::rebound_least_speed))); });
    end_group(group_ball_controls_inner);
}
