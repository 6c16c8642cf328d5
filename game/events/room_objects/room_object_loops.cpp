// For-each bodies of the room objects around the player: orbs taken, the interaction ring nearest
// the player and the rings to highlight, checkpoints and save-point areas, decorations that go
// home while invisible, and the drawing place of every new room object.
//
// Every body but the layering runs its events only while in-room play (and its own group, where
// it has one) is on, tested before each event; each returns true so the walk goes on.
#include <cmath>

#include "engine/data/ini_object.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/player/respawn_place.h"
#include "game/events/room_objects/sprite_layering.h"
#include "game/frames/frame3.h"

namespace {

// The first player object; the look-up reports a missing one.
FrameObject* first_player(Frame& frame)
{
    return frame.first_qualifier_instance(qualifier_player);
}

// The point (x, y) is strictly inside the box of half sizes around the centre.
bool strictly_inside(const FrameObject* point, const FrameObject* centre, double half_width, double half_height)
{
    return point->x - half_width < centre->x && point->x + half_width > centre->x &&
           point->y - half_height < centre->y && point->y + half_height > centre->y;
}

// The instance of the type in the frame whose identity number equals the stored one. An identity
// names one object at most: it is looked up rather than searched for among the type's instances.
template <typename Type>
FrameObject* with_identity(Frame& frame, double identity)
{
    FrameObject* object = instance_from_number(identity);
    return object && object->type_id == Type::type_id && object->frame == &frame ? object : nullptr;
}

}  // namespace

void write_respawn_place(Frame& frame, double column, double row)
{
    const auto* record = first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame);
    const double facing = record ? value_of(record, CommonPlayerVariablesResettedOnDeath_69::facing) : 0;
    write_respawn_place_facing(frame, facing, column, row);
}

void write_respawn_place_facing(Frame& frame, double facing, double column, double row)
{
    auto* data = first_instance<Savedata_85>(frame);
    if (!data)
        return;
    data->write_current_number("Direction", facing);
    data->write_current_number("X Position", column);
    data->write_current_number("Y Position", row);
    data->write_current_number("X Room", frame.global_values->get(GlobalValue::room_x));
    data->write_current_number("Y Room", frame.global_values->get(GlobalValue::room_y));
}

bool Frame3::foreach_grab_orb(FrameObject* orb)
{
    if (!group_is_on(group_orbs))
        return true;
    FrameObject* player = only_player(*this);
    if (!player || std::hypot(double(player->x - orb->x), double(player->y - orb->y)) >= 24)
        return true;
    // The power goes to every player record; an invisibility of the character ends (the ball has
    // no companion to end it on).
    const int kind = as_active(orb)->get_direction() - 1;
    const SelectionList& records = type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this);
    set_value_of_all(records, CommonPlayerVariablesResettedOnDeath_69::orb_charge, value_of(orb, Orb_70::power_ticks));
    set_value_of_all(records, CommonPlayerVariablesResettedOnDeath_69::orb_kind, kind);
    set_value_of_all(type_instances<QuobbAdditionalValues_123>(*this), QuobbAdditionalValues_123::fade_ticks, 0);
    for (FrameObject* quobb : type_instances<Quobb_52>(*this))
        quobb->blend_color.set_alpha(255);
    set_value(orb, Orb_70::presence, 150);
    auto* glow = create_instance<GlowSmokeEffect_55>(*this, orb->x, orb->y, orb->layer_index);
    glow->set_animation(12);
    glow->force_direction(kind & 31);
    glow->update_frame();
    set_value(glow, GlowSmokeEffect_55::sprite_layer, 2);
    glow->set_scale(3.2);
    set_value(glow, GlowSmokeEffect_55::fading_speed, 3);
    glow->set_shader(&additive_shader);
    request_sound(*this, "Orb Pickup", 2);
    return true;
}

// The global `scratch_a` holds the nearest distance so far, `scratch_b` that ring's owner; a tie keeps
// the earlier ring.
bool Frame3::foreach_find_closest_ring(FrameObject* ring)
{
    if (group_is_on(group_interaction_rings) &&
        global_values->get(GlobalValue::scratch_a) > value_of(ring, PlayerInteractionRing_142::player_distance)) {
        global_values->set(GlobalValue::scratch_a, value_of(ring, PlayerInteractionRing_142::player_distance));
        global_values->set(GlobalValue::scratch_b, make_instance_ref(ring).to_number());
    }
    return true;
}

// A ring lights up while its function can be used or its save point holds the player.
bool Frame3::foreach_highlight_trigger_rings(FrameObject* ring)
{
    const double owner = value_of(ring, PlayerInteractionRing_142::owner);
    if (group_is_on(group_interaction_rings))
        if (FrameObject* function = with_identity<Function_139>(*this, owner);
            function && value_of(function, Function_139::usable) == 1)
            set_value(ring, PlayerInteractionRing_142::owner_active, 1);
    if (group_is_on(group_interaction_rings))
        if (FrameObject* save_point = with_identity<SavePoint_120>(*this, owner);
            save_point && value_of(save_point, SavePoint_120::player_inside) == 1)
            set_value(ring, PlayerInteractionRing_142::owner_active, 1);
    return true;
}

// The checkpoint the player passes becomes the respawn place in the save data (in memory; the
// slot's file is written by a save point or the scripts). Passing the saved one writes nothing.
bool Frame3::foreach_check_checkpoint(FrameObject* checkpoint)
{
    if (!group_is_on(group_in_room_play))
        return true;
    FrameObject* player = first_player(*this);
    if (!player || !strictly_inside(player, checkpoint, value_of(checkpoint, Checkpoint_100::half_width),
                                    value_of(checkpoint, Checkpoint_100::half_height)))
        return true;
    auto* data = first_instance<Savedata_85>(*this);
    if (!data)
        return true;
    auto same = [](double stored, double here) { return static_cast<float>(stored) == static_cast<float>(here); };
    const bool saved = same(data->read_current_number("Y Room", 0), global_values->get(GlobalValue::room_y)) &&
                       same(data->read_current_number("X Room", 0), global_values->get(GlobalValue::room_x)) &&
                       same(data->read_current_number("Y Position", 0), checkpoint->y / 32) &&
                       same(data->read_current_number("X Position", 0), checkpoint->x / 32);
    if (saved)
        return true;
    as_active(checkpoint)->force_frame(0);
    as_active(checkpoint)->restore_frame();
    write_respawn_place(*this, value_of(checkpoint, Checkpoint_100::column), value_of(checkpoint, Checkpoint_100::row));
    return true;
}

bool Frame3::foreach_check_save_point_area(FrameObject* save_point)
{
    if (!group_is_on(group_save_points))
        return true;
    FrameObject* player = first_player(*this);
    if (player && strictly_inside(player, save_point, value_of(save_point, SavePoint_120::half_width),
                                  value_of(save_point, SavePoint_120::half_height)))
        set_value(save_point, SavePoint_120::player_inside, 1);
    return true;
}

bool Frame3::foreach_return_while_invisible(FrameObject* decoration)
{
    if (group_is_on(group_in_room_play) && decoration->blend_color.a == 0)
        decoration->set_position(saturate_to_int(value_of(decoration, Object_62::home_x)),
                                 saturate_to_int(value_of(decoration, Object_62::home_y)));
    return true;
}

bool Frame3::foreach_sprite_layering(FrameObject* sprite)
{
    place_sprites(*this, {sprite});
    return true;
}
