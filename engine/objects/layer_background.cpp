#include "engine/objects/layer_background.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/core/gl_texture.h"
#include "engine/core/memory_pages.h"
#include "engine/core/texel_copy.h"
#include "engine/core/texel_mapping.h"
#include "engine/graphics/image.h"

namespace {

constexpr std::size_t mask_bytes = std::size_t(LayerBackground::mask_width) * LayerBackground::mask_height;
constexpr std::size_t pixel_bytes = std::size_t(LayerBackground::width) * LayerBackground::height * 4;

// The part of a paste that lands: the columns i and rows j of the paste rectangle whose source
// pixel lies inside the picture and whose target pixel lies inside [low, high] of the target.
// Computed in 64 bits, so that positions near the ends of the int range cannot overflow.
struct Span {
    int first, end;  // first <= i < end
    bool empty() const { return first >= end; }
};

Span clip(int dest, int src, int length, int image_length, int low, int high)
{
    const long long first = std::max({0LL, -static_cast<long long>(src), static_cast<long long>(low) - dest});
    const long long end = std::min({static_cast<long long>(length), static_cast<long long>(image_length) - src,
                                    static_cast<long long>(high) + 1 - dest});
    return {static_cast<int>(first), static_cast<int>(std::max(first, end))};
}

// The blend of one pasted pixel over the premultiplied picture. The factors are single
// precision and the sums are truncated, so that a pixel of alpha 128 pasted twice on an empty
// background gives exactly 128 and then 191 in every premultiplied channel. Most tile pixels are
// opaque or empty: for those the rule gives exactly the source pixel, or leaves the target as it
// is (true for every target byte), so they skip the arithmetic.
void blend_pixel(std::uint32_t source, std::uint8_t* target)
{
    const std::uint32_t source_alpha = source >> 24;
    if (source_alpha == 0)
        return;
    if (source_alpha == 255) {
        for (int channel = 0; channel < 4; ++channel)
            target[channel] = static_cast<std::uint8_t>(source >> (8 * channel));
        return;
    }
    const float alpha = static_cast<float>(source_alpha) / 255.0f;
    const float inverse = 1.0f - alpha;
    for (int channel = 0; channel < 3; ++channel) {
        const float colour = static_cast<float>((source >> (8 * channel)) & 0xFF);
        target[channel] = static_cast<std::uint8_t>(static_cast<int>(colour * alpha + target[channel] * inverse));
    }
    target[3] = static_cast<std::uint8_t>(static_cast<int>((target[3] / 255.0f * inverse + alpha) * 255.0f));
}

}  // namespace

LayerBackground::LayerBackground()
    : mask_(std::make_unique_for_overwrite<std::uint8_t[]>(mask_bytes)),
      mask_rows_(std::make_unique<MaskCollision::Row[]>(mask_height)),
      mask_shape_(mask_.get(), {-margin, -margin, width + margin, height + margin}, mask_rows_.get())
{
    reset(true);
}

LayerBackground::~LayerBackground()
{
    if (texture_)
        glDeleteTextures(1, &texture_);
}

// The buffers are cleared in place: the mask shape keeps pointing at the same mask. Cleared
// memory takes no room until pastes land on it: a layer that never gets a mask paste never holds
// its mask, and the pixels of a cleared room do not stay.
void LayerBackground::reset(bool clear_pastes)
{
    clear_to_zero(mask_.get(), mask_bytes);
    std::fill_n(mask_rows_.get(), mask_height, MaskCollision::Row{0, 0});
    if (pixels_)
        clear_to_zero(pixels_.get(), pixel_bytes);
    texture_dirty_ = true;
    rebuild_pending_ = false;
    painted_ = false;
    if (clear_pastes)
        pastes_.clear();
}

void LayerBackground::paste(Image* image, int dest_x, int dest_y, int src_x, int src_y, int paste_width,
                            int paste_height, int type, bool deferred)
{
    const PasteCommand command{dest_x, dest_y, src_x, src_y, paste_width, paste_height, image, type};
    if (deferred) {
        pastes_.push_back(command);
        rebuild_pending_ = true;
        return;
    }
    paint(command);
}

void LayerBackground::rebuild()
{
    if (!rebuild_pending_)
        return;
    reset(false);
    for (const PasteCommand& command : pastes_)
        paint(command);
}

void LayerBackground::remove_pastes_at(int x, int y)
{
    auto contains = [x, y](const PasteCommand& c) {
        return static_cast<long long>(c.dest_x) < x && x < static_cast<long long>(c.dest_x) + c.width &&
               static_cast<long long>(c.dest_y) < y && y < static_cast<long long>(c.dest_y) + c.height;
    };
    if (std::erase_if(pastes_, contains) > 0)
        rebuild_pending_ = true;
}

