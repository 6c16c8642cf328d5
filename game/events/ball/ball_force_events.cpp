// The forces on the ball: a robot's magnet arm pulls a held ball and the direction keys steer it
// freely; a free ball is steered left and right, falls, and after a bounce on its lower half gets
// a rebound that jump makes stronger and dampen weaker. These events change only the speeds
// (values A and B) and the magnet values (R, S, T); the next tick's move applies them.
//
// Ball settings (BallSettings_54), hundredths of a pixel per tick: A top steering speed, B
// steering, C braking, D braking above the top speed, E smallest rebound, F rebound that jump
// still raises, G, H, I weakening with jump above F, with dampen, with neither key, J
// strengthening with jump, K top falling speed, L gravity, M magnet pull, N steering while held,
// O top speed while held.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

// Input values of the tick (InputVariables_50).
constexpr int input_horizontal = 0, input_vertical = 2, input_dampen = 4, input_jump = 6, input_power = 10;

SelectionList balls_with_magnet_value(Frame& frame, bool held)
{
    return kept(type_instances<Ball_53>(frame),
                [held](FrameObject* ball) { return (value_of(ball, value_R) != -1) == held; });
}

}  // namespace

SelectionList Frame3::magnet_of_ball()
{
    const SelectionList& balls = type_instances<Ball_53>(*this);
    if (balls.empty())
        return {};
    const double handle = value_of(balls.front(), value_R);
    return kept(type_instances<MagnetArms_68>(*this), [handle](FrameObject* m) { return m->handle == handle; });
}

void Frame3::ball_force_events()
{
    FrameObject* input = first_instance<InputVariables_50>(*this);
    FrameObject* tuning = first_instance<BallSettings_54>(*this);
    if (!input || !tuning)
        return;
    auto setting = [tuning](int index) { return value_of(tuning, index); };

    // Released when power is let go or the magnet is switched off...
    const SelectionList magnet = magnet_of_ball();
    if (value_of(input, input_power) == 0 ||
        std::any_of(magnet.begin(), magnet.end(), [](FrameObject* m) { return value_of(m, value_I) == 0; }))
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            set_value(ball, value_R, -1);
    // ... or when the magnet is gone.
    global_values->set(2, 1);
    const SelectionList held = balls_with_magnet_value(*this, true);
    if (!held.empty()) {
        const double handle = value_of(held.front(), value_R);
        const SelectionList& magnets = type_instances<MagnetArms_68>(*this);
        if (std::any_of(magnets.begin(), magnets.end(), [handle](FrameObject* m) { return m->handle == handle; }))
            global_values->set(2, 0);
    }
    if (global_values->get(2) == 1)
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            set_value(ball, value_R, -1);

    // Holding power catches the nearest magnet that is on.
    const SelectionList free_balls = balls_with_magnet_value(*this, false);
    const SelectionList magnets_on =
        kept(type_instances<MagnetArms_68>(*this), [](FrameObject* m) { return value_of(m, value_I) == 1; });
    if (value_of(input, input_power) == 1 && !free_balls.empty() && !magnets_on.empty()) {
        for (FrameObject* ball : free_balls)
            set_value(ball, value_S, 65535);
        run_event_foreach(loop_connect_magnet, magnets_on);
        if (leaving_group())
            return;
    }

    // A held ball is pulled toward its magnet and steered freely, without gravity.
    const SelectionList holder = magnet_of_ball();
    if (!holder.empty()) {
        const FrameObject* m = holder.front();
        for (FrameObject* ball : type_instances<Ball_53>(*this)) {
            const double toward_ball = atan2_degrees(m->y - ball->y, ball->x - m->x);
            set_value(ball, value_T, toward_ball);
            set_value(ball, value_A, value_of(ball, value_A) - setting(value_M) * cos_degrees(toward_ball));
            set_value(ball, value_B, setting(value_M) * sin_degrees(toward_ball) + value_of(ball, value_B));
            set_value(ball, value_A, value_of(ball, value_A) + value_of(input, input_horizontal) * setting(value_N));
            set_value(ball, value_B, value_of(ball, value_B) + value_of(input, input_vertical) * setting(value_N));
        }
    }
    const SelectionList& balls = type_instances<Ball_53>(*this);
    const auto speed = [](const FrameObject* ball) {
        const double a = value_of(ball, value_A), b = value_of(ball, value_B);
        return std::sqrt(a * a + b * b);
    };
    if (!magnet_of_ball().empty() && !balls.empty() && setting(value_O) < speed(balls.front())) {
        // The speed of a held ball is cut, its direction kept.
        const double heading =
            atan2_degrees(0 - value_of(balls.front(), value_B), value_of(balls.front(), value_A) - 0);
        global_values->set(6, heading);
        for (FrameObject* ball : balls) {
            set_value(ball, value_A, setting(value_O) * cos_degrees(heading));
            set_value(ball, value_B, 0 - setting(value_O) * sin_degrees(heading));
        }
    }

    if (!balls_with_magnet_value(*this, false).empty())
        activate_group(group_ball_controls);
    run_group(group_ball_controls, &Frame3::events_ball_controls);
}

