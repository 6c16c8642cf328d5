// The loop bodies of the robot arms: the shots of the laser, chaos laser, electric and pulse arms,
// the heat seeker's missile pairs, the magnet's glow, and the ball's link to the nearest magnet.
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_projectiles.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// Every laser beam leaves a little off its aim: up to this many degrees either way.
constexpr float beam_jitter = 0.3f;
constexpr int laser_beam_animation = 12, chaos_beam_animation = 13;

// The electric arms' sparks live 4 to 10 ticks; their impulse covers a 48-pixel square around
// the arms (the impulse's picture is 32 pixels wide).
constexpr int spark_life_spread = 7, spark_life_base = 4;
constexpr int impulse_reach = 24;
constexpr double impulse_scale = 1.5;

// The pulse arms fire two fans of eight bullets each, between the angles of a row (degrees); the
// bullets start this far out from the arms and animate at a random speed from 50 to 74.
constexpr struct {
    int from, to;
} pulse_fans[] = {{-20, 50}, {130, 200}};
constexpr int fan_bullets = 8;
constexpr int pulse_start_distance = 16;
constexpr int pulse_speed_spread = 25, pulse_speed_base = 50;
constexpr int pulse_bullet_direction = 1;

// A heat seeker fires its missiles in pairs, this far to each side of its action point.
constexpr int missile_pair_side = 12;

// A beam of the laser arms from the arms' action point, when the room holds one more.
void create_beam(Frame3& frame, FrameObject* arms, double angle, int animation)
{
    auto* source = as_active(arms);
    auto* beam = create_projectile<LaserBullet_72>(frame, source->action_x(), source->action_y(), arms->layer_index);
    if (!beam)
        return;
    beam->set_angle(angle);
    beam->set_animation(animation);
}

}  // namespace

bool Frame3::foreach_magnet_arms_effect(FrameObject* magnet)
{
    if (!group_is_on(group_in_room_play))
        return true;
    Active* glow = create_effect(*this, magnet->x, magnet->y - 7, magnet->layer_index, 19);
    glow->set_direction(2);
    set_value(glow, GlowSmokeEffect_55::transparency, 80);
    set_value(glow, GlowSmokeEffect_55::fading_speed, 35);
    glow->set_shader(&hue_shader);
    glow->set_scale(0.7);
    set_value(glow, GlowSmokeEffect_55::growth, 0.15);
    return true;
}

bool Frame3::foreach_laser_arms_shoot(FrameObject* laser)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const double aim =
        std::atan2(0 - value_of(laser, LaserArms_71::aim_y), value_of(laser, LaserArms_71::aim_x)) * degrees_per_radian;
    create_beam(*this, laser, aim + random_float_range(-beam_jitter, beam_jitter), laser_beam_animation);
    set_value(laser, LaserArms_71::shot_wait, value_of(laser, LaserArms_71::shot_interval));
    set_value(laser, LaserArms_71::shots_left, value_of(laser, LaserArms_71::shots_left) - 1);
    return true;
}

bool Frame3::foreach_chaos_laser_arms_shoot(FrameObject* arms)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const double aim = value_of(arms, ChaosLaserArms_82::beam_angle);
    create_beam(*this, arms, aim + random_float_range(-beam_jitter, beam_jitter), chaos_beam_animation);
    const auto spread = static_cast<float>(value_of(arms, ChaosLaserArms_82::turn_spread));
    const float turned =
        random_float_range(-spread, spread) + static_cast<float>(aim + value_of(arms, ChaosLaserArms_82::turn_step));
    set_value(arms, ChaosLaserArms_82::beam_angle, positive_fmod(turned, 360));
    return true;
}

bool Frame3::foreach_electric_arms(FrameObject* arms)
{
    if (!group_is_on(group_in_room_play))
        return true;
    if (auto* spark = create_projectile<ElectricBullet_89>(*this, arms->x, arms->y, arms->layer_index)) {
        spark->set_angle(randrange(360));
        spark->force_frame(randrange(4));
        set_value(spark, ElectricBullet_89::life, randrange(spark_life_spread) + spark_life_base);
    }
    // The impulse charges the water and conductor blocks it touches, from the next tick on; the
    // room tick numbers its charge.
    auto* impulse = create_room_object<ElectricalImpulse_95>(*this, arms->x - impulse_reach, arms->y - impulse_reach,
                                                          arms->layer_index);
    impulse->set_scale(impulse_scale);
    set_value(impulse, ElectricalImpulse_95::charge, global_values->get(GlobalValue::ticks_in_room));
    return true;
}

