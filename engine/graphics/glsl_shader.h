// Shaders that draw through a GLSL program read from the shader folder.
//
// A shader named N reads "<shader_path>/N.vert" and "<shader_path>/N.frag". The program is
// compiled on the first draw through it, never ahead of it, and only once: a shader whose files
// are missing or do not compile reports it at that first draw, naming its files, and one left
// without a linked program draws its objects plainly from then on. Every program gets the picture
// as the sampler "texture" (unit 0); a shader that uses the background also gets the copy of the
// screen under the object as "background_texture" (unit 1) and "texture_size" (one over the
// picture's width and height). The object's named parameters that the shader reads go to the
// uniforms of the same names: numbers as one float, packed colours as four.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    GLSLShader(std::string file_name, bool reads_background, const std::vector<std::string>& number_parameters = {},
               const std::vector<std::string>& colour_parameters = {});

    void begin(FrameObject* object, Image* image) override;
    void end(FrameObject* object) override;
    unsigned background_texture() override;
    bool reads_background() const override { return uses_background; }

    // Looks up the uniforms of the shader's parameters once the program is linked.
    virtual void get_uniforms();
    // Sends the object's parameters to their uniforms (a parameter the object lacks is added as 0).
    virtual void set_parameters(FrameObject* object);

    int uniform_location(const char* uniform) const;

    unsigned program = 0;  // 0 until compiled, and when no program could be linked
    std::string name;
    bool compiled = false;
    bool uses_background;
    int texture_size_location = -1;

    struct Parameter {
        std::string name;
        bool colour;  // a packed colour, sent as four floats
        int location = -1;
    };
    std::vector<Parameter> parameters;

private:
    // Compiles and links the program, at the first begin().
    void compile();
    // The file of a stage ("vert" or "frag"), which the shader's messages name.
    std::string file_path(const char* stage) const;
    // The stage's shader object, attached to the program; 0 when the stage has no usable source.
    unsigned compile_stage(const char* stage, unsigned type);
};

// Sends the parameter's packed colour as four floats, byte / 255, lowest byte (red) first.
void set_colour_uniform(FrameObject* object, const std::string& parameter, int location);

// The 32-bit pattern of a packed colour kept in a double: the number truncated and taken modulo
// 2 to the 32, so that signed and unsigned readings of the same colour agree. Not-a-number and
// infinities give 0.
std::uint32_t packed_colour_bits(double value);
