/*
 * Shows or hides one layer of the frame, or sorts the draw list of current_layer by a number read
 * from each instance. Without a frame, or when the frame has no such layer, nothing happens.
 */
#include "engine/objects/layer_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame.h"

namespace {

void set_layer_visible(Frame* frame, int index, bool visible)
{
    if (Layer* layer = frame ? frame->layer_at(index) : nullptr)
        layer->visible = visible;
}

}  // namespace

void LayerObject::hide_layer(int index)
{
    set_layer_visible(frame, index, false);
}

void LayerObject::show_layer(int index)
{
    set_layer_visible(frame, index, true);
}

void LayerObject::sort_layer_by_value(int value_index, double default_value)
{
    SelectionList* list = frame ? frame->layer_instances(current_layer) : nullptr;
    if (!list)
        return;
    std::sort(list->begin(), list->end(), [value_index, default_value](const FrameObject* a, const FrameObject* b) {
        return compare_by_value(a, b, value_index, default_value);
    });
}

double layer_sort_value(const FrameObject* object, int value_index, double default_value)
{
    if (!object->values)
        return default_value;
    // The cast makes a negative index huge, so one test rejects both ends.
    if (static_cast<unsigned>(value_index) < AlterableValues::count)
        return object->values->get(value_index);
    return 0.0;
}

bool compare_by_value(const FrameObject* a, const FrameObject* b, int value_index, double default_value)
{
    const double value_a = layer_sort_value(a, value_index, default_value);
    const double value_b = layer_sort_value(b, value_index, default_value);
    // False even for two such values: std::sort needs a strict order, and a plain < would make
    // not-a-number equivalent to every number.
    if (std::isnan(value_a))
        return false;
    return std::isnan(value_b) || value_a < value_b;
}
