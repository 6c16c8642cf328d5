// Hazards, liquids and markers of the sprite factory: the number picks the picture variant
// (direction), liquids start on a random frame at a random speed, and markers keep their number
// or mode in a value or string.
#include "engine/graphics/shaders.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/random.h"
#include "game/events/sprites/sprite_factory.h"

namespace {

// Liquids start anywhere in their first 96 frames (clamped to the direction's last frame).
void start_in_first_96_frames(Active& object)
{
    object.force_frame(randrange(96));
    object.restore_frame();
}

}  // namespace

void start_on_last_frame(Active& object)
{
    object.force_frame(65535);  // clamped to the last frame
    object.restore_frame();
}

void start_on_random_frame(Active& object)
{
    object.force_frame(65535);
    object.force_frame(randrange(object.current_frame_index() + 1));
    object.restore_frame();
}

void direction_from_number(const RoomSprite& sprite, Active& object)
{
    object.set_direction(sprite.number_plus(1));
}

void lava_settings(const RoomSprite& sprite, Active& object)
{
    direction_from_number(sprite, object);
    start_in_first_96_frames(object);
    object.force_speed(80 + randrange(21));
}

void slime_settings(const RoomSprite& sprite, Active& object)
{
    direction_from_number(sprite, object);
    start_in_first_96_frames(object);
    object.force_speed(45 + randrange(11));
}

// The background-offset overlay, drawn in high quality under the visible water.
void water_overlay_settings(const RoomSprite& sprite, Active& object)
{
    object.set_animation(13);
    object.set_direction(sprite.number_plus(0));
    object.set_shader(&offset_shader);
    object.set_shader_parameter("width", 3.0);
    set_value(&object, WaterObjects_73::conducts, 0);
}

void water_settings(const RoomSprite& sprite, Active& object)
{
    object.set_animation(12);
    object.set_direction(sprite.number_plus(0));
    start_on_random_frame(object);
    object.force_speed(80 + randrange(21));
    object.set_shader(&additive_shader);
    set_value(&object, WaterObjects_73::conducts, 1);
}

// The number of a splash only lowers it (see its offset in the table).
void splash_settings(const RoomSprite&, Active& object)
{
    object.set_animation(14);
    start_on_random_frame(object);
    object.force_speed(80 + randrange(21));
    object.set_shader(&additive_shader);
}

void minimap_settings(const RoomSprite& sprite, Active& object)
{
    set_value(&object, Minimap_193::slot, sprite.number);
}

void switch_block_settings(const RoomSprite& sprite, Active& object)
{
    direction_from_number(sprite, object);
    object.set_angle(90 * randrange(4));
}

void marked_secret_passage_settings(const RoomSprite&, Active& object)
{
    set_string(&object, TileModifier_101::mode, "Marked Secret Passage");
}

void remove_tile_settings(const RoomSprite&, Active& object)
{
    set_string(&object, TileModifier_101::mode, "Remove Tile");
}

void secret_passage_settings(const RoomSprite&, Active& object)
{
    set_string(&object, TileModifier_101::mode, "Secret Passage");
}

// The creature and its two invisible companions, which keep the creature's identity:
// the first stands on it with its angle, the second on its turned action point.
void dodu_dozuv_settings(const RoomSprite& sprite, Active& creature)
{
    creature.set_shader(&additive_shader);
    creature.set_angle(randrange(360));
    const double identity = make_instance_ref(&creature).to_number();
    auto* mask = create_room_object<LAZAMAZK_252>(sprite.frame, 0, 0, 2);
    set_value(mask, LAZAMAZK_252::creature, identity);
    mask->set_position(creature.x, creature.y);
    mask->set_angle(creature.get_angle());
    auto* kill_spot = create_room_object<LAZAKILLSPOT_253>(sprite.frame, 0, 0, 2);
    set_value(kill_spot, LAZAKILLSPOT_253::creature, identity);
    kill_spot->set_position(creature.action_x(), creature.action_y());
}
