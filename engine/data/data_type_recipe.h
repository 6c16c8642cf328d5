// Construction of the generated data-holder types (see engine/objects/type_recipe.h for the
// common scheme): the constructor builds the kind's part with the type's name and id, then
// construct_type sets what the type's definition gives, in the kind's order.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/objects/type_recipe.h"

class ArrayObject;
class BinaryArray;
class INI;

struct IniType {
    std::string_view name{};
    int type_id{};
    std::optional<std::string_view> store_key{};  // objects of the key share their data
    std::span<const ValueDefault> values{};
    std::span<const StringDefault> strings{};
};

struct BinaryArrayType {
    std::string_view name{};
    int type_id{};
    bool hidden = false;
};

struct ArrayType {
    std::string_view name{};
    int type_id{};
    int x_size, y_size, z_size;
};

// Binds the store, then the default values and strings.
void construct_type(INI& object, const IniType& type);
// No workspaces and none current (the kind's own state), then hidden.
void construct_type(BinaryArray& object, const BinaryArrayType& type);
// The three sizes, then every element cleared to 0.
void construct_type(ArrayObject& object, const ArrayType& type);
