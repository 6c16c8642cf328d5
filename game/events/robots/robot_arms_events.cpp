// The robot arms of in-room play: each kind reads the signal and offset that its robot's sub
// sensor passed it and fires when ready: twin plasma or ghost bullets, laser bursts, a turning
// chaos laser, electric sparks, pulse fans and heat-seeking missiles; magnets switch on.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_projectiles.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// The twin guns fire their pair of bullets this far to each side of them, a little below.
constexpr int twin_side = 16, twin_drop = 2;

// Magnets glow, and electric arms spark, on the room ticks that are multiples of these.
constexpr double magnet_glow_ticks = 30;
constexpr double electric_spark_ticks = 3;

// The room tick count: 0 when a room loads, one more after every tick of in-room play.
double room_tick(const Frame3& frame)
{
    return frame.global_values->get(GlobalValue::ticks_in_room);
}

// The reload counter falls by one per tick down to 0.
template <typename Arms>
void reload(const SelectionList& arms)
{
    for (FrameObject* part : arms)
        set_value(part, Arms::reload, std::max(value_of(part, Arms::reload) - 1, 0.0));
}

// The arms of the type that see the player and are loaded.
template <typename Arms>
SelectionList ready_to_fire(Frame& frame)
{
    return kept(type_instances<Arms>(frame), [](FrameObject* arms) {
        return has_value(arms, Arms::signal, 1) && has_value(arms, Arms::reload, 0);
    });
}

// A bullet of the twin guns at the side of the first firing arms, flying towards the player at
// the arms' bullet speed, when the room holds one more.
template <typename Gun, typename Bullet>
void fire_twin_bullet(Frame3& frame, FrameObject* gun, int side)
{
    auto* bullet = create_projectile<Bullet>(frame, gun->x + side, gun->y + twin_drop, gun->layer_index);
    if (!bullet)
        return;
    const double c = value_of(gun, Gun::offset_x), d = value_of(gun, Gun::offset_y);
    const double speed = value_of(gun, Gun::bullet_speed);
    set_value(bullet, Bullet::velocity_x, speed * cos_degrees(atan2_degrees(d, c)));
    set_value(bullet, Bullet::velocity_y, speed * sin_degrees(atan2_degrees(d, 0 - c)));
    bullet->set_scale(random_bullet_scale());
}

// The double plasma arms and the ghost cannon: of the arms that see the player and are loaded, one
// chosen at random starts a salvo that fires two bullets in the same tick.
template <typename Gun, typename Bullet>
void twin_gun_events(Frame3& frame, const char* sound)
{
    reload<Gun>(type_instances<Gun>(frame));
    SelectionList ready = ready_to_fire<Gun>(frame);
    if (!ready.empty()) {
        pick_random_instance(ready);
        set_value(ready.front(), Gun::reload, value_of(ready.front(), Gun::reload_ticks));
        set_value(ready.front(), Gun::firing, 1);
        request_sound(frame, sound, 0);
    }
    for (int side : {-twin_side, twin_side}) {
        const SelectionList firing =
            kept(type_instances<Gun>(frame), [](FrameObject* gun) { return has_value(gun, Gun::firing, 1); });
        if (firing.empty())
            continue;
        fire_twin_bullet<Gun, Bullet>(frame, firing.front(), side);
        if (side > 0)
            for (FrameObject* gun : firing)
                set_value(gun, Gun::firing, 0);
    }
}

// Magnets are on while their sensor is; they glow now and then.
bool magnet_events(Frame3& frame)
{
    for (FrameObject* magnet : type_instances<MagnetArms_68>(frame)) {
        set_value(magnet, MagnetArms_68::magnet_on, value_of(magnet, MagnetArms_68::signal));
        magnet->set_direction(saturate_to_int(value_of(magnet, MagnetArms_68::signal)));
    }
    const SelectionList glowing = kept(type_instances<MagnetArms_68>(frame), [](FrameObject* magnet) {
        return has_value(magnet, MagnetArms_68::signal, 1);
    });
    if (glowing.empty() || std::fmod(room_tick(frame), magnet_glow_ticks) != 0)
        return true;
    frame.run_event_foreach(loop_magnet_arms_effect, glowing);
    return !frame.leaving_group();
}

