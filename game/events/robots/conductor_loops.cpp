// The for-each bodies of the conductors (water and conductor blocks): a charged conductor lays an
// impulse a little larger than itself, an accepting conductor takes a newer wave's charge from an
// impulse that touches it, charged conductors spark, and conductor blocks burn down and vanish.
#include <algorithm>
#include <optional>

#include "engine/core/layer.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/overlap_table.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_object_types.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// An impulse covers its conductor's box grown by this many pixels on every side; its picture is
// a square of this many pixels from its top-left hot spot.
constexpr int impulse_margin = 2;
constexpr double impulse_picture_size = 32;

// A charged conductor sparks in one tick of five on average.
constexpr int spark_chance = 5;
constexpr int spark_animation = 16;

}  // namespace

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
    set_value(conductor, Conductor::sends_impulse, 0);
    auto* impulse = create_room_object<ElectricalImpulse_95>(*this, conductor->x, conductor->y, conductor->layer_index);
    const int left = conductor->box_edge(0), top = conductor->box_edge(1);
    const int right = conductor->box_edge(2), bottom = conductor->box_edge(3);
    set_value(impulse, ElectricalImpulse_95::charge, value_of(conductor, Conductor::last_charge));
    impulse->set_x(left - impulse_margin);
    impulse->set_y(top - impulse_margin);
    impulse->set_x_scale((right - left + 2 * impulse_margin) / impulse_picture_size);
    impulse->set_y_scale((bottom - top + 2 * impulse_margin) / impulse_picture_size);
    return true;
}

bool Frame3::foreach_electrical_impulse_to_conductor(FrameObject* conductor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    // Each charge reaches a conductor once: the first impulse of a newer charge that touches it
    // charges it. The tick's walk over the conductors found once which impulses touch which.
    std::optional<OverlapTable> own;
    if (!impulses_of_walk)
        own.emplace(make_selection(conductor), type_instances<ElectricalImpulse_95>(*this));
    const SelectionList& touching = impulses_of_walk ? impulses_of_walk->of(conductor) : own->of(conductor);
    const double last_charge = value_of(conductor, Conductor::last_charge);
    const auto charging = std::ranges::find_if(touching, [last_charge](FrameObject* impulse) {
        return value_of(impulse, ElectricalImpulse_95::charge) > last_charge;
    });
    if (charging == touching.end())
        return true;
    set_string(conductor, Conductor::cause, string_of(conductor, Conductor::charge_cause));
    set_value(conductor, Conductor::last_charge, value_of(*charging, ElectricalImpulse_95::charge));
    set_value(conductor, Conductor::sends_impulse, 1);
    set_value(conductor, Conductor::charge_left, value_of(conductor, Conductor::charge_ticks));
    set_value(conductor, Conductor::charged, 1);
    return true;
}

bool Frame3::foreach_electrical_impulse_tracker(FrameObject* impulse)
{
    if (!group_is_on(group_in_room_play))
        return true;
    auto* source = as_active(impulse);
    auto* trace = create_room_object<ElectricalImpulseTracker_96>(*this, impulse->x, impulse->y, impulse->layer_index);
    trace->set_x_scale(source->x_scale);
    trace->set_y_scale(source->y_scale);
    return true;
}

bool Frame3::foreach_electric_effect(FrameObject* conductor)
{
    // A spark somewhere on the conductor's box; the draws come in this order: the chance, the
    // angle, the direction, x, y, the scale.
    if (!group_is_on(group_in_room_play) || !random_chance(1, spark_chance))
        return true;
    Active* spark = create_effect(*this, conductor->x, conductor->y, conductor->layer_index, spark_animation);
    const int angle = randrange(360);
    spark->set_angle(angle);
    set_value(spark, GlowSmokeEffect_55::rotation, angle);
    set_value(spark, GlowSmokeEffect_55::fading_speed, 30);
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
    set_value(debris, GlowSmokeEffect_55::sprite_layer, 2);
    debris->set_shader(&hue_shader);
    debris->set_scale(1.5);
    set_value(debris, GlowSmokeEffect_55::fading_speed, randrange(4) + 8);
    set_value(debris, GlowSmokeEffect_55::transparency, 0);
    return true;
}
