/*
 * Compiles each listed GLSL shader not yet marked compiled, so a repeated call passes over those
 * already done.
 */
#include "engine/graphics/shader_compilation.h"

#include <initializer_list>

#include "engine/graphics/shaders.h"

void compile_glsl_shaders()
{
    for (GLSLShader* shader : std::initializer_list<GLSLShader*>{&monochrome_shader, &mixer_shader, &hue_shader,
                                                                 &offset_shader, &dodgeblur_shader})
        if (!shader->compiled)
            shader->compile();
}
