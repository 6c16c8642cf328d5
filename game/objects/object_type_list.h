// Every object type of the game by type id, each with a way to construct it, for code that works
// on all types at once. The list is generated with the types (object_type_list.cpp in the build
// tree) into a library of its own, which the tests link: the game constructs its classes directly,
// and its projectiles through the room's bounds alone.
#pragma once

#include <span>
#include <string_view>

class FrameObject;

struct ObjectTypeEntry {
    std::string_view class_name;
    int type_id;
    FrameObject* (*construct)(int x, int y);  // a new instance at the position, owned by the caller
};

// In ascending type id order.
std::span<const ObjectTypeEntry> object_type_list();
