#include "engine/objects/sprite_collision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/graphics/image.h"
#include "engine/objects/frame_object.h"
#include "engine/objects/maths.h"

namespace {

// A corner of the turned and scaled picture, held within the extent limit.
int extent(double corner)
{
    return std::clamp(saturate_to_int(corner), -FrameObject::extent_limit, FrameObject::extent_limit);
}

// The whole numbers X of [from, to) for which lo < X a + k < hi can hold, as [first, last): a
// range that holds every such X, widened far beyond the rounding of the figures, or the whole
// range when the figures are too large to bound it.
std::pair<double, double> linear_span(double a, double k, double lo, double hi, double from, double to)
{
    const double margin = 1e-9 * (std::fabs(lo) + std::fabs(hi) + std::fabs(k) + std::fabs(a) * (std::fabs(from) + std::fabs(to)));
    const double low = lo - margin - k, high = hi + margin - k;
    if (!std::isfinite(margin) || !std::isfinite(low) || !std::isfinite(high))
        return {from, to};
    if (a == 0)
        return low < 0 && 0 < high ? std::pair{from, to} : std::pair{from, from};
    const double first = std::floor(std::min(low / a, high / a)), last = std::floor(std::max(low / a, high / a)) + 1;
    if (!std::isfinite(first) || !std::isfinite(last))
        return {from, to};
    return {std::clamp(first, from, to), std::clamp(last, from, to)};
}

}  // namespace

CollisionBox rotated_box(int w, int h, double cos, double sin, double sx, double sy)
{
    const double ws = w * sx, hs = h * sy;
    const int xs[] = {0, extent(ws * cos), extent(hs * sin), extent(ws * cos + hs * sin)};
    const int ys[] = {0, extent(-ws * sin), extent(hs * cos), extent(hs * cos - ws * sin)};
    return {*std::min_element(std::begin(xs), std::end(xs)), *std::min_element(std::begin(ys), std::end(ys)),
            *std::max_element(std::begin(xs), std::end(xs)), *std::max_element(std::begin(ys), std::end(ys))};
}

void SpriteCollision::update_transform()
{
    const int image_width = image ? image->width : 0, image_height = image ? image->height : 0;
    const int image_hot_x = image ? image->hot_x : 0, image_hot_y = image ? image->hot_y : 0;
    transformed = x_scale != 1.0 || y_scale != 1.0 || angle != 0.0;
    if (!transformed) {
        width = image_width, height = image_height;
        hot_x = image_hot_x, hot_y = image_hot_y;
        return;
    }
    cos = std::cos(angle * radians_per_degree);
    sin = std::sin(angle * radians_per_degree);
    rotated = rotated_box(image_width, image_height, cos, sin, x_scale, y_scale);
    width = rotated.x2 - rotated.x1;
    height = rotated.y2 - rotated.y1;
    std::tie(hot_x, hot_y) = transform_point(image_hot_x, image_hot_y);
}

std::pair<int, int> SpriteCollision::transform_point(int px, int py) const
{
    if (!transformed)
        return {px, py};
    const double x = px * x_scale, y = py * y_scale;
    return {extent(x * cos + y * sin) - rotated.x1, extent(y * cos - x * sin) - rotated.y1};
}

CollisionBox SpriteCollision::get_box() const
{
    if (!image)
        return {owner->x, owner->y, owner->x, owner->y};
    // Untransformed, the picture's own hot spot counts, so that moving it moves the box at once.
    const int left = owner->x - (transformed ? hot_x : image->hot_x);
    const int top = owner->y - (transformed ? hot_y : image->hot_y);
    return {left, top, left + width, top + height};
}

bool SpriteCollision::test_point(int local_x, int local_y) const
{
    if (!image)
        return false;
    double picture_x = local_x, picture_y = local_y;
    if (transformed) {
        const double x = local_x + rotated.x1, y = local_y + rotated.y1;
        picture_x = std::trunc((x * cos - y * sin) / x_scale);
        picture_y = std::trunc((y * cos + x * sin) / y_scale);
    }
    // Compared as doubles, so that a zero scale (infinite or undefined coordinates) lands outside.
    if (!(picture_x >= 0 && picture_x < image->width && picture_y >= 0 && picture_y < image->height))
        return false;
    if (box_only)
        return true;
    if (!image->pixels)
        return false;
    return (*image->pixel_at(int(picture_x), int(picture_y)) >> 24) != 0;
}

std::pair<int, int> SpriteCollision::solid_span(int local_y, int from, int to) const
{
    if (!image)
        return {from, from};
    if (!transformed)
        return {from, to};
    // test_point keeps the points whose picture x, (x cos - y sin) / x_scale, lies in (-1, width)
    // and whose picture y, (y cos + x sin) / y_scale, lies in (-1, height): each holds for one
    // stretch of x on a row.
    const double y = local_y + rotated.y1;
    const double w = image->width, h = image->height;
    double first = from + rotated.x1, last = to + rotated.x1;
    for (const auto& [a, k, lo, hi] : {std::array{cos, -(y * sin), std::min(-x_scale, w * x_scale), std::max(-x_scale, w * x_scale)},
                                       std::array{sin, y * cos, std::min(-y_scale, h * y_scale), std::max(-y_scale, h * y_scale)}}) {
        std::tie(first, last) = linear_span(a, k, lo, hi, first, last);
        if (first >= last)
            return {from, from};
    }
    return {int(first - rotated.x1), int(last - rotated.x1)};
}
