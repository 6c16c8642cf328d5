// The robots' projectiles in in-room play, after the arms created them: plasma, pulse and ghost
// bullets fly, turn and stretch along their motion and burst on walls; laser beams measure their
// length on their first tick and fade; sparks fade; heat-seeking missiles get a random kick by
// kind, steer towards their target and burst on walls or when their time is up. Last, robots
// whose engine touches a danger they die of are destroyed.
#include <algorithm>
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

double speed_of(FrameObject* bullet)
{
    const double i = value_of(bullet, value_I), j = value_of(bullet, value_J);
    return std::sqrt(j * j + i * i);
}

// Turned along its motion, lengthened above speed 500 and thinned up to speed 3000.
void stretch_along_motion(Active* bullet)
{
    const float speed = static_cast<float>(speed_of(bullet));
    bullet->set_angle(atan2_degrees(0 - value_of(bullet, value_J), value_of(bullet, value_I)));
    bullet->set_x_scale(std::max<double>(map_range(speed, 500, 1000, 1.0f, 1.4f, false), 1.0));
    bullet->set_y_scale(map_range(speed, 500, 3000, 1.0f, 0.6f, true));
}

// A missile's turn towards its target on one axis: + step when the target lies beyond it, else -.
double turn_towards(double target, int position, double step)
{
    return nearest_of_two_int(static_cast<float>(target - position), static_cast<float>(-step),
                              static_cast<float>(step));
}

struct MissileKind {
    float across_lo, across_hi, up_lo, up_hi;  // the kick, hundredths of a pixel per tick
    int turn_range, turn_base;                 // values F and G: randrange(range) + base
    double counter_turn;                       // value B
    int life_base;                             // value E: randrange(30) + base
    double kept_speed;                         // value H, percent (0: unchanged)
    int direction;                             // the kind's look (-1: unchanged)
};

constexpr MissileKind missile_kinds[4] = {
    {-412, 412, -550, -275, 6, 5, 200, 150, 0, -1},
    {-200, 200, -200, -100, 3, 2, 400, 150, 0, 1},
    {-1500, 1500, -1500, -100, 20, 20, 0, 80, 95, 2},
    {-200, 200, -200, 0, 2, 1, 160, 150, 0, 3},
};

}  // namespace

void Frame3::robot_bullet_events()
{
    // Plasma and pulse bullets: one impact sound per tick, named after the first that hit.
    const SelectionList hit = kept(type_instances<PlasmaPulseBullet_33>(*this), [](FrameObject* bullet) {
        return value_of(bullet, value_N) >= 1 && has_value(bullet, value_A, -1);
    });
    if (!hit.empty()) {
        request_sound(*this, string_of(hit.front(), 2) + " Impact", 0);
        run_event_foreach(loop_plasma_bullet_impact, hit);
        if (leaving_group())
            return;
    }
    for (FrameObject* bullet : type_instances<PlasmaPulseBullet_33>(*this))
        if (value_of(bullet, value_A) > 0)
            set_value(bullet, value_A, value_of(bullet, value_A) - 1);
    for (FrameObject* bullet : type_instances<PlasmaPulseBullet_33>(*this))
        if (has_value(bullet, value_A, 0) || !string_of(bullet, 1).empty())
            bullet->destroy();
    for (FrameObject* bullet : type_instances<PlasmaPulseBullet_33>(*this))
        stretch_along_motion(as_active(bullet));

    // Ghost bullets slow down inside walls and speed up again when they leave them.
    const SelectionList free_ghosts =
        kept(type_instances<GhostBullet_103>(*this), [](FrameObject* bullet) { return has_value(bullet, value_P, 0); });
    if (!free_ghosts.empty()) {
        run_event_foreach(loop_ghost_bullet, free_ghosts);
        if (leaving_group())
            return;
    }
    const SelectionList submerged =
        kept(type_instances<GhostBullet_103>(*this), [](FrameObject* bullet) { return has_value(bullet, value_P, 1); });
    if (!submerged.empty()) {
        run_event_foreach(loop_submerged_ghost_bullet, submerged);
        if (leaving_group())
            return;
    }
    for (FrameObject* bullet : type_instances<GhostBullet_103>(*this))
        stretch_along_motion(as_active(bullet));

    // Laser beams: measured against the walls in their first tick, then fading for ten ticks.
    const SelectionList new_beams =
        kept(type_instances<LaserBullet_72>(*this), [](FrameObject* beam) { return has_value(beam, value_B, 0); });
    if (!new_beams.empty()) {
        for (FrameObject* beam : new_beams)
            as_active(beam)->set_x_scale(value_of(beam, value_C) / 128);
        run_event_foreach(loop_laser_length_test, new_beams);
        if (leaving_group())
            return;
    }
    const SelectionList& beams = type_instances<LaserBullet_72>(*this);
    for (FrameObject* beam : beams)
        set_value(beam, value_B, 1);
    for (FrameObject* beam : beams)
        beam->blend_color.set_inverted_alpha(
            whole(map_range(static_cast<float>(value_of(beam, value_A)), 0, 10, 255, 0, true)));
    for (FrameObject* beam : beams)
        set_value(beam, value_A, value_of(beam, value_A) - 1);
    for (FrameObject* beam : beams)
        if (has_value(beam, value_A, 0))
            beam->destroy();

    // Electric sparks grow more opaque as their life runs out.
    for (FrameObject* spark : type_instances<ElectricBullet_89>(*this)) {
        set_value(spark, value_A, std::max(value_of(spark, value_A) - 1, 0.0));
        spark->blend_color.set_inverted_alpha(
            map_range_int(static_cast<float>(value_of(spark, value_A)), 0, 10, 0, 255, true));
    }
    for (FrameObject* spark : type_instances<ElectricBullet_89>(*this))
        if (has_value(spark, value_A, 0))
            spark->destroy();

    missile_events();
    if (leaving_group())
        return;

    // Robot destruction: the engines that touch a danger object are tested against every one.
    SelectionList touched, dangers;
    if (collect_overlapping(qualifier_instances(qualifier_engines), qualifier_instances(qualifier_danger), touched,
                            dangers))
        run_event_foreach(loop_robot_death_check_engine, touched);
}

