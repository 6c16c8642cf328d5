/*
 * Keeps a three-dimensional block of doubles in one flat vector; get and set both go through
 * index_of, whose -1 marks a position to ignore.
 */
#include "engine/data/array_object.h"

#include <algorithm>

ArrayObject::ArrayObject(std::string object_name, int object_x, int object_y, int object_type_id)
    : FrameObject(std::move(object_name), object_x, object_y, object_type_id)
{
}

void ArrayObject::clear()
{
    long long count = static_cast<long long>(std::max(x_size, 0)) * std::max(y_size, 0) * std::max(z_size, 0);
    elements.assign(static_cast<std::size_t>(count), 0.0);
}

long long ArrayObject::index_of(int x, int y, int z) const
{
    if (x < 0 || x >= x_size || y < 0 || y >= y_size || z < 0 || z >= z_size)
        return -1;
    // With x size 4 and y size 3, (1, 2, 1) is 1 + 8 + 12 = 21.
    long long index = x + static_cast<long long>(y) * x_size + static_cast<long long>(z) * x_size * y_size;
    // The sizes can be changed without a call to clear, so an index within them may still lie past
    // the end of elements.
    return index < static_cast<long long>(elements.size()) ? index : -1;
}

double ArrayObject::get(int x, int y, int z) const
{
    long long index = index_of(x, y, z);
    return index < 0 ? 0.0 : elements[static_cast<std::size_t>(index)];
}

void ArrayObject::set(int x, int y, int z, double value)
{
    long long index = index_of(x, y, z);
    if (index >= 0)
        elements[static_cast<std::size_t>(index)] = value;
}
