// The robots' projectiles in in-room play, after the arms created them: plasma, pulse and ghost
// bullets fly, turn and stretch along their motion and burst on walls; laser beams measure their
// length on their first tick and fade; sparks fade; heat-seeking missiles get a random kick by
// kind, steer towards their target and burst on walls or when their time is up. Last, robots
// whose engine touches a danger they die of are destroyed.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/side_of.h"
#include "game/events/robots/robot_death_walk.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// Laser beams and sparks are drawn over the last this many ticks of their life: beams fade out,
// sparks grow opaque.
constexpr float fading_ticks = 10;

// Plasma and ghost bullets lengthen from one speed on without limit and thin between two speeds
// (hundredths of a pixel per tick).
constexpr float stretch_from = 500, lengthened_at = 1000, thinning_to = 3000;
constexpr float longest_bullet = 1.4f, thinnest_bullet = 0.6f;

// Missiles stretch up to a speed, to four times their length and a fifth of their width, and
// flicker: their transparency is a draw below 620 less 400 (opaque in 401 of 620 draws).
constexpr float missile_top_speed = 2000;
constexpr float longest_missile = 4.0f, thinnest_missile = 0.2f;
constexpr int flicker_draws = 620, flicker_opaque = 400;

double speed_of(FrameObject* bullet)
{
    const double i = value_of(bullet, Moveable::velocity_x), j = value_of(bullet, Moveable::velocity_y);
    return std::sqrt(j * j + i * i);
}

// The angle of the bullet's motion, degrees counter-clockwise with y up.
double heading_of(FrameObject* bullet)
{
    return atan2_degrees(0 - value_of(bullet, Moveable::velocity_y), value_of(bullet, Moveable::velocity_x));
}

// Turned along its motion, lengthened and thinned with its speed.
void stretch_along_motion(Active* bullet)
{
    const auto speed = static_cast<float>(speed_of(bullet));
    bullet->set_angle(heading_of(bullet));
    bullet->set_x_scale(std::max<double>(map_range(speed, stretch_from, lengthened_at, 1.0f, longest_bullet, false), 1.0));
    bullet->set_y_scale(map_range(speed, stretch_from, thinning_to, 1.0f, thinnest_bullet, true));
}

// A missile's turn towards its target on one axis: + step when the target lies beyond it, else -.
double turn_towards(double target, int position, double step)
{
    return side_of(target - position) * step;
}

// The kick and homing settings that a missile's kind gives it on its first tick.
struct MissileKind {
    float across_lo, across_hi, up_lo, up_hi;  // the kick, hundredths of a pixel per tick
    int turn_range, turn_base;                 // the turns: randrange(range) + base
    double counter_turn;                       // percent
    int life_base;                             // the life: randrange(life_spread) + base
    double kept_speed;                         // percent (0: unchanged)
    int direction;                             // the kind's look (-1: unchanged)
};

constexpr int life_spread = 30;

constexpr MissileKind missile_kinds[4] = {
    {-412, 412, -550, -275, 6, 5, 200, 150, 0, -1},
    {-200, 200, -200, -100, 3, 2, 400, 150, 0, 1},
    {-1500, 1500, -1500, -100, 20, 20, 0, 80, 95, 2},
    {-200, 200, -200, 0, 2, 1, 160, 150, 0, 3},
};

// A missile is started: the kind's settings, each over all its missiles before the next.
void start_missiles(const SelectionList& missiles, const MissileKind& kind)
{
    using Missile = HeatSeekerBullet_117;
    for (FrameObject* missile : missiles)
        set_value(missile, Missile::velocity_x, random_float_range(kind.across_lo, kind.across_hi));
    for (FrameObject* missile : missiles)
        set_value(missile, Missile::velocity_y, random_float_range(kind.up_lo, kind.up_hi));
    for (int turn : {Missile::turn_x, Missile::turn_y})
        for (FrameObject* missile : missiles)
            set_value(missile, turn, randrange(kind.turn_range) + kind.turn_base);
    for (FrameObject* missile : missiles)
        set_value(missile, Missile::counter_turn, kind.counter_turn);
    for (FrameObject* missile : missiles)
        set_value(missile, Missile::life, randrange(life_spread) + kind.life_base);
    for (FrameObject* missile : missiles) {
        if (kind.kept_speed != 0)
            set_value(missile, Missile::kept_speed, kind.kept_speed);
        if (kind.direction >= 0)
            missile->set_direction(kind.direction);
        missile->set_shader(&additive_shader);
        set_value(missile, Missile::missile_kind, -1);
    }
}

