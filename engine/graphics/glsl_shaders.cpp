/*
 * Connects object parameters to the uniforms of particular shaders. Each get_uniforms() stores
 * locations that the matching set_parameters() uses, so it has to run first, on a linked program.
 * Sending needs that program to be in use.
 */
#include "engine/graphics/glsl_shaders.h"

#include <GL/glew.h>

#include <cmath>

#include "engine/objects/frame_object.h"

std::uint32_t packed_colour_bits(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double two_to_32 = 4294967296.0;
    // The remainder lies strictly between -2 to the 32 and 2 to the 32, so one addition is enough
    // to make it non-negative: -16777216 becomes 4278190080, which is 0xFF000000.
    double bits = std::fmod(std::trunc(value), two_to_32);
    if (bits < 0)
        bits += two_to_32;
    return static_cast<std::uint32_t>(bits);
}

void MixerShader::get_uniforms()
{
    r_location = uniform_location("r");
    g_location = uniform_location("g");
    b_location = uniform_location("b");
}

void MixerShader::set_parameters(FrameObject* object)
{
    set_colour_uniform(object, "r", r_location);
    set_colour_uniform(object, "g", g_location);
    set_colour_uniform(object, "b", b_location);
}

void MixerShader::set_colour_uniform(FrameObject* object, const char* parameter, int location)
{
    // The packed colour is split from its lowest byte up, each byte scaled to the range 0 to 1:
    // 0xFF0000FF is sent as 1, 0, 0, 1.
    const std::uint32_t bits = packed_colour_bits(object->get_shader_parameter(parameter));
    auto byte = [bits](int index) { return static_cast<float>((bits >> (8 * index)) & 0xFF) / 255.0f; };
    glUniform4f(location, byte(0), byte(1), byte(2), byte(3));
}

void HueShader::get_uniforms()
{
    hue_location = uniform_location("fHue");
}

void HueShader::set_parameters(FrameObject* object)
{
    send_parameter(object, "fHue", hue_location);
}

void OffsetShader::get_uniforms()
{
    width_location = uniform_location("width");
    height_location = uniform_location("height");
}

void OffsetShader::set_parameters(FrameObject* object)
{
    send_parameter(object, "width", width_location);
    send_parameter(object, "height", height_location);
}

void DodgeBlurShader::get_uniforms()
{
    vertical_location = uniform_location("vertical");
    radius_location = uniform_location("radius");
}

void DodgeBlurShader::set_parameters(FrameObject* object)
{
    send_parameter(object, "vertical", vertical_location);
    send_parameter(object, "radius", radius_location);
}