// Laser arms fire bursts: after a delay a shot every few ticks until the burst's shots are spent,
// aimed where the sensor last saw the player. The shots wait while the player's body changes.
bool laser_events(Frame3& frame)
{
    using Laser = LaserArms_71;
    const SelectionList& lasers = type_instances<Laser>(frame);
    for (FrameObject* laser : lasers)
        if (has_value(laser, Laser::signal, 1)) {
            set_value(laser, Laser::aim_x, value_of(laser, Laser::offset_x));
            set_value(laser, Laser::aim_y, value_of(laser, Laser::offset_y));
        }
    for (FrameObject* laser : lasers)
        if (has_value(laser, Laser::signal, 1) && has_value(laser, Laser::bursting, 0)) {
            set_value(laser, Laser::burst_wait, value_of(laser, Laser::burst_delay));
            set_value(laser, Laser::shot_wait, 0);
            set_value(laser, Laser::shots_left, value_of(laser, Laser::burst_shots));
            set_value(laser, Laser::bursting, 1);
        }
    for (FrameObject* laser : lasers)
        if (has_value(laser, Laser::bursting, 1))
            set_value(laser, Laser::burst_wait, std::max(value_of(laser, Laser::burst_wait) - 1, 0.0));
    const SelectionList shooting = kept(lasers, [](FrameObject* laser) {
        return has_value(laser, Laser::bursting, 1) && has_value(laser, Laser::burst_wait, 0) &&
               has_value(laser, Laser::shot_wait, 0);
    });
    if (!shooting.empty() && frame.qualifier_instances(qualifier_player).size() == 1) {
        frame.run_event_foreach(loop_laser_arms_shoot, shooting);
        if (frame.leaving_group())
            return false;
    }
    for (FrameObject* laser : type_instances<Laser>(frame))
        if (has_value(laser, Laser::bursting, 1) && has_value(laser, Laser::burst_wait, 0))
            set_value(laser, Laser::shot_wait, std::max(value_of(laser, Laser::shot_wait) - 1, 0.0));
    for (FrameObject* laser : type_instances<Laser>(frame))
        if (has_value(laser, Laser::shots_left, 0))
            set_value(laser, Laser::bursting, 0);
    return true;
}

// Runs the for-each loop over the arms of the type that see the player, in a tick in which they
// are due.
template <typename Arms>
bool fire_while_seeing(Frame3& frame, ForeachLoop loop, bool due)
{
    const SelectionList seeing =
        kept(type_instances<Arms>(frame), [](FrameObject* arms) { return has_value(arms, Arms::signal, 1); });
    if (seeing.empty() || !due)
        return true;
    frame.run_event_foreach(loop, seeing);
    return !frame.leaving_group();
}

// Pulse arms fire two fans of bullets when loaded.
bool pulse_events(Frame3& frame)
{
    reload<PulseArms_113>(type_instances<PulseArms_113>(frame));
    const SelectionList pulsing = ready_to_fire<PulseArms_113>(frame);
    if (pulsing.empty())
        return true;
    request_sound(frame, "Pulse Shoot", 0);
    for (FrameObject* arms : pulsing)
        set_value(arms, PulseArms_113::reload, value_of(arms, PulseArms_113::reload_ticks));
    frame.run_event_foreach(loop_pulse_arms, pulsing);
    return !frame.leaving_group();
}

// The missile pairs of the heat seeker's salvo: its count truncated, as many as the room still
// holds under its bounds of projectiles.
int missile_pairs(Frame3& frame, FrameObject* launcher)
{
    const int pairs = saturate_to_int(value_of(launcher, HeatSeeker_116::volley_pairs));
    if (pairs <= 0)
        return pairs;
    return static_cast<int>(admit_projectiles(frame, HeatSeekerBullet_117::type_id, 2LL * pairs) / 2);
}

// Heat seekers: one loaded heat seeker, chosen at random, fires its volley of missile pairs.
bool heat_seeker_events(Frame3& frame)
{
    reload<HeatSeeker_116>(type_instances<HeatSeeker_116>(frame));
    SelectionList launching = ready_to_fire<HeatSeeker_116>(frame);
    if (!launching.empty()) {
        pick_random_instance(launching);
        request_sound(frame, "Heat Seeker Shoot", 0);
        FrameObject* launcher = launching.front();
        set_value(launcher, HeatSeeker_116::reload, value_of(launcher, HeatSeeker_116::reload_ticks));
        set_value(launcher, HeatSeeker_116::firing, 1);
        // The heat seekers that fire are found once for the volley, not at each of its passes.
        const SelectionList firing = firing_heat_seekers(frame);
        frame.run_event_loop(FastLoop::heat_seeker_shot, missile_pairs(frame, launcher),
                             [&frame, &firing] { frame.loop_heat_seeker_shot(firing); });
        if (frame.leaving_group())
            return false;
    }
    for (FrameObject* arms : type_instances<HeatSeeker_116>(frame))
        set_value(arms, HeatSeeker_116::firing, 0);
    return true;
}

}  // namespace

void Frame3::robot_arms_events()
{
    twin_gun_events<DoublePlasmaArms_30, PlasmaPulseBullet_33>(*this, "Plasma Shoot");
    twin_gun_events<GhostCannonArms_104, GhostBullet_103>(*this, "Ghost Shoot");
    if (!magnet_events(*this) || !laser_events(*this))
        return;
    // Chaos lasers fire a turning beam on every tick while they see the player; electric arms spark.
    if (!fire_while_seeing<ChaosLaserArms_82>(*this, loop_chaos_laser_arms_shoot, true) ||
        !fire_while_seeing<ElectricArms_88>(*this, loop_electric_arms,
                                            std::fmod(room_tick(*this), electric_spark_ticks) == 0))
        return;
    if (!pulse_events(*this))
        return;
    heat_seeker_events(*this);
}