// A picture that was never decoded has no pixels to read: its paste changes nothing.
void LayerBackground::paint(const PasteCommand& command)
{
    const Image* image = command.image;
    if (image && image->is_loaded()) {
        const bool mask = command.type == mask_type;
        const int low_x = mask ? -margin : 0, high_x = mask ? width + margin - 1 : width - 1;
        const int low_y = mask ? -margin : 0, high_y = mask ? height + margin - 1 : height - 1;
        const Span columns = clip(command.dest_x, command.src_x, command.width, image->width, low_x, high_x);
        const Span rows = clip(command.dest_y, command.src_y, command.height, image->height, low_y, high_y);
        if (!columns.empty() && !rows.empty()) {
            if (mask) {
                paint_mask(command, columns.first, rows.first, columns.end, rows.end);
            } else {
                paint_pixels(command, columns.first, rows.first, columns.end, rows.end);
                painted_ = true;
            }
        }
    }
    texture_dirty_ = true;
}

// Each pixel of the paste lands on its own target pixel, so the loops may run row by row.
void LayerBackground::paint_mask(const PasteCommand& c, int left, int top, int right, int bottom)
{
    for (int j = top; j < bottom; ++j) {
        const std::uint32_t* source = c.image->pixel_at(c.src_x + left, c.src_y + j);
        std::uint8_t* target = &mask_[mask_index(c.dest_x + left, c.dest_y + j)];
        int first = right, last = left;
        for (int i = left; i < right; ++i) {
            const auto solid = static_cast<std::uint8_t>(*source++ >> 24);
            *target++ |= solid;
            if (solid) {
                first = std::min(first, i);
                last = i + 1;
            }
        }
        MaskCollision::Row& row = mask_rows_[c.dest_y + j + margin];
        if (first < last)
            row = row.first < row.second ? MaskCollision::Row{std::min(row.first, c.dest_x + first + margin),
                                                              std::max(row.second, c.dest_x + last + margin)}
                                         : MaskCollision::Row{c.dest_x + first + margin, c.dest_x + last + margin};
    }
}

void LayerBackground::paint_pixels(const PasteCommand& c, int left, int top, int right, int bottom)
{
    if (!pixels_)
        pixels_ = std::make_unique<std::uint8_t[]>(pixel_bytes);
    for (int j = top; j < bottom; ++j) {
        const std::uint32_t* source = c.image->pixel_at(c.src_x + left, c.src_y + j);
        std::uint8_t* target = &pixels_[(std::size_t(c.dest_x + left) + std::size_t(c.dest_y + j) * width) * 4];
        for (int i = left; i < right; ++i, target += 4)
            blend_pixel(*source++, target);
    }
}

void LayerBackground::draw()
{
    rebuild();
    if (!painted_)
        return;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the picture is premultiplied
    glEnable(GL_TEXTURE_2D);
    upload();
    // Texel for pixel, with nearest filtering, a quad on whole pixels draws exactly the pixels of
    // the picture it covers: the painted areas then give the same screen as the whole picture.
    const QuadFiltering filtering(0, 0, width, height, width, height);
    const bool one_to_one = filtering.one_to_one();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const TexelCopy exact(one_to_one);
    glBegin(GL_QUADS);
    auto draw_area = [](const Area& area) {
        const float left = float(area.x) / width, right = float(area.x + area.width) / width;
        const float top = float(area.y) / height, bottom = float(area.y + area.height) / height;
        glTexCoord2f(left, top);
        glVertex2i(area.x, area.y);
        glTexCoord2f(right, top);
        glVertex2i(area.x + area.width, area.y);
        glTexCoord2f(right, bottom);
        glVertex2i(area.x + area.width, area.y + area.height);
        glTexCoord2f(left, bottom);
        glVertex2i(area.x, area.y + area.height);
    };
    if (one_to_one) {
        for (const Area& area : painted_areas_)
            draw_area(area);
    } else {
        draw_area({0, 0, width, height});
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Binds the texture, making it on first use, and sends the pixels only when they changed.
void LayerBackground::upload()
{
    if (!texture_)
        texture_ = create_screen_texture(width, height);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (texture_dirty_) {
        find_painted_areas();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.get());
        texture_dirty_ = false;
    }
}

void LayerBackground::find_painted_areas()
{
    painted_areas_.clear();
    auto cell_painted = [this](int cell_x, int cell_y) {
        const int left = cell_x * cell_size, right = std::min(left + cell_size, width);
        const int top = cell_y * cell_size, bottom = std::min(top + cell_size, height);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = pixel(left, y);
            if (std::any_of(row, row + (right - left) * 4, [](std::uint8_t byte) { return byte != 0; }))
                return true;
        }
        return false;
    };
    constexpr int columns = (width + cell_size - 1) / cell_size, rows = (height + cell_size - 1) / cell_size;
    for (int cell_y = 0; cell_y < rows; ++cell_y) {
        const int top = cell_y * cell_size, cells_height = std::min(cell_size, height - top);
        for (int cell_x = 0; cell_x < columns;) {
            if (!cell_painted(cell_x, cell_y)) {
                ++cell_x;
                continue;
            }
            const int first = cell_x;
            while (cell_x < columns && cell_painted(cell_x, cell_y))
                ++cell_x;
            const int left = first * cell_size;
            painted_areas_.push_back({left, top, std::min(cell_x * cell_size, width) - left, cells_height});
        }
    }
}
