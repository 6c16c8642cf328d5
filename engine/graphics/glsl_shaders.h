// The GLSL shaders the game draws with, each with the uniforms its program reads from the
// object's named parameters.
#pragma once

#include <cstdint>

#include "engine/graphics/glsl_shader.h"

// The picture in shades of grey.
class MonochromeShader : public GLSLShader {
public:
    MonochromeShader() : GLSLShader("monochrome", false) {}
};

// Recolours the picture: its red, green and blue channels take the colours in the parameters
// "r", "g" and "b", each a packed colour (red in the low byte).
class MixerShader : public GLSLShader {
public:
    MixerShader() : GLSLShader("colormixer", false) {}
    void get_uniforms() override;
    void set_parameters(FrameObject* object) override;
    // Sends the parameter's packed colour as four floats, byte / 255, lowest byte first.
    void set_colour_uniform(FrameObject* object, const char* parameter, int location);

    int r_location = -1, g_location = -1, b_location = -1;
};

// Turns the picture's hue by the parameter "fHue".
class HueShader : public GLSLShader {
public:
    HueShader() : GLSLShader("hue", false) {}
    void get_uniforms() override;
    void set_parameters(FrameObject* object) override;

    int hue_location = -1;
};

// Shows the screen behind the object, displaced by the picture: the parameters "width" and
// "height" give the largest displacement in picture pixels.
class OffsetShader : public GLSLShader {
public:
    OffsetShader() : GLSLShader("offset", true) {}
    void get_uniforms() override;
    void set_parameters(FrameObject* object) override;

    int width_location = -1, height_location = -1;
};

// Blurs the screen behind the object along one axis ("vertical" 0 across, 1 down) over "radius"
// pixels and lightens it by the picture (a colour dodge).
class DodgeBlurShader : public GLSLShader {
public:
    DodgeBlurShader() : GLSLShader("dodgeblur", true) {}
    void get_uniforms() override;
    void set_parameters(FrameObject* object) override;

    int vertical_location = -1, radius_location = -1;
};

// The 32-bit pattern of a packed colour kept in a double: the number truncated and taken modulo
// 2 to the 32, so that signed and unsigned readings of the same colour agree. Not-a-number and
// infinities give 0.
std::uint32_t packed_colour_bits(double value);
