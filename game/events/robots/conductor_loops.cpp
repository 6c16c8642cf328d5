// The for-each bodies of the conductors (water and conductor blocks): a charged conductor lays an
// impulse a little larger than itself, an accepting conductor takes a newer wave's charge from an
// impulse that touches it, charged conductors spark, and conductor blocks burn down and vanish.
#include "engine/core/layer.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

bool Frame3::foreach_conductor_block_collision_mask(FrameObject* block)
{
    // The mask is pasted unturned; the turn only varies the look.
    if (!group_is_on(group_room_contents))
        return true;
    auto* active = as_active(block);
    block->blend_color.set_alpha(0);
    active->paste_into_background(1);
    active->set_animation(0);
    block->blend_color.set_alpha(255);
    active->set_angle(randrange(2) * 180);
    return true;
}

bool Frame3::foreach_conductor_to_electrical_impulse(FrameObject* conductor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    set_value(conductor, value_C, 0);
    // The impulse picture spans 32 pixels from its top-left hot spot: scaled to the conductor's
    // box grown by 2 pixels on every side.
    auto* impulse = create_instance<ElectricalImpulse_95>(*this, conductor->x, conductor->y, conductor->layer_index);
    const int left = conductor->box_edge(0), top = conductor->box_edge(1);
    const int right = conductor->box_edge(2), bottom = conductor->box_edge(3);
    set_value(impulse, value_A, value_of(conductor, value_B));
    impulse->set_x(left - 2);
    impulse->set_y(top - 2);
    impulse->set_x_scale((right - left + 4) / 32.0);
    impulse->set_y_scale((bottom - top + 4) / 32.0);
    return true;
}

bool Frame3::foreach_electrical_impulse_to_conductor(FrameObject* conductor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    // Each wave (the impulse's value A) charges a conductor once.
    const double last_wave = value_of(conductor, value_B);
    const SelectionList newer = kept(type_instances<ElectricalImpulse_95>(*this), [last_wave](FrameObject* impulse) {
        return value_of(impulse, value_A) > last_wave;
    });
    SelectionList touched, touching;
    if (newer.empty() || !collect_overlapping(make_selection(conductor), newer, touched, touching))
        return true;
    set_string(conductor, 0, string_of(conductor, 2));
    set_value(conductor, value_B, value_of(touching.front(), value_A));
    set_value(conductor, value_C, 1);
    set_value(conductor, value_D, value_of(conductor, value_E));
    set_value(conductor, value_G, 1);
    return true;
}

bool Frame3::foreach_electrical_impulse_tracker(FrameObject* impulse)
{
    if (!group_is_on(group_in_room_play))
        return true;
    auto* source = as_active(impulse);
    auto* trace = create_instance<ElectricalImpulseTracker_96>(*this, impulse->x, impulse->y, impulse->layer_index);
    trace->set_x_scale(source->x_scale);
    trace->set_y_scale(source->y_scale);
    return true;
}

bool Frame3::foreach_electric_effect(FrameObject* conductor)
{
    // One spark in five ticks on average, somewhere on the conductor's box; the draws come in
    // this order: the chance, the angle, the direction, x, y, the scale.
    if (!group_is_on(group_in_room_play) || !random_chance(1, 5))
        return true;
    Active* spark = create_effect(*this, conductor->x, conductor->y, conductor->layer_index, 16);
    const int angle = randrange(360);
    spark->set_angle(angle);
    set_value(spark, value_D, angle);
    set_value(spark, value_A, 30);
    spark->set_direction(pick_random({0, 4, 8, 16, 24, 28}));
    const int left = conductor->box_edge(0), top = conductor->box_edge(1);
    spark->set_x(left + randrange(conductor->box_edge(2) - left));
    spark->set_y(top + randrange(conductor->box_edge(3) - top));
    spark->set_scale((randrange(10) + 1) / 10.0);
    spark->set_shader(&hue_shader);
    return true;
}

bool Frame3::foreach_count_active_conductor_blocks(FrameObject*)
{
    if (group_is_on(group_conductor_blocks))
        global_values->set(GlobalValue::scratch_a, global_values->get(GlobalValue::scratch_a) + 1);
    return true;
}

bool Frame3::foreach_remove_conductor_block(FrameObject* block)
{
    if (!group_is_on(group_conductor_blocks))
        return true;
    if (Layer* walls = layer_at(2))
        walls->destroy_backgrounds_at(block->x, block->y, false);
    block->destroy();
    Active* debris = create_effect(*this, block->x, block->y, block->layer_index, 15);
    set_value(debris, value_Y, 2);
    debris->set_shader(&hue_shader);
    debris->set_scale(1.5);
    set_value(debris, value_A, randrange(4) + 8);
    set_value(debris, value_B, 0);
    return true;
}
