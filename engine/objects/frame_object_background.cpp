// The layers' pasted backgrounds as the rest of the engine reaches them: their creation and
// clearing, the obstacle query of the frame and the background overlap test of an object.
#include <iostream>

#include "engine/core/frame.h"
#include "engine/core/layer.h"
#include "engine/objects/frame_object.h"
#include "engine/objects/layer_background.h"

void Layer::create_background()
{
    if (!background)
        background = std::make_unique<LayerBackground>();
}

void Layer::clear_background()
{
    if (background)
        background->reset(true);
}

void Layer::destroy_backgrounds_at(int x, int y, bool flag)
{
    if (flag)
        std::cout << "Destroy backgrounds at " << x << ", " << y << " (1) not implemented" << std::endl;
    if (background)
        background->remove_pastes_at(x, y);
}

// The query is one byte read per layer: movement code asks it for many points every tick.
bool Frame::background_obstacle_at(int x, int y) const
{
    if (x < 0 || y < 0 || x > width || y > height)
        return false;
    // A frame larger than the screen would read past the mask.
    if (x >= LayerBackground::width + LayerBackground::margin ||
        y >= LayerBackground::height + LayerBackground::margin)
        return false;
    for (const auto& layer : layers)
        if (layer->background && layer->background->obstacle_at(x, y))
            return true;
    return false;
}

bool FrameObject::overlaps_background()
{
    if (destroying || !frame)
        return false;
    Layer* layer = frame->layer_at(layer_index);
    if (!layer || !layer->background)
        return false;
    layer->background->rebuild();
    return collide(get_collision(), &layer->background->mask_shape());
}
