// The GL objects the engine makes again and again, RGBA textures and framebuffers drawing into
// them, and the textured rectangle it draws them with.
#pragma once

// A 2D texture of 8-bit RGBA, linear filtering, clamped at the edges, from the pixels (rows as
// stored, null for none). It stays bound.
unsigned create_rgba_texture(int width, int height, const void* pixels);
// A texture for the engine to draw into and to lay on a target texel for pixel: 8-bit RGBA
// stored blue-first, as the window is, which lets the software renderer copy and lay it on its
// fast paths (see texel_copy.h). Linear filtering, clamped at the edges, contents undefined. It
// stays bound. Pixels are read from and sent to it in RGBA order like any other texture.
unsigned create_screen_texture(int width, int height);
// Gives the bound screen texture a new size, its contents undefined.
void resize_screen_texture(int width, int height);
// A framebuffer object with the texture as its colour attachment. It stays bound.
unsigned create_texture_framebuffer(unsigned texture);
// The framebuffer bound for drawing now (0 for the window's).
unsigned bound_framebuffer();
// Draws the bound texture's whole area over the rectangle from corner (x1, y1) to corner (x2, y2):
// the first corner at texture row t1, the second at t2, s running from 0 to 1 across.
void draw_whole_texture(int x1, int y1, int x2, int y2, float t1, float t2);
