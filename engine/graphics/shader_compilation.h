// Compiling the GLSL shaders ahead of their first draw.
#pragma once

// Compiles every process-wide GLSL shader that has not been compiled yet, as its first draw
// would (a failure is reported and not tried again). Needs the window's GL context. The image
// preloader calls it while the game frame's pictures decode on the other cores, so that the
// game frame's first picture does not wait for the compiler.
void compile_glsl_shaders();
