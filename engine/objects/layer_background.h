// The pasted pictures of one layer and its obstacle mask.
#pragma once

class LayerBackground {
public:
    void draw() {}
};
