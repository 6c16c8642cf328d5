// The ArrayObject kind: a fixed-size block of doubles for event code, x size by y size by z size,
// the element at (x, y, z) stored at x + y * x size + z * x size * y size.
#pragma once

#include <vector>

#include "engine/objects/frame_object.h"

class ArrayObject : public FrameObject {
public:
    ArrayObject(std::string name, int x, int y, int type_id);

    // Replaces the elements by x size * y size * z size zeros (none when a size is below 1).
    void clear();

    // Indexes outside the sizes read 0.0 and write nothing.
    double get(int x, int y, int z = 0) const;
    void set(int x, int y, double value) { set(x, y, 0, value); }
    void set(int x, int y, int z, double value);

    std::vector<double> elements;
    int x_size = 0, y_size = 0, z_size = 0;

private:
    // The element's position in elements, or -1 outside.
    long long index_of(int x, int y, int z) const;
};
