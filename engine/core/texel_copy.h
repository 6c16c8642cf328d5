// Laying a texture's texels on the target as they are, on the software renderer's fast path.
//
// Mesa's software rasteriser draws a textured rectangle on an 8-bit path several times faster
// than its general one when the fragment program only reads the texture, the texture and the
// target are both stored blue-first (see create_screen_texture) and the rectangle stays aligned
// with the axes. Fixed-function texturing never takes that path, so the screen-sized drawings that
// lay such a texture texel for pixel (the presentation, a layer's background, a kept enlargement)
// go through this program instead. Texel for pixel both give the same pixels as fixed-function
// texturing with a white colour; scaled, the fast path's 8-bit filtering would differ, so scaled
// drawings stay fixed-function.
#pragma once

// While it lives, and when asked to, the texel-copy program is current (made on first use in each
// GL context): textured quads draw the bound texture's texels unchanged, whatever the colour and
// texture environment. Where no program can be made, fixed-function drawing carries on.
class TexelCopy {
public:
    // Asked with false (a drawing that is not texel for pixel), it changes nothing.
    explicit TexelCopy(bool wanted = true);
    ~TexelCopy();
    TexelCopy(const TexelCopy&) = delete;
    TexelCopy& operator=(const TexelCopy&) = delete;

private:
    bool in_use_ = false;
};
