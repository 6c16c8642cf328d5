// The object types that the game frame's script functions and loop bodies find by type, create
// and read, and the small helpers that event code uses on them: selections narrowed by a
// condition, alterable values and strings by letter, new instances and sound requests.
#pragma once

#include <string>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"
#include "game/objects/object_types.h"

// The type id of a generated object type.
template <typename Type>
inline constexpr int type_id_of = Type::type_id;

// The player's two forms; "the player" is the first instance of these.
inline constexpr int qualifier_player[] = {Quobb_52::type_id, Ball_53::type_id, 0};

// The room sprites: every type that a room's definition places and that scripts address by kind
// (alterable string 8) and identifier (string 9). Items are not among them.
inline constexpr int qualifier_sprites[] = {
    54,  59,  62,  73,  75,  80,  81,  82,  83,  86,  87,  88,  89,  90,  98,  99,  100, 103, 107, 108, 109,
    111, 127, 130, 131, 132, 133, 134, 136, 137, 139, 147, 156, 162, 170, 172, 180, 189, 195, 199, 238, 239, 0};

// The sound emitters; strings 2 and 3 are their stop triggers, value 8 set to 1 stops them.
inline constexpr int qualifier_sound_emitters[] = {
    SFXEmitter_153::type_id, AmbianceEmitter_154::type_id, MusicEmitter_156::type_id, OneshotSongEmitter_158::type_id,
    BellEmitter_160::type_id, ElectricityEmitter_180::type_id, LaserEmitter_181::type_id, 0};

// Alterable values by their letter.
enum AlterableValue : int {
    value_A, value_B, value_C, value_D, value_E, value_F, value_G, value_H, value_I, value_J, value_K, value_L,
    value_M, value_N, value_O, value_P, value_Q, value_R, value_S, value_T, value_U, value_V, value_W, value_X,
    value_Y, value_Z
};

template <typename Type>
SelectionList& type_instances(Frame& frame)
{
    return frame.instances_of(type_id_of<Type>);
}

// The type's first instance; with none the frame prints its fatal line and this gives null.
template <typename Type>
Type* first_instance(Frame& frame)
{
    return static_cast<Type*>(frame.instance_of_type(type_id_of<Type>));
}

// A new instance added to the frame on the layer.
template <typename Type>
Type* create_instance(Frame& frame, int x, int y, int layer)
{
    auto* object = new Type(x, y);
    frame.add_created_instance(object, layer);
    return object;
}

// The members that the condition keeps, in order; a new list, so the source may change later.
template <typename Keep>
SelectionList kept(const SelectionList& list, Keep keep)
{
    SelectionList selection;
    for (FrameObject* object : list)
        if (keep(object))
            selection.push_back(object);
    return selection;
}

// An instance of one of the animated types, found through its type's list.
inline Active* as_active(FrameObject* object)
{
    return static_cast<Active*>(object);
}
inline ActivePicture* as_picture(FrameObject* object)
{
    return static_cast<ActivePicture*>(object);
}

// Objects of kinds without alterables read the defaults and ignore writes.
std::string string_of(const FrameObject* object, int index);
double value_of(const FrameObject* object, int index);
void set_string(FrameObject* object, int index, const std::string& text);
void set_value(FrameObject* object, int index, double value);

void destroy_all(const SelectionList& list);

// The members whose alterable string equals the text, byte for byte.
SelectionList with_string(const SelectionList& list, int index, const std::string& text);

// Asks the sound events to play the sound group once: a new sound emitter at (0, 0) on the layer.
void request_sound(Frame& frame, const std::string& sound, int layer);
