// The ball's looks and sounds at the end of its group: rolling, or the squash after a bounce; the
// glows and sparks of the held keys and of the magnet; the bounce sounds; the bounce counter.
#include <algorithm>
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

// The ball's display: rolling, its frame turning with the rolling speed and wrapping round, or
// squashed after a contact, frames 0 to 4 and then back to rolling (squash frame -1).
constexpr int rolling_animation = 1, squash_animation = 5;
constexpr double roll_frames = 180;
constexpr int squash_frames = 5;
// A bounce within this many ticks of one off the top or bottom starts its squash at one of the
// first frames drawn at random, not at frame 0.
constexpr double quick_bounce_ticks = 3;
constexpr int quick_bounce_start_frames = 3;

// The glows and sparks: the glow animation of GlowSmokeEffect_55 and its directions.
constexpr int glow_animation = 13;
constexpr int dampen_glow = 0, jump_glow = 1, magnet_beam = 2, spark_look = 4;
constexpr int spark_frames = 6;      // a spark shows one of the first frames, drawn at random
constexpr double key_glow_fading = 45;  // transparency gained per tick
constexpr double beam_fading = 30;
constexpr int beam_frames = 7, beam_ticks_per_frame = 8;  // the beam's frame follows the room's ticks
constexpr double beam_length = 197;  // pixels: the beam picture's length at scale 1
constexpr int magnet_sound_ticks = 7;  // the magnet hums every this many room ticks

// A spark: how it fades, how wide it is drawn and the sound it makes.
struct SparkLook {
    double fading;        // transparency gained per tick
    double transparency;  // at its start; 0 opaque
    float narrowest, widest;  // the range of its width scale
    const char* sound;    // null: silent
};
constexpr SparkLook power_spark{30, 0, 0.6f, 1.1f, "Spark"};          // power pressed
constexpr SparkLook held_magnet_spark{30, 0, 1.0f, 1.3f, "Spark"};    // while a magnet holds the ball
constexpr SparkLook free_power_spark{40, 130, 0.2f, 0.6f, "Small Spark"};  // power held, ball free
constexpr SparkLook magnet_spark{40, 100, 0.4f, 0.7f, nullptr};       // near the ball's magnet

// The bounce sounds: files from the quietest to the loudest, chosen by the speed away from the
// surface, pixels per tick, over this range.
constexpr float bounce_quiet_speed = 4, bounce_loud_speed = 10;

SelectionList balls_where(Frame& frame, int index, bool (*keep)(double))
{
    return kept(type_instances<Ball_53>(frame),
                [index, keep](FrameObject* ball) { return keep(value_of(ball, index)); });
}

// A glow at the ball, on its layer, drawn additively and placed by the sprite layering.
Active* ball_glow(Frame& frame, const FrameObject* ball, int direction)
{
    auto* glow = create_instance<GlowSmokeEffect_55>(frame, ball->x, ball->y, ball->layer_index);
    glow->set_animation(glow_animation);
    glow->set_direction(direction);
    glow->set_shader(&additive_shader);
    set_value(glow, LayeredSprite::sprite_layer, 2);
    return glow;
}

// The glow of a held key, at a random size.
void key_glow(Frame& frame, const FrameObject* ball, int direction)
{
    Active* glow = ball_glow(frame, ball, direction);
    set_value(glow, GlowSmokeEffect_55::fading_speed, key_glow_fading);
    glow->set_scale(randrange(15) / 10.0 + 0.4);
}

// A spark at a random angle, showing a random one of its first frames.
void spark(Frame& frame, const FrameObject* ball, const SparkLook& look)
{
    Active* glow = ball_glow(frame, ball, spark_look);
    glow->force_frame(randrange(spark_frames));
    glow->restore_frame();
    if (look.transparency != 0)
        set_value(glow, GlowSmokeEffect_55::transparency, look.transparency);
    set_value(glow, GlowSmokeEffect_55::fading_speed, look.fading);
    set_value(glow, GlowSmokeEffect_55::rotation, randrange(360));
    glow->set_x_scale(random_float_range(look.narrowest, look.widest));
    if (look.sound)
        request_sound(frame, look.sound, 0);
}

// The beam between the ball and its magnet.
void magnet_beam_glow(Frame& frame, const FrameObject* ball, const FrameObject* magnet, double room_ticks)
{
    Active* beam = ball_glow(frame, ball, magnet_beam);
    beam->force_frame(saturate_to_int(std::fmod(room_ticks / beam_ticks_per_frame, beam_frames)));
    beam->restore_frame();
    set_value(beam, GlowSmokeEffect_55::fading_speed, beam_fading);
    set_value(beam, GlowSmokeEffect_55::rotation, atan2_degrees(ball->y - magnet->y, magnet->x - ball->x));
    const double dx = magnet->x - ball->x, dy = magnet->y - ball->y;
    beam->set_x_scale(std::sqrt(dx * dx + dy * dy) / beam_length);
}

