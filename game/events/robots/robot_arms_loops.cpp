// The for-each bodies of the robot arms: the shots of the laser, chaos laser, electric and pulse
// arms, the magnet's glow, and the ball's link to the nearest magnet.
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

constexpr double radians_per_degree = 0.017453292519943295;

// A beam of the laser arms from the arms' action point.
Active* create_beam(Frame& frame, FrameObject* arms, double angle, int animation)
{
    auto* source = as_active(arms);
    auto* beam = create_instance<LaserBullet_72>(frame, source->action_x(), source->action_y(), arms->layer_index);
    beam->set_angle(angle);
    beam->set_animation(animation);
    return beam;
}

}  // namespace

bool Frame3::foreach_magnet_arms_effect(FrameObject* magnet)
{
    if (!group_is_on(group_in_room_play))
        return true;
    Active* glow = create_effect(*this, magnet->x, magnet->y - 7, magnet->layer_index, 19);
    glow->set_direction(2);
    set_value(glow, value_B, 80);
    set_value(glow, value_A, 35);
    glow->set_shader(&hue_shader);
    glow->set_scale(0.7);
    set_value(glow, value_E, 0.15);
    return true;
}

bool Frame3::foreach_laser_arms_shoot(FrameObject* laser)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const double aim = std::atan2(0 - value_of(laser, value_O), value_of(laser, value_N)) * degrees_per_radian;
    create_beam(*this, laser, aim + random_float_range(-0.3f, 0.3f), 12);
    set_value(laser, value_L, value_of(laser, value_M));
    set_value(laser, value_K, value_of(laser, value_K) - 1);
    return true;
}

bool Frame3::foreach_chaos_laser_arms_shoot(FrameObject* arms)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const double aim = value_of(arms, value_H);
    create_beam(*this, arms, aim + random_float_range(-0.3f, 0.3f), 13);
    const float spread = static_cast<float>(value_of(arms, value_G));
    const float turned = random_float_range(-spread, spread) + static_cast<float>(aim + value_of(arms, value_F));
    set_value(arms, value_H, positive_fmod(turned, 360));
    return true;
}

bool Frame3::foreach_electric_arms(FrameObject* arms)
{
    if (!group_is_on(group_in_room_play))
        return true;
    auto* spark = create_instance<ElectricBullet_89>(*this, arms->x, arms->y, arms->layer_index);
    spark->set_angle(randrange(360));
    spark->force_frame(randrange(4));
    set_value(spark, value_A, randrange(7) + 4);
    // The impulse charges the water and conductor blocks it touches, from the next tick on.
    auto* impulse = create_instance<ElectricalImpulse_95>(*this, arms->x - 24, arms->y - 24, arms->layer_index);
    impulse->set_scale(1.5);
    set_value(impulse, value_A, global_values->get(GlobalValue::ticks_in_room));
    return true;
}

bool Frame3::foreach_pulse_arms(FrameObject* arms)
{
    if (!group_is_on(group_in_room_play))
        return true;
    Active* glow = create_effect(*this, arms->x, arms->y, arms->layer_index, 14);
    glow->set_shader(&hue_shader);
    glow->set_scale(1.3);
    set_value(glow, value_B, 50);
    // Two fans of eight bullets, between the angles of values J and K.
    for (auto [first, last] : {std::pair{-20, 50}, std::pair{130, 200}}) {
        set_value(arms, value_J, first);
        set_value(arms, value_K, last);
        run_fast_loop(FastLoop::pulse_arms, 8, [this] { loop_pulse_arms_fast(); });
    }
    return true;
}

bool Frame3::loop_pulse_arms_fast()
{
    FrameObject* served = foreach_instance[loop_pulse_arms];
    const SelectionList arms_list =
        kept(type_instances<PulseArms_113>(*this), [served](FrameObject* arms) { return arms == served; });
    if (!group_is_on(group_in_room_play) || arms_list.empty())
        return true;
    FrameObject* arms = arms_list.front();
    const int shot = loop_position(FastLoop::pulse_arms);
    set_value(arms, value_L,
              map_range(static_cast<float>(shot), 0, 7, static_cast<float>(value_of(arms, value_J)),
                        static_cast<float>(value_of(arms, value_K)), true));
    auto* bullet = create_instance<PlasmaPulseBullet_33>(*this, arms->x, arms->y, arms->layer_index);
    const double angle = value_of(arms, value_L), radians = angle * radians_per_degree;
    const double speed = value_of(arms, value_G);
    set_value(bullet, value_I, std::cos(radians) * speed);
    set_value(bullet, value_J, 0 - std::sin(radians) * speed);
    bullet->set_x(whole(bullet->x + 16 * std::cos(radians)));
    bullet->set_y(whole(bullet->y - 16 * std::sin(radians)));
    bullet->set_scale(randrange(20) / 100.0 + 0.75);
    bullet->set_angle(angle);
    bullet->set_direction(1);
    // A random start frame other than the last; the animation plays on from it.
    bullet->force_frame(65535);
    bullet->force_frame(randrange(bullet->forced_frame));
    bullet->restore_frame();
    bullet->force_speed(randrange(25) + 50);
    set_string(bullet, 2, "Pulse");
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
