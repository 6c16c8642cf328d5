// The backdrop kind: a rectangle (x, y, width, height) filled with one colour, at the blend
// colour's opacity. Generated constructors set its fields after the base constructor.
#pragma once

#include "engine/objects/frame_object.h"

class QuickBackdrop : public FrameObject {
public:
    using FrameObject::FrameObject;

    void draw() override;

    Color fill_color;  // red, green and blue are used; the opacity is the blend colour's alpha
};