// Turns the missiles towards their target, by the share (percent) of their turn.
void steer_missiles(const SelectionList& missiles, bool counter_turn)
{
    using Missile = HeatSeekerBullet_117;
    auto steer = [counter_turn](FrameObject* m, int velocity, int target, int position, int turn) {
        const double share = counter_turn ? value_of(m, Missile::counter_turn) / 100 : 1;
        const double step = turn_towards(value_of(m, target), position, value_of(m, turn));
        set_value(m, velocity, value_of(m, velocity) + (counter_turn ? share * step : step));
    };
    for (FrameObject* m : missiles)
        steer(m, Missile::velocity_x, Missile::target_x, m->x, Missile::turn_x);
    for (FrameObject* m : missiles)
        steer(m, Missile::velocity_y, Missile::target_y, m->y, Missile::turn_y);
}

// Plasma and pulse bullets burst on walls, with one impact sound per tick named after the first
// bullet that hit, and are removed when their burst is over or when they killed.
bool plasma_bullet_events(Frame3& frame)
{
    using Bullet = PlasmaPulseBullet_33;
    const SelectionList hit = kept(type_instances<Bullet>(frame), [](FrameObject* bullet) {
        return value_of(bullet, Bullet::blocked) >= 1 && has_value(bullet, Bullet::burst_ticks, -1);
    });
    if (!hit.empty()) {
        request_sound(frame, string_of(hit.front(), Bullet::sound_family) + " Impact", 0);
        frame.run_event_foreach(loop_plasma_bullet_impact, hit);
        if (frame.leaving_group())
            return false;
    }
    for (FrameObject* bullet : type_instances<Bullet>(frame))
        if (value_of(bullet, Bullet::burst_ticks) > 0)
            set_value(bullet, Bullet::burst_ticks, value_of(bullet, Bullet::burst_ticks) - 1);
    for (FrameObject* bullet : type_instances<Bullet>(frame))
        if (has_value(bullet, Bullet::burst_ticks, 0) || !string_of(bullet, Bullet::victim).empty())
            bullet->destroy();
    for (FrameObject* bullet : type_instances<Bullet>(frame))
        stretch_along_motion(as_active(bullet));
    return true;
}

// Ghost bullets slow down inside walls and speed up again when they leave them.
bool ghost_bullet_events(Frame3& frame)
{
    for (auto [in_wall, loop] : {std::pair{0, loop_ghost_bullet}, std::pair{1, loop_submerged_ghost_bullet}}) {
        const SelectionList ghosts = kept(type_instances<GhostBullet_103>(frame), [in_wall](FrameObject* bullet) {
            return has_value(bullet, GhostBullet_103::in_wall, in_wall);
        });
        if (ghosts.empty())
            continue;
        frame.run_event_foreach(loop, ghosts);
        if (frame.leaving_group())
            return false;
    }
    for (FrameObject* bullet : type_instances<GhostBullet_103>(frame))
        stretch_along_motion(as_active(bullet));
    return true;
}

// Laser beams: measured against the walls in their first tick, then fading until their life is
// over; sparks grow more opaque as their life runs out.
bool beam_and_spark_events(Frame3& frame)
{
    using Beam = LaserBullet_72;
    const SelectionList new_beams =
        kept(type_instances<Beam>(frame), [](FrameObject* beam) { return has_value(beam, Beam::measured, 0); });
    if (!new_beams.empty()) {
        for (FrameObject* beam : new_beams)
            as_active(beam)->set_x_scale(value_of(beam, Beam::length) / beam_picture_length);
        frame.run_event_foreach(loop_laser_length_test, new_beams);
        if (frame.leaving_group())
            return false;
    }
    const SelectionList& beams = type_instances<Beam>(frame);
    for (FrameObject* beam : beams)
        set_value(beam, Beam::measured, 1);
    for (FrameObject* beam : beams)
        beam->blend_color.set_inverted_alpha(
            saturate_to_int(map_range(static_cast<float>(value_of(beam, Beam::life)), 0, fading_ticks, 255, 0, true)));
    for (FrameObject* beam : beams)
        set_value(beam, Beam::life, value_of(beam, Beam::life) - 1);
    for (FrameObject* beam : beams)
        if (has_value(beam, Beam::life, 0))
            beam->destroy();

    for (FrameObject* spark : type_instances<ElectricBullet_89>(frame)) {
        set_value(spark, ElectricBullet_89::life, std::max(value_of(spark, ElectricBullet_89::life) - 1, 0.0));
        spark->blend_color.set_inverted_alpha(
            map_range_int(static_cast<float>(value_of(spark, ElectricBullet_89::life)), 0, fading_ticks, 0, 255, true));
    }
    for (FrameObject* spark : type_instances<ElectricBullet_89>(frame))
        if (has_value(spark, ElectricBullet_89::life, 0))
            spark->destroy();
    return true;
}

}  // namespace

