// A picture enlarged over a large part of the screen, kept drawn at its size.
//
// Drawn enlarged, every pixel of a picture costs a software renderer a filtered read of four
// texels and a product with the blend colour: a cover scaled over the whole screen costs more
// than the rest of the frame together. While such a drawing stays the same from one tick to the
// next, it is drawn once, without blending, into a texture of its own the size of the pixels it
// touches; from then on the texture is laid on the screen texel for pixel through the object's
// blend. It holds exactly the colours the picture's drawing hands to the blend, so the screen
// comes out the same, pixel for pixel. A transparent black texel, where the picture does not
// reach, leaves the screen as it is under every blend an object may be drawn with here.
#pragma once

#include "engine/objects/drawing_key.h"

class FrameObject;
class Image;
struct WindowQuad;

class KeptEnlargement {
public:
    KeptEnlargement() = default;
    ~KeptEnlargement();  // needs the GL context once a texture exists
    KeptEnlargement(const KeptEnlargement&) = delete;
    KeptEnlargement& operator=(const KeptEnlargement&) = delete;

    // Whether a picture drawn with these scales can be worth keeping: on average each texel covers
    // two pixels or more.
    static bool enlarges(double scale_x, double scale_y);

    // Draws the object's picture as its unturned drawing at (x, y) with the scales would, under
    // the current transformation and the object's shader, which only blends, from the kept
    // texture. Gives false, having drawn nothing, when the picture is to be drawn as usual: it
    // covers less than a quarter of the viewport, or this drawing was not the previous one (a
    // drawing that changes every tick is never kept).
    bool draw(FrameObject& object, Image& image, double x, double y, double scale_x, double scale_y, bool flip);

private:
    void keep(Image& image, const WindowQuad& quad, double x, double y, double scale_x, double scale_y, bool flip);
    void lay_on_screen(FrameObject& object, Image& image, const WindowQuad& quad) const;

    DrawingKey key_;  // this drawing's, reused from tick to tick
    DrawingKey previous_key_;
    bool kept_ = false;  // whether the texture holds the previous drawing
    unsigned texture_ = 0, framebuffer_ = 0;
    int texture_width_ = 0, texture_height_ = 0;
};
