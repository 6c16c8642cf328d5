// Pairs and places of the sprite factory: bells with their strikers, items with their lights,
// trigger functions and save points with their interaction rings, checkpoints, doors, warp
// symbols and droppers. A companion keeps its first object's identity.
#include "engine/graphics/shaders.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/random.h"
#include "game/events/sprites/sprite_factory.h"

namespace {

// A ring the interaction-ring group sizes and highlights; it starts fully transparent and knows
// its parent by kind and identity.
void add_interaction_ring(Frame& frame, Active& parent, int x, int y, const std::string& parent_kind)
{
    auto* ring = create_room_object<PlayerInteractionRing_142>(frame, x, y, parent.layer_index);
    set_string(ring, PlayerInteractionRing_142::kind, parent_kind);
    set_value(ring, PlayerInteractionRing_142::owner, make_instance_ref(&parent).to_number());
    ring->blend_color.set_inverted_alpha(255);
}

}  // namespace

// The bell hangs 12 pixels above the cell's centre with its striker at the same point.
void bell_settings(const RoomSprite& sprite, Active& bell)
{
    bell.set_animation(12);
    auto* striker = create_room_object<BellHitDevice_159>(sprite.frame, 0, 0, 2);
    striker->set_x(sprite.grid_x(16));
    striker->set_y(sprite.grid_y(4));
    striker->set_animation(12);
    striker->set_angle(225);
}

// The item keeps its identifier itself (it is no room sprite, so the factory does not tag it);
// its light, hidden until a script loads the item's picture, glows 16 pixels below it.
void item_settings(const RoomSprite& sprite, FrameObject& item)
{
    set_string(&item, ItemSprite_129::identifier, sprite.text("Identifier"));
    auto* light = create_room_object<ItemLight_168>(sprite.frame, 0, 0, 2);
    light->set_position(item.x, item.y + 16);
    set_value(light, ItemLight_168::item, make_instance_ref(&item).to_number());
}

void trigger_function_settings(const RoomSprite& sprite, Active& function)
{
    direction_from_number(sprite, function);
    set_string(&function, Function_139::mode, "Trigger");
    add_interaction_ring(sprite.frame, function, function.x, function.y, "Function");
}

// Checkpoints and save points keep their cell, which becomes the respawn point when used.
void checkpoint_settings(const RoomSprite& sprite, Active& checkpoint)
{
    set_value(&checkpoint, Checkpoint_100::column, sprite.read("X", 0));
    set_value(&checkpoint, Checkpoint_100::row, sprite.read("Y", 0));
    direction_from_number(sprite, checkpoint);
}

void save_point_settings(const RoomSprite& sprite, Active& save_point)
{
    set_value(&save_point, SavePoint_120::column, sprite.read("X", 0));
    set_value(&save_point, SavePoint_120::row, sprite.read("Y", 0));
    add_interaction_ring(sprite.frame, save_point, save_point.action_x(), save_point.action_y(), "Save Point");
}

// A still frame drawn from all but the last, shown additively.
void warp_symbol_settings(const RoomSprite&, Active& symbol)
{
    symbol.force_frame(65535);
    symbol.force_frame(randrange(symbol.current_frame_index()));
    symbol.set_shader(&additive_shader);
}

// The number picks the direction and, two strings further on, the dropper's own string that
// names what its drops are made of (0 gives "Lava"; outside the strings, the empty text).
void dropper_settings(const RoomSprite& sprite, Active& dropper)
{
    dropper.set_animation(12);
    dropper.set_direction(sprite.number_plus(0));
    set_string(&dropper, Dropper_97::cause, string_of(&dropper, sprite.number_plus(Dropper_97::cause_choices)));
    start_on_random_frame(dropper);
    dropper.force_speed(50 + randrange(20));
}
