// The for-each bodies of the level blocks: the obstacle pastes of attack and shift blocks made once
// per room load, and the per-tick work of attack, shift, hide and time blocks.
//
// Attack block: animation 12 idle, 13 the strike, 14 its obstacle shape. Shift block: frame 0 in,
// 6 out; animation 13 its obstacle shape.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/selection.h"
#include "game/events/blocks/block_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

// Pastes the block's obstacle shape (another animation of it) into its layer's mask, then shows
// its room animation again, opaque.
void paste_obstacle_shape(Active* block, int shape_animation)
{
    block->set_animation(shape_animation);
    block->paste_into_background(1);
    block->set_animation(12);
    block->blend_color.set_alpha(255);
}

// Moves the object by the vector (dx, dy), each coordinate truncated toward zero.
void shift_by(FrameObject* object, double dx, double dy)
{
    object->set_x(saturate_to_int(object->x + dx));
    object->set_y(saturate_to_int(object->y + dy));
}

}  // namespace

bool Frame3::foreach_attack_block_collision_mask(FrameObject* block)
{
    if (group_is_on(group_room_contents))
        paste_obstacle_shape(as_active(block), 14);
    return true;
}

bool Frame3::foreach_shift_block_collision_mask(FrameObject* block)
{
    if (!group_is_on(group_room_contents))
        return true;
    // The obstacle lies 64 pixels out along the block's angle (0 to the right, 90 upward). The
    // block walks out and back by the same amounts, truncated at each step, so a block whose angle
    // is no multiple of 90 degrees, or whose cosine or sine is a hair off zero, can end a pixel from
    // where it started. That pixel never adds up: every room load makes its blocks anew from the
    // room's data.
    const double angle = as_active(block)->get_angle() * radians_per_degree;
    const double dx = 64 * std::cos(angle), dy = -64 * std::sin(angle);
    shift_by(block, dx, dy);
    paste_obstacle_shape(as_active(block), 13);
    shift_by(block, -dx, -dy);
    return true;
}

bool Frame3::foreach_attack_block(FrameObject* block)
{
    FrameObject* player = player_of(*this);
    if (!player)
        return true;
    auto value = [block](int index) { return value_of(block, index); };
    if (group_is_on(group_attack_blocks) &&
        distance(block->x, block->y, player) >= value(AttackBlock_91::arm_distance) &&
        value(AttackBlock_91::shake) == 0)
        set_value(block, AttackBlock_91::shake, value(AttackBlock_91::shake_ticks));
    if (group_is_on(group_attack_blocks) &&
        distance(block->x, block->y, player) < value(AttackBlock_91::shake_distance) &&
        value(AttackBlock_91::shake) == value(AttackBlock_91::shake_ticks)) {
        set_value(block, AttackBlock_91::shake, value(AttackBlock_91::shake) - 1);
        request_sound(*this, "Shake Block", 0);
    }
    // It strikes when the player is at its tip, 48 pixels ahead along its facing.
    const double facing = value(AttackBlock_91::facing) * radians_per_degree;
    const double tip_x = block->x + 48 * std::cos(facing), tip_y = block->y - 48 * std::sin(facing);
    if (group_is_on(group_attack_blocks) && distance(tip_x, tip_y, player) < 16 && as_active(block)->is_animation(12)) {
        set_value(block, AttackBlock_91::shake, 0);
        set_string(block, AttackBlock_91::cause, "Attack Block");
        as_active(block)->set_animation(13);
        request_sound(*this, "Attack Block", 0);
    }
    return true;
}

bool Frame3::foreach_shift_block(FrameObject* block)
{
    FrameObject* player = player_of(*this);
    if (!player)
        return true;
    if (group_is_on(group_shift_blocks) &&
        distance(block->x, block->y, player) < value_of(block, ShiftBlock_92::out_distance) &&
        shown_frame(block) == 0) {
        set_value(block, ShiftBlock_92::slide, 1);
        request_sound(*this, "Shift Block", 0);
    }
    if (group_is_on(group_shift_blocks) &&
        distance(block->x, block->y, player) > value_of(block, ShiftBlock_92::back_distance) &&
        shown_frame(block) == 6) {
        set_value(block, ShiftBlock_92::slide, -1);
        request_sound(*this, "Unshift Block", 0);
    }
    return true;
}

bool Frame3::foreach_hide_block(FrameObject* block)
{
    FrameObject* player = player_of(*this);
    if (!player)
        return true;
    Active* active = as_active(block);
    const auto fade = static_cast<float>(value_of(block, HideBlock_114::mode));
    auto fade_by = [block](int step) {
        block->blend_color.set_alpha(std::clamp(block->blend_color.a - step, 0, 255));
    };
    // Mode 1 fades out near the player and back in far from it; mode 0 the other way round.
    if (group_is_on(group_hide_blocks) &&
        distance(active->action_x(), active->action_y(), player) < value_of(block, HideBlock_114::near_distance))
        fade_by(map_range_int(fade, 0, 1, -30, 30, false));
    if (group_is_on(group_hide_blocks) &&
        distance(active->action_x(), active->action_y(), player) > value_of(block, HideBlock_114::far_distance))
        fade_by(map_range_int(fade, 0, 1, 30, -30, false));
    return true;
}

bool Frame3::foreach_activate_time_block(FrameObject* block)
{
    // A block that a player body stands in stays passable until it has left.
    if (!group_is_on(group_time_blocks) || !none_overlapping(qualifier_instances(qualifier_player), {block}))
        return true;
    make_solid(as_active(block));
    block_glow(*this, block);
    global_values->set(GlobalValue::script_success, 0);
    return true;
}

bool Frame3::foreach_disable_time_block(FrameObject* block)
{
    if (group_is_on(group_time_blocks))
        remove_pastes_under(*this, block);
    return true;
}
