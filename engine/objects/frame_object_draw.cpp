/*
 * Draws one picture of an object and writes its colour and shader state into a drawing key. An
 * enlarged, unturned picture is first offered to the object's kept copy; when that gives false,
 * the ordinary path draws it between the shader's begin and end.
 */
#include "engine/graphics/image.h"
#include "engine/graphics/shader.h"
#include "engine/objects/drawing_key.h"
#include "engine/objects/frame_object.h"
#include "engine/objects/kept_enlargement.h"

void FrameObject::draw_image(Image* image, double draw_x, double draw_y, double angle, double scale_x,
                             double scale_y, bool flip, bool pass_through)
{
    if (angle == 0 && (!shader || shader->only_blends()) && KeptEnlargement::enlarges(scale_x, scale_y)) {
        if (!kept_enlargement)
            kept_enlargement = std::make_unique<KeptEnlargement>();
        if (kept_enlargement->draw(*this, *image, draw_x, draw_y, scale_x, scale_y, flip))
            return;
    }
    unsigned background = 0;
    if (shader) {
        shader->begin(this, image);
        background = shader->background_texture();
    }
    image->draw(draw_x, draw_y, angle, scale_x, scale_y, flip, pass_through, background);
    if (shader)
        shader->end(this);
}

bool FrameObject::describe_colour_and_shader(DrawingKey& key) const
{
    for (int channel : {blend_color.r, blend_color.g, blend_color.b, blend_color.a})
        key.add_number(channel);
    // Added even when null, so gaining or losing a shader changes the key.
    key.add_pointer(shader);
    if (!shader)
        return true;
    if (shader->reads_background())
        return false;
    if (shader_parameters) {
        // The map iterates in name order, so equal parameters give equal words whatever order they
        // were set in.
        for (const auto& [parameter, value] : *shader_parameters) {
            key.add_name(parameter);
            key.add_number(value);
        }
    }
    return true;
}
