// One drawing layer of a frame: its instances in draw order, its backdrops, its scroll
// coefficients and its pasted background.
#pragma once

#include <memory>

#include "engine/objects/layer_background.h"
#include "engine/objects/selection_list.h"

class Layer {
public:
    Layer(int layer_index, double coef_x, double coef_y, bool show);
    ~Layer();  // deletes the backdrops and the background; instances belong to the frame
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Backdrops first, then the pasted background, then the instances from the given one on,
    // each skipped when hidden.
    void draw(std::size_t first_instance = 0);

    // The pasted background: made on first need, kept until the layer ends.
    void create_background();
    // Forgets every paste and clears the picture and the mask, when there is a background.
    void clear_background();
    // Removes the stored pastes under the point; a set flag also prints that destroying pasted
    // objects is not implemented.
    void destroy_backgrounds_at(int x, int y, bool flag);

    SelectionList instances;
    SelectionList backdrops;  // never updated, never found by type
    bool visible;
    double scroll_coef_x, scroll_coef_y;  // 1.0 scrolls with the view, 0.0 stays fixed
    std::unique_ptr<LayerBackground> background;
    int index;
};
