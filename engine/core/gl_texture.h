// The two GL objects the engine makes again and again: RGBA textures and framebuffers drawing
// into them.
#pragma once

// A 2D texture of 8-bit RGBA, linear filtering, clamped at the edges, from the pixels (rows as
// stored, null for none). It stays bound.
unsigned create_rgba_texture(int width, int height, const void* pixels);
// A framebuffer object with the texture as its colour attachment. It stays bound.
unsigned create_texture_framebuffer(unsigned texture);
