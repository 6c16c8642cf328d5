// The pasted pictures of one layer and its obstacle mask.
//
// Event code pastes a room's tiles into a layer instead of keeping one object per tile. Pastes
// are usually stored as commands and painted all at once when the background is next needed
// (drawn or tested for overlap), so that hundreds of pastes cost one repaint and stored pastes
// can be removed again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/collision.h"

class Image;

// One stored paste: the rectangle width x height at source (x, y) of the picture goes to
// destination (x, y). The picture lives for the whole process (a bank record or a cached file).
struct PasteCommand {
    int dest_x, dest_y;
    int src_x, src_y;
    int width, height;
    Image* image;
    int type;  // 1 = into the obstacle mask, anything else = into the visible pixels
};

class LayerBackground {
public:
    static constexpr int width = 930, height = 524;  // the visible picture, one frame
    static constexpr int margin = 32;                // the mask reaches this far past every edge
    static constexpr int mask_width = width + 2 * margin, mask_height = height + 2 * margin;
    static constexpr int mask_type = 1;

    LayerBackground();
    ~LayerBackground();  // needs the GL context once the background has been drawn
    LayerBackground(const LayerBackground&) = delete;
    LayerBackground& operator=(const LayerBackground&) = delete;

    // Clears the picture and the mask; with clear_pastes the stored pastes are forgotten too.
    void reset(bool clear_pastes);
    // Deferred: stores the paste and asks for a rebuild, painting nothing yet. Otherwise paints
    // at once; such a paste is not stored, so the next rebuild loses it.
    void paste(Image* image, int dest_x, int dest_y, int src_x, int src_y, int paste_width, int paste_height,
               int type, bool deferred);
    // Repaints everything from the stored pastes when they changed since the last paint.
    void rebuild();
    // Forgets every stored paste whose destination rectangle holds the point strictly inside.
    void remove_pastes_at(int x, int y);
    // Draws the picture over the whole frame (premultiplied alpha), rebuilding and uploading
    // first when needed. Transparent black leaves every pixel under it as it is, so only the
    // painted cells are drawn where the picture lands texel for pixel, and a picture that no paste
    // has painted since the last clearing is not drawn at all (a layer that only holds an
    // obstacle mask costs nothing to draw).
    void draw();

    // The picture is looked at in square cells of this many pixels.
    static constexpr int cell_size = 16;
    // A rectangle of the picture, in pixels.
    struct Area {
        int x, y, width, height;
        friend bool operator==(const Area&, const Area&) = default;
    };
    // Rectangles, each a run of whole cells along one row of cells (cut at the picture's edges),
    // that together hold every pixel that is not transparent black. Up to date after an upload.
    const std::vector<Area>& painted_areas() const { return painted_areas_; }

    // The mask byte of frame pixel (x, y); the point must lie within the margin.
    bool obstacle_at(int x, int y) const { return mask_[mask_index(x, y)] != 0; }
    // The RGBA bytes of frame pixel (x, y), colours premultiplied by alpha.
    const std::uint8_t* pixel(int x, int y) const
    {
        static constexpr std::uint8_t transparent_black[4] = {};
        return pixels_ ? &pixels_[(x + std::size_t(y) * width) * 4] : transparent_black;
    }
    const MaskCollision& mask_shape() const { return mask_shape_; }
    const std::vector<PasteCommand>& pastes() const { return pastes_; }
    bool rebuild_pending() const { return rebuild_pending_; }
    bool texture_dirty() const { return texture_dirty_; }
    // A paste into the visible pixels has landed on the picture since it was last cleared.
    bool painted() const { return painted_; }
    unsigned texture() const { return texture_; }

    static std::size_t mask_index(int x, int y)
    {
        return std::size_t(x + margin) + std::size_t(y + margin) * mask_width;
    }

private:
    void paint(const PasteCommand& paste);
    void paint_mask(const PasteCommand& paste, int left, int top, int right, int bottom);
    void paint_pixels(const PasteCommand& paste, int left, int top, int right, int bottom);
    void upload();
    void find_painted_areas();

    std::unique_ptr<std::uint8_t[]> mask_;
    // Each row of the mask: the columns [first, last) that hold its solid bytes, so that a test
    // against the mask passes over its empty rows and columns at once.
    std::unique_ptr<MaskCollision::Row[]> mask_rows_;
    // Made by the first paste into the visible picture: a layer that only holds an obstacle mask
    // never needs the full-screen picture.
    std::unique_ptr<std::uint8_t[]> pixels_;
    bool texture_dirty_ = true;
    bool rebuild_pending_ = false;
    bool painted_ = false;
    unsigned texture_ = 0;  // made on the first draw, so that pastes and tests need no GL context
    MaskCollision mask_shape_;
    std::vector<PasteCommand> pastes_;
    std::vector<Area> painted_areas_;
};
