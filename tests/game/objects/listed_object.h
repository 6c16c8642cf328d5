// A new instance of a generated type made through the list of every type, apart from any frame:
// the way to construct a projectile, whose constructor is private, outside a room.
#pragma once

#include <memory>

#include "game/objects/object_type_list.h"
#include "game/objects/object_types.h"

template <typename Type>
std::unique_ptr<Type> listed_object(int x, int y)
{
    for (const ObjectTypeEntry& entry : object_type_list())
        if (entry.type_id == Type::type_id)
            return std::unique_ptr<Type>(static_cast<Type*>(entry.construct(x, y)));
    return nullptr;
}
