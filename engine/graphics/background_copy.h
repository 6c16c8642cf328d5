// The copy of the already drawn screen under an object, for shaders that read what lies behind
// the picture they draw. One texture and one framebuffer serve every object and every such
// shader; the texture takes the size of each object's box anew.
#pragma once

#include "engine/objects/collision.h"

extern unsigned background_copy_texture;
extern unsigned background_copy_framebuffer;
extern bool background_copy_ready;

// Makes the texture and the framebuffer, then binds the render target again.
void init_background_copy();

// Copies the pixels of the render target under the box (frame pixels, placed by the current
// model-view translation as the picture will be) into the copy texture, arranged like a
// picture's texture: texel (s, t) of the copy lies under texel (s, t) of an unrotated, unscaled
// picture whose quad matches the box. Leaves the render target bound and blending on.
void copy_background_under(const CollisionBox& box);