void Frame3::robot_bullet_events()
{
    if (!plasma_bullet_events(*this) || !ghost_bullet_events(*this) || !beam_and_spark_events(*this))
        return;
    missile_events();
    if (leaving_group())
        return;

    // Robot destruction: the engines that touch a danger whose cause kills a robot are tested
    // against the dangers they touch. The cause decides first: laser beams and robot bullets, which
    // cannot kill a robot, are never tested pixel by pixel against the engines, however many.
    SelectionList killers = robot_killers();
    if (killers.empty())
        return;
    const RobotDeathWalk walk(qualifier_instances(qualifier_engines), std::move(killers));
    if (walk.touching.overlapping().empty())
        return;
    robot_death_walk = &walk;
    run_event_foreach_over_robots(*this, loop_robot_death_check_engine, walk.touching.overlapping());
    robot_death_walk = nullptr;
}

void Frame3::missile_events()
{
    using Missile = HeatSeekerBullet_117;
    const SelectionList& missiles = type_instances<Missile>(*this);
    // The first tick: a random kick and the homing settings of the missile's kind.
    for (int kind = 0; kind < 4; ++kind)
        start_missiles(kept(missiles, [kind](FrameObject* missile) { return has_value(missile, Missile::missile_kind, kind); }),
                       missile_kinds[kind]);
    // A missile of none of the four kinds (one still to start, or made with -1) has no life yet:
    // it gets the life of kinds 0, 1 and 3, stays where it was made and times out at its end.
    for (FrameObject* missile : missiles)
        if (has_value(missile, Missile::life, 0) && !missile->destroying) {
            set_value(missile, Missile::life, randrange(life_spread) + missile_kinds[0].life_base);
            set_value(missile, Missile::missile_kind, -1);
        }

    for (FrameObject* missile : missiles)
        set_value(missile, Missile::life, value_of(missile, Missile::life) - 1);
    // Missiles burst on walls and when their time is up.
    for (auto [sound, ended] :
         {std::pair{"Heat Seeker Impact", +[](FrameObject* m) { return value_of(m, Missile::blocked) >= 1; }},
          std::pair{"Heat Seeker Timeout", +[](FrameObject* m) { return has_value(m, Missile::life, 0); }}}) {
        const SelectionList bursting = kept(type_instances<Missile>(*this), ended);
        if (bursting.empty())
            continue;
        request_sound(*this, sound, 0);
        run_event_foreach(loop_heat_seeker_bullet_impact, bursting);
        if (leaving_group())
            return;
    }

    const SelectionList& flying = type_instances<Missile>(*this);
    for (FrameObject* missile : flying) {
        const double kept_share = value_of(missile, Missile::kept_speed) / 100;
        set_value(missile, Missile::velocity_x, kept_share * value_of(missile, Missile::velocity_x));
        set_value(missile, Missile::velocity_y, kept_share * value_of(missile, Missile::velocity_y));
    }
    steer_missiles(flying, false);
    // A harder turn for the missiles flying away from their target: only those of the first of
    // these cases that any missile meets.
    using Case = bool (*)(FrameObject*);
    const Case away[] = {
        [](FrameObject* m) { return value_of(m, Missile::velocity_x) < 0 && value_of(m, Missile::target_x) > m->x; },
        [](FrameObject* m) { return value_of(m, Missile::velocity_x) > 0 && value_of(m, Missile::target_x) < m->x; },
        [](FrameObject* m) { return value_of(m, Missile::velocity_y) < 0 && value_of(m, Missile::target_y) > m->y; },
        [](FrameObject* m) { return value_of(m, Missile::velocity_y) > 0 && value_of(m, Missile::target_y) < m->y; },
    };
    for (Case flies_away : away)
        if (const SelectionList turning = kept(flying, flies_away); !turning.empty()) {
            steer_missiles(turning, true);
            break;
        }
    // Turned along the motion, stretched with speed, and flickering.
    for (FrameObject* missile : flying) {
        auto* look = as_active(missile);
        const auto speed = static_cast<float>(speed_of(missile));
        look->set_angle(heading_of(missile));
        look->set_x_scale(map_range(speed, 0, missile_top_speed, 1.0f, longest_missile, true));
        look->set_y_scale(map_range(speed, 0, missile_top_speed, 1.0f, thinnest_missile, true));
    }
    for (FrameObject* missile : flying)
        missile->blend_color.set_inverted_alpha(randrange(flicker_draws) - flicker_opaque);
}
