/*
 * Copies the settings of a type's definition into a newly built INI, BinaryArray or ArrayObject,
 * with one overload per kind.
 */
#include "engine/data/data_type_recipe.h"

#include <string>

#include "engine/data/array_object.h"
#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"

void construct_type(INI& object, const IniType& type)
{
    // Binding replaces the object's whole data with the store's entry; without a key the
    // destructor hands nothing on.
    if (type.store_key)
        object.bind_store(std::string(*type.store_key));
    set_default_values(object, type.values, type.strings);
}

void construct_type(BinaryArray& object, const BinaryArrayType& type)
{
    if (type.hidden)
        object.set_visible(false);
}

void construct_type(ArrayObject& object, const ArrayType& type)
{
    object.x_size = type.x_size;
    object.y_size = type.y_size;
    object.z_size = type.z_size;
    object.clear();
}
