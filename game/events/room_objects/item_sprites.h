// Items lying in a room: picture objects found by their identifier, each with a light that knows
// the item by its instance number.
#pragma once

#include <string>

#include "engine/objects/selection_list.h"

class Frame;

struct ItemsWithLight {
    SelectionList items;   // the items of the identifier
    SelectionList lights;  // the lights of the first of them; empty when there is no item
};

ItemsWithLight items_with_light(Frame& frame, const std::string& identifier);
// Destroys the items, then the lights.
void destroy_items(const ItemsWithLight& found);
