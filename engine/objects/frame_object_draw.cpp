#include "engine/graphics/image.h"
#include "engine/graphics/shader.h"
#include "engine/objects/frame_object.h"

void FrameObject::draw_image(Image* image, double draw_x, double draw_y, double angle, double scale_x,
                             double scale_y, bool flip, bool pass_through)
{
    unsigned background = 0;
    if (shader) {
        shader->begin(this, image);
        background = shader->background_texture();
    }
    image->draw(draw_x, draw_y, angle, scale_x, scale_y, flip, pass_through, background);
    if (shader)
        shader->end(this);
}
