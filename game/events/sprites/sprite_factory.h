// The sprite factory's parts: the room sprite being made, the table of kind events that the loop
// "Create Sprite" runs in order, and the settings each kind gives the objects it creates.
#pragma once

#include <span>
#include <string>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/room_object_types.h"
#include "game/frames/frame3.h"

// One entry of a room's sprite list, read from the scratch INI whose current group it is.
struct RoomSprite {
    Frame3& frame;
    INI& data;
    double number;  // the number written after the kind

    double read(const std::string& key, double fallback) const { return data.read_current_number(key, fallback); }
    std::string text(const std::string& key) const { return data.read_current_string(key, ""); }
    // A point of the sprite's grid cell (32 pixels a cell), truncated toward zero.
    int grid_x(double offset) const { return saturate_to_int(read("X", 0) * 32 + offset); }
    int grid_y(double offset) const { return saturate_to_int(read("Y", 0) * 32 + offset); }
    // The number plus k, truncated: how most kinds choose their direction or animation.
    int number_plus(double k) const { return saturate_to_int(number + k); }
};

// What a kind does to its first object after placing it (companions included).
using SpriteSettings = void (*)(const RoomSprite&, FrameObject&);

// One kind event: the kind text, an extra condition, the first object's type, layer and offset
// from the cell's top-left corner (the y offset grows by y_per_number times the number), and the
// kind's own settings.
struct SpriteKindEvent {
    const char* kind;
    bool (*applies)(const RoomSprite&);  // null: always
    FrameObject* (*create)(Frame& frame, int layer);
    int layer;
    double x_offset, y_offset, y_per_number;
    SpriteSettings settings;  // null: nothing beyond the placing
};

template <typename Type>
FrameObject* create_sprite(Frame& frame, int layer)
{
    return create_room_object<Type>(frame, 0, 0, layer);
}

// The settings of a kind whose first object is animated.
template <void (*settings)(const RoomSprite&, Active&)>
void animated(const RoomSprite& sprite, FrameObject& object)
{
    settings(sprite, static_cast<Active&>(object));
}

// The kind events in the order the loop body runs them.
std::span<const SpriteKindEvent> sprite_kind_events();

// Start frames: the last frame of the current direction, or one drawn over all its frames; in
// both the frame is released at once, so the animation runs on from there.
void start_on_last_frame(Active& object);
void start_on_random_frame(Active& object);

// Hazards and liquids.
void direction_from_number(const RoomSprite& sprite, Active& object);  // number + 1
void lava_settings(const RoomSprite& sprite, Active& object);
void slime_settings(const RoomSprite& sprite, Active& object);
void water_overlay_settings(const RoomSprite& sprite, Active& object);
void water_settings(const RoomSprite& sprite, Active& object);
void splash_settings(const RoomSprite& sprite, Active& object);

// Markers: minimap, switch block, tile modifiers, the DODU DOZUV creature.
void minimap_settings(const RoomSprite& sprite, Active& object);
void switch_block_settings(const RoomSprite& sprite, Active& object);
void marked_secret_passage_settings(const RoomSprite& sprite, Active& object);
void remove_tile_settings(const RoomSprite& sprite, Active& object);
void secret_passage_settings(const RoomSprite& sprite, Active& object);
void dodu_dozuv_settings(const RoomSprite& sprite, Active& object);

// Switches and blocks.
void red_switch_settings(const RoomSprite& sprite, Active& object);
void blue_switch_settings(const RoomSprite& sprite, Active& object);
void grey_switch_settings(const RoomSprite& sprite, Active& object);
void turn_by_number(const RoomSprite& sprite, Active& object);  // number quarter turns
void time_block_settings(const RoomSprite& sprite, Active& object);
void countdown_settings(const RoomSprite& sprite, Active& object);
void attack_block_settings(const RoomSprite& sprite, Active& object);
void hide_block_settings(const RoomSprite& sprite, Active& object);

// Pairs and places: bells, items, functions, checkpoints, save points, doors, warp symbols, droppers.
void bell_settings(const RoomSprite& sprite, Active& object);
void item_settings(const RoomSprite& sprite, FrameObject& item);
void trigger_function_settings(const RoomSprite& sprite, Active& object);
void checkpoint_settings(const RoomSprite& sprite, Active& object);
void save_point_settings(const RoomSprite& sprite, Active& object);
void warp_symbol_settings(const RoomSprite& sprite, Active& object);
void dropper_settings(const RoomSprite& sprite, Active& object);

// Figures and creatures.
void npc_settings(const RoomSprite& sprite, Active& object);
void simple_animation_settings(const RoomSprite& sprite, Active& object);
void shape_shifter_settings(const RoomSprite& sprite, Active& object);
void walker_settings(const RoomSprite& sprite, Active& object);
void interact_walker_settings(const RoomSprite& sprite, Active& object);
void flyer_settings(const RoomSprite& sprite, Active& object);
void popcorn_settings(const RoomSprite& sprite, Active& object);
void firefly_settings(const RoomSprite& sprite, Active& object);