// A bounce sound whose file is chosen by the speed away from the surface.
void bounce_sound(Frame& frame, const std::string& sound, double speed, double loudest_at)
{
    auto* emitter = create_instance<SFXEmitter_153>(frame, 0, 0, 2);
    set_string(emitter, SFXEmitter_153::sound, sound);
    set_value(emitter, SFXEmitter_153::range_position,
              map_range(static_cast<float>(speed), bounce_quiet_speed, static_cast<float>(loudest_at), 0, 1, true));
}

// Rolling, or the squash after a contact.
void show_ball_motion(Frame& frame)
{
    for (FrameObject* ball : balls_where(frame, Ball_53::squash_frame, [](double n) { return n == -1; })) {
        Active* active = as_active(ball);
        active->set_animation(rolling_animation);
        active->force_direction(saturate_to_int(value_of(ball, Ball_53::roll_direction)));
        set_value(ball, Ball_53::roll_position,
                  std::fmod(value_of(ball, Ball_53::roll_speed) + value_of(ball, Ball_53::roll_position) + roll_frames,
                            roll_frames));
        active->force_frame(saturate_to_int(value_of(ball, Ball_53::roll_position)));
    }
    for (FrameObject* ball : balls_where(frame, Ball_53::squash_frame, [](double n) { return n == 0; }))
        if (value_of(ball, Ball_53::ticks_since_bounce) <= quick_bounce_ticks)
            set_value(ball, Ball_53::squash_frame, randrange(quick_bounce_start_frames));
    for (FrameObject* ball : balls_where(frame, Ball_53::squash_frame, [](double n) { return n >= 0; })) {
        Active* active = as_active(ball);
        active->set_animation(squash_animation);
        active->force_direction(saturate_to_int(value_of(ball, Ball_53::contact_direction)));
        active->force_frame(saturate_to_int(value_of(ball, Ball_53::squash_frame)));
        set_value(ball, Ball_53::squash_frame,
                  wrap_into_range_int(static_cast<float>(value_of(ball, Ball_53::squash_frame) + 1), -1, squash_frames));
    }
}

}  // namespace

void Frame3::ball_display_events()
{
    show_ball_motion(*this);

    const SelectionList& balls = type_instances<Ball_53>(*this);
    FrameObject* input = first_instance<InputVariables_50>(*this);
    if (balls.empty() || !input)
        return;
    const FrameObject* ball = balls.front();
    const auto is_free = [](double r) { return r == -1; };
    const auto is_held = [](double r) { return r != -1; };

    if (value_of(input, InputVariables_50::dampen_held) == 1)
        key_glow(*this, ball, dampen_glow);
    if (value_of(input, InputVariables_50::jump_held) == 1)
        key_glow(*this, ball, jump_glow);
    if (value_of(input, InputVariables_50::power_pressed) == 1)
        spark(*this, ball, power_spark);
    if (!balls_where(*this, Ball_53::magnet, is_held).empty() && magnet_spark_due())
        spark(*this, ball, held_magnet_spark);
    if (value_of(input, InputVariables_50::power_held) == 1 && !balls_where(*this, Ball_53::magnet, is_free).empty() &&
        random_chance(1, 4))
        spark(*this, ball, free_power_spark);
    const double room_ticks = global_values->get(GlobalValue::ticks_in_room);
    if (!magnet_of_ball().empty() && random_chance(1, 2))
        magnet_beam_glow(*this, ball, magnet_of_ball().front(), room_ticks);
    if (!magnet_of_ball().empty() && random_chance(1, 3))
        spark(*this, ball, magnet_spark);
    if (!magnet_of_ball().empty() && std::fmod(room_ticks, magnet_sound_ticks) == 0)
        request_sound(*this, "Magnet", 0);

    // Bounce sounds: off a side, or, off the top or bottom, by how soon it follows the last one.
    const SelectionList bounced = balls_where(*this, Ball_53::contact, [](double u) { return u == 1; });
    const bool off_top_or_bottom =
        !bounced.empty() && std::fmod(value_of(bounced.front(), Ball_53::contact_direction), 16) == 8;
    if (!bounced.empty() && !off_top_or_bottom)
        bounce_sound(*this, "Player Bounce", value_of(bounced.front(), Ball_53::rebound_speed), bounce_loud_speed);
    if (off_top_or_bottom)
        activate_group(group_ball_bounce);
    if (!run_group(group_ball_bounce, &Frame3::events_ball_bounce))
        return;

    for (FrameObject* each : type_instances<Ball_53>(*this))
        set_value(each, Ball_53::ticks_since_bounce, value_of(each, Ball_53::ticks_since_bounce) + 1);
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
            return band.matches(value_of(ball, Ball_53::ticks_since_bounce), value_of(ball, Ball_53::bounce_parity));
        });
        if (matching.empty())
            continue;
        // The heavy bounce reaches its loudest file a little sooner at random.
        const double loudest_at = &band == &bands[0] ? bounce_loud_speed - randrange(3) : bounce_loud_speed;
        bounce_sound(*this, band.sound, value_of(matching.front(), Ball_53::rebound_speed), loudest_at);
    }
    for (FrameObject* ball : type_instances<Ball_53>(*this)) {
        set_value(ball, Ball_53::bounce_parity, 1 - value_of(ball, Ball_53::bounce_parity));
        set_value(ball, Ball_53::ticks_since_bounce, 0);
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
