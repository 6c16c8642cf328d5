/*
 * Builds a small shader program that copies texels and makes it current for the lifetime of a
 * TexelCopy. The constructor asks for the current context's program, which is compiled and linked
 * on the first request and then reused; a result of 0 at any stage means no program, and drawing
 * goes on without one.
 */
#include "engine/core/texel_copy.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

namespace {

// ftransform gives the positions that fixed-function drawing would, so a quad covers the same
// pixels with or without the program.
const char* const vertex_source = R"(#version 120
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";

// Nothing but the read: any arithmetic on the texel takes the draw off the fast path.
const char* const fragment_source = R"(#version 120
uniform sampler2D picture;
void main()
{
    gl_FragColor = texture2D(picture, gl_TexCoord[0].st);
}
)";

GLuint compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint link_program()
{
    GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Attached shaders live on with the program; the names are no longer needed.
    glDeleteShader(vertex);
    // glDeleteShader ignores 0, so a shader that failed to compile needs no test here.
    glDeleteShader(fragment);
    if (!program)
        std::cerr << "The texel-copy program could not be made: drawing without it" << std::endl;
    return program;
}

// A program belongs to the context it was made in.
GLuint current_context_program()
{
    static GLFWwindow* context = nullptr;
    static GLuint program = 0;
    GLFWwindow* current = glfwGetCurrentContext();
    if (current != context) {
        context = current;
        // A failure is remembered as 0 too, so the build is not retried, nor its message repeated,
        // for later drawings while the context stays the same.
        program = (current && GLEW_VERSION_2_0) ? link_program() : 0;
    }
    return program;
}

}  // namespace

TexelCopy::TexelCopy(bool wanted)
{
    if (GLuint program = wanted ? current_context_program() : 0) {
        glUseProgram(program);
        in_use_ = true;
    }
}

TexelCopy::~TexelCopy()
{
    if (in_use_)
        glUseProgram(0);
}
