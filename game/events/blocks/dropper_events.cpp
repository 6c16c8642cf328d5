// Droppers and their drops, the bullets of shape shifters (the same object type as drops), and
// conductor blocks that electricity has reached.
#include <cmath>
#include <utility>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/blocks/block_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_projectiles.h"
#include "game/frames/frame3.h"

namespace {

using Drop = DropAndShapeShifterBullet_98;

// The frame of a dropper's drip cycle at which a drop leaves.
constexpr int release_frame = 24;

// A conductor block burns this many ticks (its burn_ticks as the room places it); while it still
// has them all, the charge has reached it in this tick.
constexpr int full_burn_ticks = 25;

// A new drop or bullet at the action point of what lets it go, in its layer; null when the room
// holds no more.
Active* new_drop(Frame3& frame, FrameObject* source)
{
    return create_projectile<DropAndShapeShifterBullet_98>(frame, as_active(source)->action_x(),
                                                           as_active(source)->action_y(), source->layer_index);
}

}  // namespace

void Frame3::events_droppers()
{
    const SelectionList& droppers = type_instances<Dropper_97>(*this);
    for (FrameObject* dropper : droppers)
        set_value(dropper, Dropper_97::shown_frame, shown_frame(dropper));
    for (FrameObject* dropper :
         where_value(droppers, Dropper_97::shown_frame, [](double frame) { return frame != release_frame; }))
        set_value(dropper, Dropper_97::armed, 1);
    // One drop per pass of the animation through the release frame, however long it stays there.
    const SelectionList releasing = kept(droppers, [](FrameObject* dropper) {
        return value_of(dropper, Dropper_97::shown_frame) == release_frame && value_of(dropper, Dropper_97::armed) == 1;
    });
    if (!releasing.empty()) {
        for (FrameObject* dropper : releasing)
            set_value(dropper, Dropper_97::armed, 0);
        run_event_foreach(loop_dropper, releasing);
        if (leaving_group())
            return;
    }
    end_group(group_droppers);
}

void Frame3::events_drop_bullets()
{
    for (FrameObject* drop : type_instances<DropAndShapeShifterBullet_98>(*this)) {
        const auto bound = static_cast<float>(value_of(drop, Drop::max_fall));
        set_value(drop, Drop::velocity_y,
                  clamp_value(static_cast<float>(value_of(drop, Drop::velocity_y) + value_of(drop, Drop::gravity)),
                              -bound, bound));
    }
    const SelectionList landed = where_value(type_instances<DropAndShapeShifterBullet_98>(*this), Drop::blocked,
                                             [](double hits) { return hits >= 1; });
    if (!landed.empty()) {
        run_event_foreach(loop_dropper_impact, landed);
        if (leaving_group())
            return;
    }
    // A shape shifter's bullet that touches the player is knocked back up and to the left, once.
    const SelectionList knockable = kept(type_instances<DropAndShapeShifterBullet_98>(*this), [](FrameObject* bullet) {
        return value_of(bullet, Drop::bullet_kind) == 1 && value_of(bullet, Drop::knocked_back) == 0;
    });
    SelectionList players, bullets;
    if (collect_overlapping(qualifier_instances(qualifier_player), knockable, players, bullets)) {
        const double push = value_of(players.front(), PlayerBody::speed_x) / 2;
        for (FrameObject* bullet : bullets) {
            set_value(bullet, Drop::knocked_back, 1);
            // Both bounds of the clamp are -120: the reversed speed always becomes -120.
            set_value(bullet, Drop::velocity_x,
                      clamp_value(static_cast<float>(-value_of(bullet, Drop::velocity_x)), -120, -120) + push);
            set_value(bullet, Drop::velocity_y, random_float_range(-160, -20));
            set_value(bullet, Drop::gravity, 20);
        }
    }
    end_group(group_drop_bullets);
}

