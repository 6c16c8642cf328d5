// The two special blends an object can draw with instead of the default blend.
#pragma once

#include "engine/graphics/shader.h"

// The picture darkens what lies under it: the colour under it is multiplied by one minus the
// picture's colour.
class SubtractShader : public Shader {
public:
    void begin(FrameObject* object, Image* image) override;
    void end(FrameObject* object) override;
    bool only_blends() const override { return true; }
};

// The picture's colour, weighted by its alpha, is added to what lies under it.
class AdditiveShader : public Shader {
public:
    void begin(FrameObject* object, Image* image) override;
    void end(FrameObject* object) override;
    bool only_blends() const override { return true; }
};

// The blend state every drawing step expects: source alpha, one minus source alpha, added.
void restore_default_blend();
