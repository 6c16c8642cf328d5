// The robot arms of in-room play: each kind reads the state and offset that its robot's sub
// sensor passed it and fires when ready: twin plasma or ghost bullets, laser bursts, a turning
// chaos laser, electric sparks, pulse fans and heat-seeking missiles; magnets switch on.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// The reload counter (value I) falls by one per tick down to 0.
void reload(const SelectionList& arms)
{
    for (FrameObject* part : arms)
        set_value(part, value_I, std::max(value_of(part, value_I) - 1, 0.0));
}

// A bullet of the twin guns at the side of the first firing arms, flying towards the player at
// the arms' bullet speed (setting B).
template <typename Bullet>
void fire_twin_bullet(Frame& frame, FrameObject* gun, int side)
{
    auto* bullet = create_instance<Bullet>(frame, gun->x + side, gun->y + 2, gun->layer_index);
    const double c = value_of(gun, value_C), d = value_of(gun, value_D), speed = value_of(gun, value_G);
    set_value(bullet, value_I, speed * cos_degrees(atan2_degrees(d, c)));
    set_value(bullet, value_J, speed * sin_degrees(atan2_degrees(d, 0 - c)));
    bullet->set_scale(randrange(20) / 100.0 + 0.75);
}

// The double plasma arms and the ghost cannon: of the arms that see the player and are loaded, one
// chosen at random starts a salvo (reload from setting A) that fires two bullets in the same tick.
template <typename Gun, typename Bullet>
void twin_gun_events(Frame& frame, const char* sound)
{
    const SelectionList& guns = type_instances<Gun>(frame);
    reload(guns);
    SelectionList ready =
        kept(guns, [](FrameObject* gun) { return has_value(gun, value_B, 1) && has_value(gun, value_I, 0); });
    if (!ready.empty()) {
        pick_random_instance(ready);
        set_value(ready.front(), value_I, value_of(ready.front(), value_F));
        set_value(ready.front(), value_J, 1);
        request_sound(frame, sound, 0);
    }
    for (int side : {-16, 16}) {
        const SelectionList firing =
            kept(type_instances<Gun>(frame), [](FrameObject* gun) { return has_value(gun, value_J, 1); });
        if (firing.empty())
            continue;
        fire_twin_bullet<Bullet>(frame, firing.front(), side);
        if (side > 0)
            for (FrameObject* gun : firing)
                set_value(gun, value_J, 0);
    }
}

}  // namespace

void Frame3::robot_arms_events()
{
    twin_gun_events<DoublePlasmaArms_30, PlasmaPulseBullet_33>(*this, "Plasma Shoot");
    twin_gun_events<GhostCannonArms_104, GhostBullet_103>(*this, "Ghost Shoot");

    // Magnets are on while their sensor is; they glow every 30 ticks.
    const double room_tick = global_values->get(GlobalValue::ticks_in_room);
    for (FrameObject* magnet : type_instances<MagnetArms_68>(*this)) {
        set_value(magnet, value_I, value_of(magnet, value_B));
        magnet->set_direction(whole(value_of(magnet, value_B)));
    }
    const SelectionList glowing =
        kept(type_instances<MagnetArms_68>(*this), [](FrameObject* magnet) { return has_value(magnet, value_B, 1); });
    if (!glowing.empty() && std::fmod(room_tick, 30) == 0) {
        run_event_foreach(loop_magnet_arms_effect, glowing);
        if (leaving_group())
            return;
    }

    // Laser arms fire bursts: after a delay (setting B) a shot every value M ticks until the
    // burst's shots (setting A) are spent, aimed where the sensor last saw the player.
    const SelectionList& lasers = type_instances<LaserArms_71>(*this);
    for (FrameObject* laser : lasers)
        if (has_value(laser, value_B, 1)) {
            set_value(laser, value_N, value_of(laser, value_C));
            set_value(laser, value_O, value_of(laser, value_D));
        }
    for (FrameObject* laser : lasers)
        if (has_value(laser, value_B, 1) && has_value(laser, value_J, 0)) {
            set_value(laser, value_I, value_of(laser, value_G));
            set_value(laser, value_L, 0);
            set_value(laser, value_K, value_of(laser, value_F));
            set_value(laser, value_J, 1);
        }
    for (FrameObject* laser : lasers)
        if (has_value(laser, value_J, 1))
            set_value(laser, value_I, std::max(value_of(laser, value_I) - 1, 0.0));
    const SelectionList shooting = kept(lasers, [](FrameObject* laser) {
        return has_value(laser, value_J, 1) && has_value(laser, value_I, 0) && has_value(laser, value_L, 0);
    });
    if (!shooting.empty() && qualifier_instances(qualifier_player).size() == 1) {
        run_event_foreach(loop_laser_arms_shoot, shooting);
        if (leaving_group())
            return;
    }
    for (FrameObject* laser : type_instances<LaserArms_71>(*this))
        if (has_value(laser, value_J, 1) && has_value(laser, value_I, 0))
            set_value(laser, value_L, std::max(value_of(laser, value_L) - 1, 0.0));
    for (FrameObject* laser : type_instances<LaserArms_71>(*this))
        if (has_value(laser, value_K, 0))
            set_value(laser, value_J, 0);

    // Chaos lasers fire a turning beam on every tick while they see the player.
    const SelectionList chaos =
        kept(type_instances<ChaosLaserArms_82>(*this), [](FrameObject* arms) { return has_value(arms, value_B, 1); });
    if (!chaos.empty()) {
        run_event_foreach(loop_chaos_laser_arms_shoot, chaos);
        if (leaving_group())
            return;
    }

    // Electric arms spark every third tick.
    const SelectionList electric =
        kept(type_instances<ElectricArms_88>(*this), [](FrameObject* arms) { return has_value(arms, value_B, 1); });
    if (!electric.empty() && std::fmod(global_values->get(GlobalValue::ticks_in_room), 3) == 0) {
        run_event_foreach(loop_electric_arms, electric);
        if (leaving_group())
            return;
    }

    // Pulse arms fire two fans of bullets when loaded.
    reload(type_instances<PulseArms_113>(*this));
    const SelectionList pulsing = kept(type_instances<PulseArms_113>(*this), [](FrameObject* arms) {
        return has_value(arms, value_B, 1) && has_value(arms, value_I, 0);
    });
    if (!pulsing.empty()) {
        request_sound(*this, "Pulse Shoot", 0);
        for (FrameObject* arms : pulsing)
            set_value(arms, value_I, value_of(arms, value_F));
        run_event_foreach(loop_pulse_arms, pulsing);
        if (leaving_group())
            return;
    }

    // Heat seekers: one loaded heat seeker, chosen at random, fires its volley of missile pairs.
    reload(type_instances<HeatSeeker_116>(*this));
    SelectionList launching = kept(type_instances<HeatSeeker_116>(*this), [](FrameObject* arms) {
        return has_value(arms, value_B, 1) && has_value(arms, value_I, 0);
    });
    if (!launching.empty()) {
        pick_random_instance(launching);
        request_sound(*this, "Heat Seeker Shoot", 0);
        FrameObject* launcher = launching.front();
        set_value(launcher, value_I, value_of(launcher, value_G));
        set_value(launcher, value_J, 1);
        run_event_loop(FastLoop::heat_seeker_shot, whole(value_of(launcher, value_F)), [this] { loop_heat_seeker_shot(); });
        if (leaving_group())
            return;
    }
    for (FrameObject* arms : type_instances<HeatSeeker_116>(*this))
        set_value(arms, value_J, 0);
}
