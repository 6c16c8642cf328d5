// Whether a textured quad is drawn texel for pixel, and the filtering that samples it exactly.
//
// Linear filtering costs a software renderer four texel reads and a blend for every pixel. When a
// quad covers exactly as many pixels as its texture has texels, unscaled, unturned and with its
// corners on whole pixels, every pixel centre falls on a texel centre, where linear filtering
// weighs that one texel alone: nearest filtering then draws the same pixels for a quarter of the
// reads. Anything else (a layer scrolled by half a pixel, a letterboxed presentation) keeps the
// linear filtering.
#pragma once

// True when the current model-view and projection matrices and the viewport put the quad with
// corners (x, y) and (x + width, y + height), textured over its whole area, on the window's pixels
// one to one with a texture of texture_width x texture_height texels: one texel per pixel along
// both axes (an axis may be mirrored), no turn, and the corners on whole pixels.
bool quad_maps_texels_one_to_one(int x, int y, int width, int height, int texture_width, int texture_height);

// Sets the bound texture's filtering for drawing that quad: nearest where the quad maps texels
// one to one, linear elsewhere. Gives whether it maps them one to one.
bool filter_texture_for_quad(int x, int y, int width, int height, int texture_width, int texture_height);
