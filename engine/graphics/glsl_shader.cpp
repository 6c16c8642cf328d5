/*
 * Loads GLSL programs from files and puts them in use around the drawing of an object. The first
 * begin() compiles and links, looks up the uniform locations and stores them; each begin() with a
 * linked program then sends the object's values to those locations, and end() goes back to drawing
 * without a program. A program of 0 is the sign of failure that begin() and background_texture()
 * both check. Uniform calls act on the program in use, so they come after glUseProgram.
 */
#include "engine/graphics/glsl_shader.h"

#include <GL/glew.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/graphics/background_copy.h"
#include "engine/graphics/image.h"
#include "engine/objects/frame_object.h"

std::string shader_path = ".";

void set_shader_path(const std::string& path)
{
    shader_path = path;
}

// Only regular files: a folder opens as a stream too, but reports a nonsense size.
std::optional<std::string> read_whole_file(const std::string& path)
{
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error))
        file.open(path, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so the position is its size; -1 stands for a file that did
    // not open.
    const std::streamoff size = file.is_open() ? static_cast<std::streamoff>(file.tellg()) : -1;
    std::string contents;
    if (size >= 0) {
        contents.resize(static_cast<std::size_t>(size));
        file.seekg(0);
        file.read(contents.data(), size);
    }
    // A read that comes up short counts as a failure. An empty file does not: it gives an empty
    // string.
    if (size < 0 || !file || file.gcount() != size) {
        std::cout << "Could not load file " << path << std::endl;
        return std::nullopt;
    }
    return contents;
}

namespace {

template <typename GetLength, typename GetLog>
std::string info_log(GLuint object, GetLength get_length, GetLog get_log)
{
    GLint length = 0;
    get_length(object, GL_INFO_LOG_LENGTH, &length);
    // The extra byte leaves room for the terminator even when the length is 0; written excludes
    // it, so the resize below cuts it off.
    std::string log(static_cast<std::size_t>(length) + 1, '\0');
    GLsizei written = 0;
    get_log(object, length + 1, &written, log.data());
    log.resize(static_cast<std::size_t>(written));
    return log;
}

}  // namespace

GLSLShader::GLSLShader(std::string file_name, bool reads_background, const std::vector<std::string>& number_parameters,
                       const std::vector<std::string>& colour_parameters)
    : name(std::move(file_name)), uses_background(reads_background)
{
    for (const std::string& parameter : number_parameters)
        parameters.push_back({parameter, false});
    for (const std::string& parameter : colour_parameters)
        parameters.push_back({parameter, true});
}

void GLSLShader::begin(FrameObject* object, Image* image)
{
    if (!compiled)
        compile();
    if (!program)
        return;
    if (uses_background)
        copy_background_under(object->get_box());
    glUseProgram(program);
    // The size check keeps the division from zero: a 200 x 100 picture sends 0.005 and 0.01.
    if (uses_background && image && image->width > 0 && image->height > 0)
        glUniform2f(texture_size_location, 1.0f / static_cast<float>(image->width),
                    1.0f / static_cast<float>(image->height));
    set_parameters(object);
}

void GLSLShader::end(FrameObject*)
{
    glUseProgram(0);
}

unsigned GLSLShader::background_texture()
{
    // Gives 0 when linking failed, so that the plain drawing does not bind a second texture.
    return uses_background && program ? background_copy_texture : 0;
}

// A failure at any step is printed and leaves the shader without a program: it is not tried again.
void GLSLShader::compile()
{
    // Set before any step can fail, so that begin() does not read and compile the files again at
    // every draw.
    compiled = true;
    program = glCreateProgram();
    const GLuint stages[] = {compile_stage("vert", GL_VERTEX_SHADER), compile_stage("frag", GL_FRAGMENT_SHADER)};
    GLint linked = 0;
    // One usable stage is enough to try linking. With neither, linked stays 0 and the shader ends
    // up without a program.
    if (stages[0] || stages[1]) {
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
            std::cout << "Linker failure (" << file_path("vert") << ", " << file_path("frag")
                      << "): " << info_log(program, glGetProgramiv, glGetProgramInfoLog) << std::endl;
    }
    // The stage objects are no longer needed after linking, whether it worked or not: a linked
    // program keeps its own executable code.
    for (GLuint stage : stages) {
        if (stage) {
            glDetachShader(program, stage);
            glDeleteShader(stage);
        }
    }
    if (!linked) {
        glDeleteProgram(program);
        program = 0;
        return;
    }
    if (uses_background && !background_copy_ready)
        init_background_copy();
    // The sampler units stay stored in the program, so they are set once here and not at each
    // draw.
    glUseProgram(program);
    glUniform1i(uniform_location("texture"), 0);
    if (uses_background) {
        glUniform1i(uniform_location("background_texture"), 1);
        texture_size_location = uniform_location("texture_size");
    }
    glUseProgram(0);
    get_uniforms();
}

GLuint GLSLShader::compile_stage(const char* stage, GLenum type)
{
    const std::string path = file_path(stage);
    const std::optional<std::string> source = read_whole_file(path);
    // The size limit is there because OpenGL takes the length as a signed int.
    if (!source || source->size() > static_cast<std::size_t>(INT_MAX))
        return 0;  // never compiled from text that was not read
    const GLuint shader = glCreateShader(type);
    const GLchar* text = source->data();
    const GLint length = static_cast<GLint>(source->size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled_ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled_ok);
    if (!compiled_ok) {
        std::cout << "Compile error in " << type << " (" << path << "):" << std::endl
                  << info_log(shader, glGetShaderiv, glGetShaderInfoLog) << std::endl;
        glDeleteShader(shader);
        return 0;
    }
    glAttachShader(program, shader);
    return shader;
}

std::string GLSLShader::file_path(const char* stage) const
{
    return shader_path + "/" + name + "." + stage;
}

int GLSLShader::uniform_location(const char* uniform) const
{
    return glGetUniformLocation(program, uniform);
}

void GLSLShader::get_uniforms()
{
    // A uniform the program lacks or does not use gets location -1, which glUniform calls silently
    // ignore.
    for (Parameter& parameter : parameters)
        parameter.location = uniform_location(parameter.name.c_str());
}

void GLSLShader::set_parameters(FrameObject* object)
{
    for (const Parameter& parameter : parameters) {
        if (parameter.colour)
            set_colour_uniform(object, parameter.name, parameter.location);
        else
            glUniform1f(parameter.location, static_cast<float>(object->get_shader_parameter(parameter.name)));
    }
}

void set_colour_uniform(FrameObject* object, const std::string& parameter, int location)
{
    const std::uint32_t bits = packed_colour_bits(object->get_shader_parameter(parameter));
    // Takes byte number index, counted from the lowest: 0xFF004080 gives 128/255, 64/255, 0 and 1.
    auto byte = [bits](int index) { return static_cast<float>((bits >> (8 * index)) & 0xFF) / 255.0f; };
    glUniform4f(location, byte(0), byte(1), byte(2), byte(3));
}

std::uint32_t packed_colour_bits(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double two_to_32 = 4294967296.0;
    // Converting a double outside the range of the integer type is undefined, so the value is
    // reduced first. Truncating before that makes -0.5 a zero instead of a value just below 2 to
    // the 32.
    double bits = std::fmod(std::trunc(value), two_to_32);
    // fmod keeps the sign of its first argument: -1 stays -1 here and becomes 4294967295, which is
    // 0xFFFFFFFF.
    if (bits < 0)
        bits += two_to_32;
    return static_cast<std::uint32_t>(bits);
}
