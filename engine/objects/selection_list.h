// A list of object pointers: the frame's instance lists, a layer's draw order, a selection.
#pragma once

#include <vector>

class FrameObject;

using SelectionList = std::vector<FrameObject*>;

// Removes every occurrence of the object, keeping the order of the rest.
void remove_instance(SelectionList& list, FrameObject* object);
// Inserts at the position, clamped to the list (a negative position appends).
void insert_instance_at(SelectionList& list, FrameObject* object, int position);
// Position of the first occurrence, or the list's length when absent.
int find_instance_index(const SelectionList& list, const FrameObject* object);
