/*
 * Switches the OpenGL blend state in begin and restores the default in end.
 */
#include "engine/graphics/blend_shaders.h"

#include <GL/glew.h>

void restore_default_blend()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
}

void SubtractShader::begin(FrameObject*, Image*)
{
    // The result is what lies under minus picture times under: a picture of 0.5 over 0.8 leaves
    // 0.8 - 0.4 = 0.4.
    glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
    glBlendFunc(GL_DST_COLOR, GL_ONE);
}

void SubtractShader::end(FrameObject*)
{
    restore_default_blend();
}

void AdditiveShader::begin(FrameObject*, Image*)
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void AdditiveShader::end(FrameObject*)
{
    restore_default_blend();
}
