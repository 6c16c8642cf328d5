// The GLSL shaders the game draws with. Each names its files and the object parameters its
// program reads; every parameter goes to the uniform of the same name.
#pragma once

#include "engine/graphics/glsl_shader.h"

// The picture in shades of grey.
class MonochromeShader : public GLSLShader {
public:
    MonochromeShader() : GLSLShader("monochrome", false) {}
};

// Recolours the picture: its red, green and blue channels take the colours in the parameters
// "r", "g" and "b".
class MixerShader : public GLSLShader {
public:
    MixerShader() : GLSLShader("colormixer", false, {}, {"r", "g", "b"}) {}
};

// Turns the picture's hue by the parameter "fHue".
class HueShader : public GLSLShader {
public:
    HueShader() : GLSLShader("hue", false, {"fHue"}) {}
};

// Shows the screen behind the object, displaced by the picture: the parameters "width" and
// "height" give the largest displacement in picture pixels.
class OffsetShader : public GLSLShader {
public:
    OffsetShader() : GLSLShader("offset", true, {"width", "height"}) {}
};

// Blurs the screen behind the object along one axis ("vertical" 0 across, 1 down) over "radius"
// pixels and lightens it by the picture (a colour dodge).
class DodgeBlurShader : public GLSLShader {
public:
    DodgeBlurShader() : GLSLShader("dodgeblur", true, {"vertical", "radius"}) {}
};