void Frame3::events_conductor_blocks()
{
    global_values->set(GlobalValue::scratch_a, 0);
    const SelectionList electrified = where_value(type_instances<ConductorBlock_99>(*this), ConductorBlock_99::charged,
                                                  [](double on) { return on == 1; });
    if (!electrified.empty()) {
        run_event_foreach(loop_count_active_conductor_blocks, electrified);
        if (leaving_group())
            return;
    }
    // The sound comes in the tick a block is reached; with several burning, every third tick.
    const bool just_reached = !kept(type_instances<ConductorBlock_99>(*this), [](FrameObject* block) {
                                   return value_of(block, ConductorBlock_99::charged) == 1 &&
                                          value_of(block, ConductorBlock_99::burn_ticks) == full_burn_ticks;
                               }).empty();
    const double burning = global_values->get(GlobalValue::scratch_a);
    if (burning == 1 && just_reached)
        request_sound(*this, "Conductor Block", 0);
    if (burning >= 2 && just_reached && std::fmod(global_values->get(GlobalValue::ticks_in_room), 3) == 0)
        request_sound(*this, "Conductor Block Repeat", 0);
    for (FrameObject* block : where_value(type_instances<ConductorBlock_99>(*this), ConductorBlock_99::charged,
                                          [](double on) { return on == 1; })) {
        set_value(block, ConductorBlock_99::burn_ticks, value_of(block, ConductorBlock_99::burn_ticks) - 1);
        as_active(block)->set_animation(12);
        as_active(block)->force_speed(80 + randrange(20));
    }
    const SelectionList broken = where_value(type_instances<ConductorBlock_99>(*this), ConductorBlock_99::burn_ticks,
                                             [](double left) { return left == 0; });
    if (!broken.empty()) {
        run_event_foreach(loop_remove_conductor_block, broken);
        if (leaving_group())
            return;
    }
    end_group(group_conductor_blocks);
}

bool Frame3::foreach_dropper(FrameObject* dropper)
{
    if (!group_is_on(group_droppers))
        return true;
    Active* drop = new_drop(*this, dropper);
    if (!drop)
        return true;
    drop->set_animation(12);
    drop->set_direction(dropper->get_direction());
    set_string(drop, Drop::cause, string_of(dropper, Dropper_97::cause));
    set_value(drop, Drop::gravity, value_of(dropper, Dropper_97::drop_gravity));
    set_value(drop, Drop::max_fall, value_of(dropper, Dropper_97::drop_max_fall));
    return true;
}

bool Frame3::foreach_shape_shifter_shoot(FrameObject* shifter)
{
    if (!group_is_on(group_shape_shifters))
        return true;
    Active* bullet = new_drop(*this, shifter);
    if (!bullet)
        return true;
    auto value = [shifter](int index) { return value_of(shifter, index); };
    set_value(bullet, Drop::gravity, value(ShapeShifter_145::bullet_gravity));
    // The bullet speed to the right (direction 0), its negation to the left (16 and beyond).
    const auto speed = static_cast<float>(value(ShapeShifter_145::bullet_speed_x));
    set_value(bullet, Drop::velocity_x,
              map_range(static_cast<float>(shifter->get_direction()), 0, 16, speed, -speed, true));
    set_value(bullet, Drop::velocity_y, value(ShapeShifter_145::bullet_speed_y));
    set_value(bullet, Drop::max_fall, 65535);
    bullet->set_animation(13);
    bullet->set_direction(saturate_to_int(value(ShapeShifter_145::bullet_look)));
    set_string(bullet, Drop::cause, "");
    set_value(bullet, Drop::bullet_kind, 1);
    return true;
}

bool Frame3::foreach_dropper_impact(FrameObject* drop)
{
    // A drop splashes with animation 17, a bullet with 22; any other kind stays.
    for (const auto& [kind, animation] : {std::pair{0, 17}, std::pair{1, 22}}) {
        if (!group_is_on(group_drop_bullets) || value_of(drop, Drop::bullet_kind) != kind)
            continue;
        auto* splash = create_instance<GlowSmokeEffect_55>(*this, drop->x, drop->y, drop->layer_index);
        set_value(splash, GlowSmokeEffect_55::fading_speed, 20);
        splash->set_animation(animation);
        splash->set_direction(drop->get_direction());
        splash->set_angle(randrange(360));
        drop->destroy();
    }
    return true;
}