bool Frame3::foreach_pulse_arms(FrameObject* arms)
{
    if (!group_is_on(group_in_room_play))
        return true;
    Active* glow = create_effect(*this, arms->x, arms->y, arms->layer_index, 14);
    glow->set_shader(&hue_shader);
    glow->set_scale(1.3);
    set_value(glow, GlowSmokeEffect_55::transparency, 50);
    for (const auto& fan : pulse_fans) {
        set_value(arms, PulseArms_113::fan_from, fan.from);
        set_value(arms, PulseArms_113::fan_to, fan.to);
        run_fast_loop(FastLoop::pulse_arms, fan_bullets, [this] { loop_pulse_arms_fast(); });
    }
    return true;
}

bool Frame3::loop_pulse_arms_fast()
{
    // The arms are the pulse arms' current ones, which their for-each pass started this loop for:
    // known without looking through the others.
    FrameObject* arms = foreach_instance[loop_pulse_arms];
    if (!group_is_on(group_in_room_play) || !arms || arms->type_id != PulseArms_113::type_id)
        return true;
    const int shot = loop_position(FastLoop::pulse_arms);
    set_value(arms, PulseArms_113::shot_angle,
              map_range(static_cast<float>(shot), 0, fan_bullets - 1,
                        static_cast<float>(value_of(arms, PulseArms_113::fan_from)),
                        static_cast<float>(value_of(arms, PulseArms_113::fan_to)), true));
    auto* bullet = create_projectile<PlasmaPulseBullet_33>(*this, arms->x, arms->y, arms->layer_index);
    if (!bullet)
        return true;
    const double angle = value_of(arms, PulseArms_113::shot_angle), radians = angle * radians_per_degree;
    const double speed = value_of(arms, PulseArms_113::bullet_speed);
    set_value(bullet, PlasmaPulseBullet_33::velocity_x, std::cos(radians) * speed);
    set_value(bullet, PlasmaPulseBullet_33::velocity_y, 0 - std::sin(radians) * speed);
    bullet->set_x(saturate_to_int(bullet->x + pulse_start_distance * std::cos(radians)));
    bullet->set_y(saturate_to_int(bullet->y - pulse_start_distance * std::sin(radians)));
    bullet->set_scale(random_bullet_scale());
    bullet->set_angle(angle);
    bullet->set_direction(pulse_bullet_direction);
    // A random start frame other than the last; the animation plays on from it.
    bullet->force_frame(65535);
    bullet->force_frame(randrange(bullet->forced_frame));
    bullet->restore_frame();
    bullet->force_speed(randrange(pulse_speed_spread) + pulse_speed_base);
    set_string(bullet, PlasmaPulseBullet_33::sound_family, "Pulse");
    return true;
}

bool Frame3::foreach_connect_magnet(FrameObject* magnet)
{
    if (!group_is_on(group_ball))
        return true;
    FrameObject* ball = instance_of_type(Ball_53::type_id);
    if (!ball)
        return true;
    auto distance = [magnet](FrameObject* from) {
        const double dx = from->x - magnet->x, dy = from->y - magnet->y;
        return std::sqrt(dx * dx + dy * dy);
    };
    // The ball keeps the nearest magnet of the walk.
    if (distance(ball) < value_of(ball, Ball_53::magnet_distance)) {
        for (FrameObject* each : type_instances<Ball_53>(*this))
            set_value(each, Ball_53::magnet, identity_of(magnet));
        for (FrameObject* each : type_instances<Ball_53>(*this))
            set_value(each, Ball_53::magnet_distance, distance(each));
    }
    return true;
}

bool Frame3::loop_heat_seeker_shot()
{
    return loop_heat_seeker_shot(firing_heat_seekers(*this));
}

bool Frame3::loop_heat_seeker_shot(const SelectionList& firing)
{
    // One pair of missiles at the firing heat seeker's action point, each aimed at the player's
    // place at launch and carrying the heat seeker's missile kind.
    for (int side : {-missile_pair_side, missile_pair_side}) {
        if (!group_is_on(group_in_room_play) || firing.empty())
            continue;
        auto* launcher = as_active(firing.front());
        auto* missile = create_projectile<HeatSeekerBullet_117>(*this, launcher->action_x() + side,
                                                                launcher->action_y(), launcher->layer_index);
        if (!missile)
            continue;
        set_value(missile, HeatSeekerBullet_117::target_x, launcher->x + value_of(launcher, HeatSeeker_116::offset_x));
        set_value(missile, HeatSeekerBullet_117::target_y, launcher->y + value_of(launcher, HeatSeeker_116::offset_y));
        set_value(missile, HeatSeekerBullet_117::missile_kind, value_of(launcher, HeatSeeker_116::missile_kind));
    }
    return true;
}
