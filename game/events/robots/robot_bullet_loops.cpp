// The for-each and fast-loop bodies of the projectiles: the laser beam's length search against the
// walls, the ghost bullet's slow passage through walls, the impacts of plasma bullets and
// missiles, and the layering of new bullets.
#include "engine/graphics/shaders.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/robots/robot_parts.h"
#include "game/events/room_objects/sprite_layering.h"
#include "game/frames/frame3.h"

namespace {

// A ghost bullet flies through walls at a fifth of its speed.
constexpr double in_wall_slowdown = 5;

// A plasma or pulse bullet that hit a wall shows its burst animation for a few ticks.
constexpr int burst_animation = 12;
constexpr int burst_ticks = 5;

// The small burst where a bullet hit.
void impact_effect(Frame& frame, FrameObject* bullet)
{
    Active* burst = create_effect(frame, bullet->x, bullet->y, bullet->layer_index, 14);
    burst->set_direction(pick_random({1, 2}));
    set_value(burst, GlowSmokeEffect_55::rotation, randrange(360));
    set_value(burst, GlowSmokeEffect_55::turning_speed, 0.5);
    set_value(burst, GlowSmokeEffect_55::fading_speed, 5);
    burst->set_scale(0.5);
}

}  // namespace

bool Frame3::foreach_laser_length_test(FrameObject* beam)
{
    if (group_is_on(group_in_room_play))
        run_fast_loop(FastLoop::laser_length_test, saturate_to_int(value_of(beam, LaserBullet_72::measure_passes)),
                      [this] { loop_laser_length_test_fast(); });
    return true;
}

bool Frame3::loop_laser_length_test_fast()
{
    // One halving step of the search for the beam's length: shorter while the beam overlaps a wall,
    // longer while it does not. The beam is the one whose for-each pass started this loop: the
    // beams narrowed to it are it alone, known without looking through the others.
    FrameObject* measured = foreach_instance[loop_laser_length_test];
    const SelectionList beams =
        measured && measured->type_id == LaserBullet_72::type_id ? make_selection(measured) : SelectionList{};
    group_flags[group_laser_length_step] = 1;
    auto step = [&](double sign) {
        for (FrameObject* beam : beams) {
            set_value(beam, LaserBullet_72::length,
                      value_of(beam, LaserBullet_72::length) + sign * value_of(beam, LaserBullet_72::measure_step));
            set_value(beam, LaserBullet_72::measure_step, value_of(beam, LaserBullet_72::measure_step) / 2);
            as_active(beam)->set_x_scale(value_of(beam, LaserBullet_72::length) / beam_picture_length);
        }
        group_flags[group_laser_length_step] = 0;
    };
    auto stepping = [this] { return group_is_on(group_in_room_play) && flag_is_set(group_laser_length_step); };
    if (stepping() && !beams.empty() && beams.front()->overlaps_background())
        step(-1);
    if (stepping() && !beams.empty())
        step(+1);
    return true;
}

bool Frame3::foreach_ghost_bullet(FrameObject* bullet)
{
    if (group_is_on(group_in_room_play) && background_obstacle_at(bullet->x, bullet->y)) {
        set_value(bullet, GhostBullet_103::in_wall, 1);
        set_value(bullet, GhostBullet_103::velocity_x, value_of(bullet, GhostBullet_103::velocity_x) / in_wall_slowdown);
        set_value(bullet, GhostBullet_103::velocity_y, value_of(bullet, GhostBullet_103::velocity_y) / in_wall_slowdown);
    }
    return true;
}

bool Frame3::foreach_submerged_ghost_bullet(FrameObject* bullet)
{
    if (!group_is_on(group_in_room_play))
        return true;
    Active* bubble = create_effect(*this, bullet->x, bullet->y, bullet->layer_index, 14);
    bubble->set_direction(3);
    set_value(bubble, GlowSmokeEffect_55::sprite_layer, 2);
    set_value(bubble, GlowSmokeEffect_55::transparency, randrange(100));
    set_value(bubble, GlowSmokeEffect_55::fading_speed, 60);
    bubble->set_shader(&additive_shader);
    if (group_is_on(group_in_room_play) && !background_obstacle_at(bullet->x, bullet->y)) {
        set_value(bullet, GhostBullet_103::in_wall, 0);
        set_value(bullet, GhostBullet_103::velocity_x, value_of(bullet, GhostBullet_103::velocity_x) * in_wall_slowdown);
        set_value(bullet, GhostBullet_103::velocity_y, value_of(bullet, GhostBullet_103::velocity_y) * in_wall_slowdown);
    }
    return true;
}

bool Frame3::foreach_heat_seeker_bullet_impact(FrameObject* missile)
{
    if (group_is_on(group_in_room_play)) {
        impact_effect(*this, missile);
        missile->destroy();
    }
    return true;
}

bool Frame3::foreach_plasma_bullet_impact(FrameObject* bullet)
{
    // The burst bullet stays in place for a few ticks showing its burst.
    if (group_is_on(group_in_room_play)) {
        impact_effect(*this, bullet);
        set_value(bullet, PlasmaPulseBullet_33::velocity_x, 0);
        set_value(bullet, PlasmaPulseBullet_33::velocity_y, 0);
        set_value(bullet, PlasmaPulseBullet_33::burst_ticks, burst_ticks);
        as_active(bullet)->set_animation(burst_animation);
    }
    return true;
}

bool Frame3::foreach_bullet_layering(FrameObject* bullet)
{
    place_bullets(*this, {bullet});
    set_value(bullet, LayeredSprite::layered, 1);
    return true;
}
