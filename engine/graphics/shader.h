// How an object draws through a shader: a special blend or a GLSL program. Shaders are
// process-wide objects; an object holds a pointer to one and its own named parameters.
#pragma once

class FrameObject;
class Image;

class Shader {
public:
    virtual ~Shader() = default;

    // Around the drawing of one picture of the object.
    virtual void begin(FrameObject* object, Image* image) {}
    virtual void end(FrameObject* object) {}
    // The copy of the screen under the object, for shaders that read it; 0 otherwise.
    virtual unsigned background_texture() { return 0; }
    // Whether the drawing reads the screen behind the object (through background_texture).
    virtual bool reads_background() const { return false; }
    // Whether the shader only changes how the picture's colours mix with the screen (the blend
    // state), leaving the colours as the picture and the blend colour give them.
    virtual bool only_blends() const { return false; }
};
