/*
 * Edits and searches pointer lists by comparing addresses, without looking into the objects.
 */
#include "engine/objects/selection_list.h"

#include <algorithm>

void remove_instance(SelectionList& list, FrameObject* object)
{
    std::erase(list, object);
}

void insert_instance_at(SelectionList& list, FrameObject* object, int position)
{
    // In a list of three, positions 3, 9 and -1 all append, while 0 inserts at the front.
    if (position < 0 || static_cast<std::size_t>(position) > list.size())
        list.push_back(object);
    else
        list.insert(list.begin() + position, object);
}

int find_instance_index(const SelectionList& list, const FrameObject* object)
{
    auto found = std::find(list.begin(), list.end(), object);
    return static_cast<int>(found - list.begin());
}