void Frame3::events_ball_controls()
{
    FrameObject* input = first_instance<InputVariables_50>(*this);
    FrameObject* tuning = first_instance<BallSettings_54>(*this);
    if (!input || !tuning)
        return;
    const double top = value_of(tuning, value_A), steer = value_of(tuning, value_B);
    const double brake = value_of(tuning, value_C), overspeed_brake = value_of(tuning, value_D);
    const double held = value_of(input, input_horizontal);

    // Horizontal steering: each rule is one event over the balls whose speed V it matches.
    auto steer_balls = [this](auto matches, auto change) {
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            if (matches(value_of(ball, value_A)))
                set_value(ball, value_A, change(value_of(ball, value_A)));
    };
    if (held == -1)
        steer_balls([&](double v) { return v > -top; }, [&](double v) { return std::max(v - steer, -top); });
    if (held == 1)
        steer_balls([&](double v) { return v < top; }, [&](double v) { return std::min(steer + v, top); });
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
    if (std::any_of(balls.begin(), balls.end(), [](FrameObject* ball) { return value_of(ball, value_L) == 1; }))
        activate_group(group_ball_controls_inner);
    if (!run_group(group_ball_controls_inner, &Frame3::events_ball_controls_inner))
        return;

    // Gravity, up to the top falling speed.
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        set_value(ball, value_B, value_of(ball, value_B) + value_of(tuning, value_L));
        set_value(ball, value_B, std::min(value_of(ball, value_B), value_of(tuning, value_K)));
    }
    end_group(group_ball_controls);
}

void Frame3::events_ball_controls_inner()
{
    FrameObject* input = first_instance<InputVariables_50>(*this);
    FrameObject* tuning = first_instance<BallSettings_54>(*this);
    if (!input || !tuning)
        return;
    auto setting = [tuning](int index) { return value_of(tuning, index); };
    const double dampen = value_of(input, input_dampen), jump = value_of(input, input_jump);
    // U, the vertical speed of every ball (negative: upward), changed by each rule in turn.
    auto each_ball = [this](auto change) {
        for (FrameObject* ball : type_instances<Ball_53>(*this))
            change(ball, value_of(ball, value_B));
    };
    if (dampen == 1)
        each_ball([&](FrameObject* ball, double u) { set_value(ball, value_B, u + setting(value_H)); });
    if (dampen == 0 && jump == 0)
        each_ball([&](FrameObject* ball, double u) { set_value(ball, value_B, u + setting(value_I)); });
    if (jump == 1)
        each_ball([&](FrameObject* ball, double u) {
            if (u < -setting(value_F))
                set_value(ball, value_B, u + setting(value_G));
        });
    if (jump == 1)
        each_ball([&](FrameObject* ball, double u) {
            if (u > -setting(value_F))
                set_value(ball, value_B, std::max(u - setting(value_J), -setting(value_F)));
        });
    each_ball([&](FrameObject* ball, double u) { set_value(ball, value_B, std::min(u, -setting(value_E))); });
    end_group(group_ball_controls_inner);
}
