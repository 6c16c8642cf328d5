// Shaders that draw through a GLSL program read from the shader folder.
//
// A shader named N reads "<shader_path>/N.vert" and "<shader_path>/N.frag". The program is
// compiled on the first draw through it (never before the window exists), and only once: a
// shader whose files are missing or do not compile reports it at that first draw and from then
// on draws its objects plainly. Every program gets the picture as the sampler "texture" (unit
// 0); a shader that uses the background also gets the copy of the screen under the object as
// "background_texture" (unit 1) and "texture_size" (one over the picture's width and height).
#pragma once

#include <optional>
#include <string>

#include "engine/graphics/shader.h"

// The folder of the GLSL files: "." until set.
extern std::string shader_path;
void set_shader_path(const std::string& path);

// The file's bytes exactly as stored; prints "Could not load file <path>" and gives nothing
// when it cannot be read.
std::optional<std::string> read_whole_file(const std::string& path);

class GLSLShader : public Shader {
public:
    // No GL work here: shader objects exist before the window does.
    GLSLShader(std::string file_name, bool reads_background) : name(std::move(file_name)), uses_background(reads_background) {}

    void begin(FrameObject* object, Image* image) override;
    void end(FrameObject* object) override;
    unsigned background_texture() override;

    // Looks up the shader's own uniforms once the program is linked.
    virtual void get_uniforms() {}
    // Sends the object's named parameters to the shader's own uniforms.
    virtual void set_parameters(FrameObject* object) {}

    void compile();

    unsigned program = 0;  // 0 until compiled, and when compiling or linking failed
    std::string name;
    bool compiled = false;
    bool uses_background;
    int texture_size_location = -1;

protected:
    int uniform_location(const char* uniform) const;
    // Sends the object's parameter of that name as one float.
    static void send_parameter(FrameObject* object, const char* parameter, int location);

private:
    // The stage's shader object, attached to the program; 0 when the stage has no usable source.
    unsigned compile_stage(const char* stage, unsigned type);
};
