// The ball's looks and sounds at the end of its group: rolling, or the squash after a bounce; the
// glows and sparks of the held keys and of the magnet; the bounce sounds; the bounce counter.
//
// Ball values used here: M rolling speed, N squash frame (-1 while rolling), O rolling frame, P
// facing, Q direction of the last contact, R the magnet's handle, U bounced this tick, V speed
// away from the surface, W ticks since the last bounce off the top or bottom, X alternating at
// every such bounce.
#include <algorithm>
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

constexpr int input_dampen = 4, input_jump = 6, input_power = 10, input_power_pressed = 11;

SelectionList balls_where(Frame& frame, int index, bool (*keep)(double))
{
    return kept(type_instances<Ball_53>(frame),
                [index, keep](FrameObject* ball) { return keep(value_of(ball, index)); });
}

// A glow at the ball, on its layer, drawn additively and placed by the sprite layering.
Active* ball_glow(Frame& frame, const FrameObject* ball, int direction)
{
    auto* glow = create_instance<GlowSmokeEffect_55>(frame, ball->x, ball->y, ball->layer_index);
    glow->set_animation(13);
    glow->set_direction(direction);
    glow->set_shader(&additive_shader);
    set_value(glow, value_Y, 2);
    return glow;
}

// A spark: a glow showing a random one of its first six frames at a random angle.
Active* ball_spark(Frame& frame, const FrameObject* ball)
{
    Active* spark = ball_glow(frame, ball, 4);
    spark->force_frame(randrange(6));
    spark->restore_frame();
    return spark;
}

// A bounce sound whose file is chosen by the speed away from the surface.
void bounce_sound(Frame& frame, const std::string& sound, double speed, double loudest_at)
{
    auto* emitter = create_instance<SFXEmitter_153>(frame, 0, 0, 2);
    set_string(emitter, SFXEmitter_153::sound, sound);
    set_value(emitter, SFXEmitter_153::range_position, map_range(static_cast<float>(speed), 4, static_cast<float>(loudest_at), 0, 1, true));
}

}  // namespace

