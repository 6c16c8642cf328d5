// Pastes that objects make into the background of their own layer. Both are stored and painted
// at the next rebuild, so a room's hundreds of pastes cost one repaint.
#include <iostream>

#include "engine/core/frame.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/layer_background.h"

namespace {

LayerBackground* background_of(FrameObject& object)
{
    Layer* layer = object.frame ? object.frame->layer_at(object.layer_index) : nullptr;
    if (!layer)
        return nullptr;
    layer->create_background();
    return layer->background.get();
}

}  // namespace

void Active::paste_into_background(int type)
{
    Image* picture = get_image();
    if (!picture)
        return;
    if (LayerBackground* background = background_of(*this))
        background->paste(picture, x - picture->hot_x, y - picture->hot_y, 0, 0, picture->width, picture->height,
                          type, true);
}

void ActivePicture::paste_image_region(int dest_x, int dest_y, int src_x, int src_y, int width, int height, int type)
{
    if (!image) {
        std::cout << "Invalid image paste: " << file_name << std::endl;
        return;
    }
    // The cached picture outlives this object, as stored pastes need.
    if (LayerBackground* background = background_of(*this))
        background->paste(cached_image, dest_x, dest_y, src_x, src_y, width, height, type, true);
}
