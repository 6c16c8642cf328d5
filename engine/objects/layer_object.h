// The object through which event code hides, shows and sorts the layers of its frame.
#pragma once

#include <string>

#include "engine/objects/frame_object.h"

class LayerObject : public FrameObject {
public:
    LayerObject(std::string name, int x, int y, int type_id) : FrameObject(std::move(name), x, y, type_id) {}

    // Layer indexes that name no layer of the frame are ignored.
    void set_current_layer(int index) { current_layer = index; }
    void hide_layer(int index);
    void show_layer(int index);
    // Reorders the current layer's draw list by each instance's alterable value, smallest first
    // (drawn furthest back). The order of equal values is not kept.
    void sort_layer_by_value(int value_index, double default_value);

    int current_layer = 0;
};

// The value an instance sorts by: the default when it has no alterable values, its value at
// the index when the index is one of the 26, else 0.0.
double layer_sort_value(const FrameObject* object, int value_index, double default_value);
// Whether a sorts before b by their values. Not-a-number values sort after every number and
// equal to each other, so that the order is total and the sort is well defined.
bool compare_by_value(const FrameObject* a, const FrameObject* b, int value_index, double default_value);