void Frame3::ball_display_events()
{
    // Rolling, its frame turning with the rolling speed.
    for (FrameObject* ball : balls_where(*this, value_N, [](double n) { return n == -1; })) {
        Active* active = as_active(ball);
        active->set_animation(1);
        active->force_direction(saturate_to_int(value_of(ball, value_P)));
        set_value(ball, value_O, std::fmod(value_of(ball, value_M) + value_of(ball, value_O) + 180, 180));
        active->force_frame(saturate_to_int(value_of(ball, value_O)));
    }
    // A bounce soon after one off the top or bottom starts its squash at a later frame.
    for (FrameObject* ball : balls_where(*this, value_N, [](double n) { return n == 0; }))
        if (value_of(ball, value_W) <= 3)
            set_value(ball, value_N, randrange(3));
    for (FrameObject* ball : balls_where(*this, value_N, [](double n) { return n >= 0; })) {
        Active* active = as_active(ball);
        active->set_animation(5);
        active->force_direction(saturate_to_int(value_of(ball, value_Q)));
        active->force_frame(saturate_to_int(value_of(ball, value_N)));
        set_value(ball, value_N, wrap_into_range_int(static_cast<float>(value_of(ball, value_N) + 1), -1, 5));
    }

    const SelectionList& balls = type_instances<Ball_53>(*this);
    FrameObject* input = first_instance<InputVariables_50>(*this);
    if (balls.empty() || !input)
        return;
    const FrameObject* ball = balls.front();
    const auto is_free = [](double r) { return r == -1; };
    const auto is_held = [](double r) { return r != -1; };

    if (value_of(input, input_dampen) == 1) {
        Active* glow = ball_glow(*this, ball, 0);
        set_value(glow, value_A, 45);
        glow->set_scale(randrange(15) / 10.0 + 0.4);
    }
    if (value_of(input, input_jump) == 1) {
        Active* glow = ball_glow(*this, ball, 1);
        set_value(glow, value_A, 45);
        glow->set_scale(randrange(15) / 10.0 + 0.4);
    }
    if (value_of(input, input_power_pressed) == 1) {
        Active* spark = ball_spark(*this, ball);
        set_value(spark, value_A, 30);
        set_value(spark, value_D, randrange(360));
        spark->set_x_scale(random_float_range(0.6f, 1.1f));
        request_sound(*this, "Spark", 0);
    }
    if (!balls_where(*this, value_R, is_held).empty() && magnet_spark_due()) {
        Active* spark = ball_spark(*this, ball);
        set_value(spark, value_A, 30);
        set_value(spark, value_D, randrange(360));
        spark->set_x_scale(random_float_range(1.0f, 1.3f));
        request_sound(*this, "Spark", 0);
    }
    if (value_of(input, input_power) == 1 && !balls_where(*this, value_R, is_free).empty() && random_chance(1, 4)) {
        Active* spark = ball_spark(*this, ball);
        set_value(spark, value_B, 130);
        set_value(spark, value_A, 40);
        set_value(spark, value_D, randrange(360));
        spark->set_x_scale(random_float_range(0.2f, 0.6f));
        request_sound(*this, "Small Spark", 0);
    }
    const double room_ticks = global_values->get(3);
    if (!magnet_of_ball().empty() && random_chance(1, 2)) {
        // The beam between the ball and its magnet.
        const FrameObject* magnet = magnet_of_ball().front();
        Active* beam = ball_glow(*this, ball, 2);
        beam->force_frame(saturate_to_int(std::fmod(room_ticks / 8, 7)));
        beam->restore_frame();
        set_value(beam, value_A, 30);
        set_value(beam, value_D, atan2_degrees(ball->y - magnet->y, magnet->x - ball->x));
        const double dx = magnet->x - ball->x, dy = magnet->y - ball->y;
        beam->set_x_scale(std::sqrt(dx * dx + dy * dy) / 197);
    }
    if (!magnet_of_ball().empty() && random_chance(1, 3)) {
        Active* spark = ball_spark(*this, ball);
        set_value(spark, value_B, 100);
        set_value(spark, value_A, 40);
        set_value(spark, value_D, randrange(360));
        spark->set_x_scale(random_float_range(0.4f, 0.7f));
    }
    if (!magnet_of_ball().empty() && std::fmod(room_ticks, 7) == 0)
        request_sound(*this, "Magnet", 0);

    // Bounce sounds: off a side, or, off the top or bottom, by how soon it follows the last one.
    const SelectionList bounced = balls_where(*this, value_U, [](double u) { return u == 1; });
    if (!bounced.empty() && std::fmod(value_of(bounced.front(), value_Q), 16) != 8)
        bounce_sound(*this, "Player Bounce", value_of(bounced.front(), value_V), 10);
    if (!bounced.empty() && std::fmod(value_of(bounced.front(), value_Q), 16) == 8)
        activate_group(group_ball_bounce);
    if (!run_group(group_ball_bounce, &Frame3::events_ball_bounce))
        return;

    for (FrameObject* each : type_instances<Ball_53>(*this))
        set_value(each, value_W, value_of(each, value_W) + 1);
    end_group(group_ball);
}

void Frame3::events_ball_bounce()
{
    struct Band {
        const char* sound;
        bool (*matches)(double w, double x);
    };
    static constexpr Band bands[] = {
        {"Player Bounce Compressed Heavy", [](double w, double x) { return w < 3 && x == 1; }},
        {"Player Bounce Compressed Medium", [](double w, double) { return w >= 3 && w < 5; }},
        {"Player Bounce Compressed Light", [](double w, double) { return w >= 5 && w < 10; }},
        {"Player Bounce", [](double w, double) { return w >= 10; }},
    };
    for (const Band& band : bands) {
        const SelectionList matching = kept(type_instances<Ball_53>(*this), [&](FrameObject* ball) {
            return band.matches(value_of(ball, value_W), value_of(ball, value_X));
        });
        if (matching.empty())
            continue;
        // The heavy bounce reaches its loudest file a little sooner at random.
        const double loudest_at = &band == &bands[0] ? 10 - randrange(3) : 10;
        bounce_sound(*this, band.sound, value_of(matching.front(), value_V), loudest_at);
    }
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        set_value(ball, value_X, 1 - value_of(ball, value_X));
        set_value(ball, value_W, 0);
    }
    end_group(group_ball_bounce);
}

bool Frame3::magnet_spark_due()
{
    // Kept across ticks: the tick from which the spark may come again and the frame entry that
    // tick belongs to. A tick without a magnet lets the next held tick through.
    if (!magnet_spark_seen || magnet_spark_entry != run_count) {
        magnet_spark_seen = true;
        magnet_spark_entry = run_count;
        magnet_spark_tick = tick_count;
    }
    const bool due = magnet_spark_tick <= tick_count;
    magnet_spark_tick = tick_count + 2;
    return due;
}
