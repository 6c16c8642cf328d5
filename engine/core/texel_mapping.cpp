/*
 * Projects a quad's corners through the current GL matrices and viewport to learn where it lands
 * on the window. From that come the test for one texel per pixel, which QuadFiltering turns into a
 * choice of texture filter for its lifetime, and the pixel rectangle given by map_quad_to_window.
 * The state is read from GL at each call, so the matrices and viewport must be set for the drawing
 * beforehand.
 */
#include "engine/core/texel_mapping.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/objects/maths.h"

namespace {

// Far below the 1/256 pixel to which the rasteriser snaps positions.
constexpr double tolerance = 1e-3;

using Matrix = std::array<double, 16>;  // column-major, as GL keeps it

struct WindowPoint {
    double x, y;
};

// Where the current transformation puts the point, in window pixels.
class WindowMapping {
public:
    WindowMapping()
    {
        glGetDoublev(GL_MODELVIEW_MATRIX, model_view_.data());
        glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
        glGetIntegerv(GL_VIEWPORT, viewport_.data());
    }

    WindowPoint operator()(double x, double y) const
    {
        const std::array<double, 4> eye = transform(model_view_, {x, y, 0, 1});
        const std::array<double, 4> clip = transform(projection_, eye);
        // With an identity model-view, a viewport of 0, 0, 930, 524 and a projection of glOrtho(0,
        // 930, 524, 0, -1, 1), the point (0, 0) has clip coordinates (-1, 1) and lands at (0,
        // 524), the top left, as rows count upward.
        return {viewport_[0] + (clip[0] / clip[3] + 1) * viewport_[2] / 2,
                viewport_[1] + (clip[1] / clip[3] + 1) * viewport_[3] / 2};
    }

    WindowRect viewport() const { return {viewport_[0], viewport_[1], viewport_[2], viewport_[3]}; }

private:
    static std::array<double, 4> transform(const Matrix& m, const std::array<double, 4>& v)
    {
        std::array<double, 4> result{};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                result[row] += m[column * 4 + row] * v[column];
        return result;
    }

    Matrix model_view_{}, projection_{};
    std::array<int, 4> viewport_{};
};

bool near(double value, double expected)
{
    return std::abs(value - expected) < tolerance;
}

bool whole(double value)
{
    return near(value, std::round(value));
}

}  // namespace

bool quad_maps_texels_one_to_one(int x, int y, int width, int height, int texture_width, int texture_height)
{
    if (width <= 0 || height <= 0)
        return false;
    const WindowMapping to_window;
    const WindowPoint corner = to_window(x, y);
    // Widened to double before adding, so x + width cannot overflow an int.
    const WindowPoint across = to_window(double(x) + width, y);
    const WindowPoint down = to_window(x, double(y) + height);
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !whole(corner.x) || !whole(corner.y))
        return false;
    // The two distances must match the texture's size, with abs letting a mirrored axis pass; the
    // other two tests reject a turn or a shear. A 930-wide texture drawn 1860 pixels wide fails
    // the first.
    return near(std::abs(across.x - corner.x), texture_width) && near(across.y, corner.y) &&
           near(down.x, corner.x) && near(std::abs(down.y - corner.y), texture_height);
}

namespace {

void filter_bound_texture(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace

QuadFiltering::QuadFiltering(int x, int y, int width, int height, int texture_width, int texture_height)
    : one_to_one_(quad_maps_texels_one_to_one(x, y, width, height, texture_width, texture_height))
{
    filter_bound_texture(one_to_one_ ? GL_NEAREST : GL_LINEAR);
}

QuadFiltering::~QuadFiltering()
{
    if (one_to_one_)
        filter_bound_texture(GL_LINEAR);
}

std::optional<WindowQuad> map_quad_to_window(double x1, double y1, double x2, double y2)
{
    const WindowMapping to_window;
    const WindowPoint corner = to_window(x1, y1), across = to_window(x2, y1), down = to_window(x1, y2),
                      opposite = to_window(x2, y2);
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(opposite.x) ||
        !std::isfinite(opposite.y) || !near(across.y, corner.y) || !near(down.x, corner.x))
        return std::nullopt;
    const WindowRect viewport = to_window.viewport();
    // Rounding outward takes in pixels touched only in part: x from 10.25 to 20.5 gives left 10
    // and right 21, so 11 columns. min and max put the corners in order, which a mirrored axis
    // swaps.
    const int left = std::max(viewport.x, saturate_to_int(std::floor(std::min(corner.x, opposite.x))));
    const int right = std::min(viewport.x + viewport.width, saturate_to_int(std::ceil(std::max(corner.x, opposite.x))));
    const int bottom = std::max(viewport.y, saturate_to_int(std::floor(std::min(corner.y, opposite.y))));
    const int top = std::min(viewport.y + viewport.height, saturate_to_int(std::ceil(std::max(corner.y, opposite.y))));
    // The corners are returned unclipped; only the pixel rectangle is limited to the viewport. A
    // quad wholly beyond an edge would give it a negative size, hence the max with 0.
    return WindowQuad{corner.x, corner.y, opposite.x, opposite.y, viewport,
                      {left, bottom, std::max(0, right - left), std::max(0, top - bottom)}};
}
