// Whether a textured quad is drawn texel for pixel, and the filtering that samples it exactly.
//
// Linear filtering costs a software renderer four texel reads and a blend for every pixel. When a
// quad covers exactly as many pixels as its texture has texels, unscaled, unturned and with its
// corners on whole pixels, every pixel centre falls on a texel centre, where linear filtering
// weighs that one texel alone: nearest filtering then draws the same pixels for a quarter of the
// reads. Anything else (a layer scrolled by half a pixel, a letterboxed presentation) keeps the
// linear filtering.
#pragma once

#include <optional>

// True when the current model-view and projection matrices and the viewport put the quad with
// corners (x, y) and (x + width, y + height), textured over its whole area, on the window's pixels
// one to one with a texture of texture_width x texture_height texels: one texel per pixel along
// both axes (an axis may be mirrored), no turn, and the corners on whole pixels.
bool quad_maps_texels_one_to_one(int x, int y, int width, int height, int texture_width, int texture_height);

// While it lives, the bound texture is filtered for drawing that quad: nearest where the quad maps
// texels one to one, linear elsewhere. Then the texture, which must still be bound, is filtered
// linearly again, as every texture is made (gl_texture.h): whatever samples it next (a shader's
// copy of the screen under an object samples the render target) gets the filtering it was made
// with, whichever quad drew it last.
class QuadFiltering {
public:
    QuadFiltering(int x, int y, int width, int height, int texture_width, int texture_height);
    ~QuadFiltering();
    QuadFiltering(const QuadFiltering&) = delete;
    QuadFiltering& operator=(const QuadFiltering&) = delete;

    bool one_to_one() const { return one_to_one_; }

private:
    bool one_to_one_;
};

// A rectangle of window pixels, rows counted upward from the window's bottom as GL counts them.
struct WindowRect {
    int x, y, width, height;
};

// Where the current transformation puts a quad with corners (x1, y1) and (x2, y2).
struct WindowQuad {
    double x1, y1, x2, y2;  // the corners, in window pixels
    WindowRect viewport;
    WindowRect pixels;  // every pixel the quad touches, within the viewport (may be empty)
};

// Nothing when the quad does not stay an axis-aligned rectangle on the window.
std::optional<WindowQuad> map_quad_to_window(double x1, double y1, double x2, double y2);
