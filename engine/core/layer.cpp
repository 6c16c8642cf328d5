/*
 * Runs a layer's drawing pass, later entries painting over earlier ones, and frees the backdrops
 * when the layer ends. A hidden layer returns at once, so its instances' kept_enlargement is not
 * reset either.
 */
#include "engine/core/layer.h"

#include "engine/objects/frame_object.h"
#include "engine/objects/kept_enlargement.h"

Layer::Layer(int layer_index, double coef_x, double coef_y, bool show)
    : visible(show), scroll_coef_x(coef_x), scroll_coef_y(coef_y), index(layer_index)
{
}

Layer::~Layer()
{
    for (FrameObject* backdrop : backdrops)
        delete backdrop;
}

void Layer::draw(std::size_t first_instance)
{
    if (!visible)
        return;
    for (FrameObject* backdrop : backdrops)
        if (backdrop->visible)
            backdrop->draw();
    if (background)
        background->draw();
    // Instances before first_instance are neither drawn nor reset.
    for (std::size_t i = first_instance; i < instances.size(); ++i) {
        FrameObject* object = instances[i];
        if (object->visible)
            object->draw();
        else
            object->kept_enlargement.reset();  // a hidden object holds no screen-sized texture
    }
}