void Frame3::missile_events()
{
    const SelectionList& missiles = type_instances<HeatSeekerBullet_117>(*this);
    // The first tick: a random kick and the homing settings of the missile's kind.
    for (int kind = 0; kind < 4; ++kind) {
        const MissileKind& settings = missile_kinds[kind];
        const SelectionList starting =
            kept(missiles, [kind](FrameObject* missile) { return has_value(missile, value_A, kind); });
        for (FrameObject* missile : starting)
            set_value(missile, value_I, random_float_range(settings.across_lo, settings.across_hi));
        for (FrameObject* missile : starting)
            set_value(missile, value_J, random_float_range(settings.up_lo, settings.up_hi));
        for (int turn : {value_F, value_G})
            for (FrameObject* missile : starting)
                set_value(missile, turn, randrange(settings.turn_range) + settings.turn_base);
        for (FrameObject* missile : starting)
            set_value(missile, value_B, settings.counter_turn);
        for (FrameObject* missile : starting)
            set_value(missile, value_E, randrange(30) + settings.life_base);
        for (FrameObject* missile : starting) {
            if (settings.kept_speed != 0)
                set_value(missile, value_H, settings.kept_speed);
            if (settings.direction >= 0)
                missile->set_direction(settings.direction);
            missile->set_shader(&additive_shader);
            set_value(missile, value_A, -1);
        }
    }

    for (FrameObject* missile : missiles)
        set_value(missile, value_E, value_of(missile, value_E) - 1);
    // Missiles burst on walls and when their time is up.
    for (auto [sound, ended] :
         {std::pair{"Heat Seeker Impact", +[](FrameObject* m) { return value_of(m, value_N) >= 1; }},
          std::pair{"Heat Seeker Timeout", +[](FrameObject* m) { return has_value(m, value_E, 0); }}}) {
        const SelectionList bursting = kept(type_instances<HeatSeekerBullet_117>(*this), ended);
        if (bursting.empty())
            continue;
        request_sound(*this, sound, 0);
        run_event_foreach(loop_heat_seeker_bullet_impact, bursting);
        if (leaving_group())
            return;
    }

    const SelectionList& flying = type_instances<HeatSeekerBullet_117>(*this);
    for (FrameObject* missile : flying) {
        set_value(missile, value_I, value_of(missile, value_H) / 100 * value_of(missile, value_I));
        set_value(missile, value_J, value_of(missile, value_H) / 100 * value_of(missile, value_J));
    }
    for (FrameObject* missile : flying) {
        set_value(missile, value_I,
                  value_of(missile, value_I) +
                      turn_towards(value_of(missile, value_C), missile->x, value_of(missile, value_F)));
        set_value(missile, value_J,
                  value_of(missile, value_J) +
                      turn_towards(value_of(missile, value_D), missile->y, value_of(missile, value_G)));
    }
    // A harder turn for the missiles flying away from their target: only those of the first of
    // these cases that any missile meets.
    using Case = bool (*)(FrameObject*);
    const Case away[] = {
        [](FrameObject* m) { return value_of(m, value_I) < 0 && value_of(m, value_C) > m->x; },
        [](FrameObject* m) { return value_of(m, value_I) > 0 && value_of(m, value_C) < m->x; },
        [](FrameObject* m) { return value_of(m, value_J) < 0 && value_of(m, value_D) > m->y; },
        [](FrameObject* m) { return value_of(m, value_J) > 0 && value_of(m, value_D) < m->y; },
    };
    for (Case flies_away : away) {
        const SelectionList turning = kept(flying, flies_away);
        if (turning.empty())
            continue;
        for (FrameObject* m : turning)
            set_value(m, value_I,
                      value_of(m, value_I) +
                          value_of(m, value_B) / 100 * turn_towards(value_of(m, value_C), m->x, value_of(m, value_F)));
        for (FrameObject* m : turning)
            set_value(m, value_J,
                      value_of(m, value_J) +
                          value_of(m, value_B) / 100 * turn_towards(value_of(m, value_D), m->y, value_of(m, value_G)));
        break;
    }
    // Turned along the motion, stretched with speed, and flickering.
    for (FrameObject* missile : flying) {
        auto* look = as_active(missile);
        const float speed = static_cast<float>(speed_of(missile));
        look->set_angle(atan2_degrees(0 - value_of(missile, value_J), value_of(missile, value_I)));
        look->set_x_scale(map_range(speed, 0, 2000, 1.0f, 4.0f, true));
        look->set_y_scale(map_range(speed, 0, 2000, 1.0f, 0.2f, true));
    }
    for (FrameObject* missile : flying)
        missile->blend_color.set_inverted_alpha(randrange(620) - 400);
}
