/*
 * Defines the one shared instance of each shader that the header declares extern.
 */
#include "engine/graphics/shaders.h"

SubtractShader subtract_shader;
AdditiveShader additive_shader;
MonochromeShader monochrome_shader;
MixerShader mixer_shader;
HueShader hue_shader;
Shader plain_shader;
OffsetShader offset_shader;
DodgeBlurShader dodgeblur_shader;
