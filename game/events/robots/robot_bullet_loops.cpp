// The for-each and fast-loop bodies of the projectiles: the laser beam's length search against the
// walls, the ghost bullet's slow passage through walls, the impacts of plasma bullets and
// missiles, and the layering of new bullets.
#include "engine/graphics/shaders.h"
#include "engine/objects/random.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// The small burst where a bullet hit.
void impact_effect(Frame& frame, FrameObject* bullet)
{
    Active* burst = create_effect(frame, bullet->x, bullet->y, bullet->layer_index, 14);
    burst->set_direction(pick_random({1, 2}));
    set_value(burst, value_D, randrange(360));
    set_value(burst, value_C, 0.5);
    set_value(burst, value_A, 5);
    burst->set_scale(0.5);
}

}  // namespace

bool Frame3::foreach_laser_length_test(FrameObject* beam)
{
    if (group_is_on(group_in_room_play))
        run_fast_loop(FastLoop::laser_length_test, whole(value_of(beam, value_D)), [this] { loop_laser_length_test_fast(); });
    return true;
}

bool Frame3::loop_laser_length_test_fast()
{
    // One halving step of the search for the beam's length (value C) with the step in value E:
    // shorter while the beam overlaps a wall, longer while it does not.
    FrameObject* measured = foreach_instance[loop_laser_length_test];
    const SelectionList beams =
        kept(type_instances<LaserBullet_72>(*this), [measured](FrameObject* beam) { return beam == measured; });
    group_flags[group_laser_length_step] = 1;
    auto step = [&](double sign) {
        for (FrameObject* beam : beams) {
            set_value(beam, value_C, value_of(beam, value_C) + sign * value_of(beam, value_E));
            set_value(beam, value_E, value_of(beam, value_E) / 2);
            as_active(beam)->set_x_scale(value_of(beam, value_C) / 128);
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
        set_value(bullet, value_P, 1);
        set_value(bullet, value_I, value_of(bullet, value_I) / 5);
        set_value(bullet, value_J, value_of(bullet, value_J) / 5);
    }
    return true;
}

bool Frame3::foreach_submerged_ghost_bullet(FrameObject* bullet)
{
    if (!group_is_on(group_in_room_play))
        return true;
    Active* bubble = create_effect(*this, bullet->x, bullet->y, bullet->layer_index, 14);
    bubble->set_direction(3);
    set_value(bubble, value_Y, 2);
    set_value(bubble, value_B, randrange(100));
    set_value(bubble, value_A, 60);
    bubble->set_shader(&additive_shader);
    if (group_is_on(group_in_room_play) && !background_obstacle_at(bullet->x, bullet->y)) {
        set_value(bullet, value_P, 0);
        set_value(bullet, value_I, value_of(bullet, value_I) * 5);
        set_value(bullet, value_J, value_of(bullet, value_J) * 5);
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
        set_value(bullet, value_I, 0);
        set_value(bullet, value_J, 0);
        set_value(bullet, value_A, 5);
        as_active(bullet)->set_animation(12);
    }
    return true;
}

bool Frame3::foreach_bullet_layering(FrameObject* bullet)
{
    bullet->set_layer(2);
    bullet->move_to_back();
    if (FrameObject* reference = instance_of_type(BulletLayerReference_65::type_id))
        bullet->move_behind(reference);
    set_value(bullet, value_Z, 1);
    return true;
}
