// The process-wide shader objects that objects draw with. They exist before the window does;
// the GLSL ones compile at their first draw.
#pragma once

#include "engine/graphics/blend_shaders.h"
#include "engine/graphics/glsl_shaders.h"

extern SubtractShader subtract_shader;
extern AdditiveShader additive_shader;
extern MonochromeShader monochrome_shader;
extern MixerShader mixer_shader;
extern HueShader hue_shader;
extern Shader plain_shader;  // draws exactly as without a shader
extern OffsetShader offset_shader;
extern DodgeBlurShader dodgeblur_shader;
