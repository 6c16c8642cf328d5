#include "engine/core/texel_mapping.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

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
        return {viewport_[0] + (clip[0] / clip[3] + 1) * viewport_[2] / 2,
                viewport_[1] + (clip[1] / clip[3] + 1) * viewport_[3] / 2};
    }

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
    const WindowPoint across = to_window(double(x) + width, y);
    const WindowPoint down = to_window(x, double(y) + height);
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !whole(corner.x) || !whole(corner.y))
        return false;
    return near(std::abs(across.x - corner.x), texture_width) && near(across.y, corner.y) &&
           near(down.x, corner.x) && near(std::abs(down.y - corner.y), texture_height);
}

bool filter_texture_for_quad(int x, int y, int width, int height, int texture_width, int texture_height)
{
    const bool one_to_one = quad_maps_texels_one_to_one(x, y, width, height, texture_width, texture_height);
    const GLint filter = one_to_one ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return one_to_one;
}
