/*
 * Shows a picture loaded at run time: load finds or creates the cache entry, then gives the object
 * a copy with its own hot spot. The object and its collision shape each hold scale and angle, so
 * the setters write both and update the shape's transform.
 */
#include "engine/objects/active_picture.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/core/paths.h"
#include "engine/graphics/image.h"
#include "engine/objects/image_cache.h"
#include "engine/objects/maths.h"

ActivePicture::ActivePicture(std::string object_name, int object_x, int object_y, int object_type_id)
    : FrameObject(std::move(object_name), object_x, object_y, object_type_id)
{
    create_alterables();
}

void ActivePicture::release_image()
{
    // The shape points at the object's own copy, so it lets go before the copy is destroyed.
    collision.image = nullptr;
    image.reset();
    cached_image = nullptr;
    file_name.clear();
}

void ActivePicture::load(const std::string& path)
{
    release_image();
    file_name = convert_path(path);
    cached_image = image_cache().find(file_name);
    if (!cached_image) {
        auto loaded = std::make_unique<Image>();
        loaded->load_from_file(file_name, 0, 0, 0, 0,
                               use_transparent ? std::optional<Color>(transparent_color) : std::nullopt);
        // Only a loaded picture enters the cache, so a failed file leaves no entry that later
        // loads would find.
        if (loaded->is_loaded())
            cached_image = image_cache().insert(file_name, std::move(loaded));
    }
    if (!cached_image)
        return;
    image = std::make_unique<Image>();
    image->copy_from(*cached_image);
    collision.image = image.get();
    collision.update_transform();
    image->hot_x = image->hot_y = 0;
}

void ActivePicture::draw()
{
    if (!image)
        return;
    glColor4ub(blend_color.r, blend_color.g, blend_color.b, blend_color.a);
    draw_image(image.get(), x, y, angle, x_scale, y_scale, flip_x, false);
}

void ActivePicture::set_hotspot(int hx, int hy)
{
    if (!image)
        return;
    hx = std::clamp(hx, -extent_limit, extent_limit);
    hy = std::clamp(hy, -extent_limit, extent_limit);
    // Uses the old hot spot, so it must run before the new one is stored. With x 100 and the hot
    // spot going from 0 to 10, x becomes 110 and the left edge of the unscaled picture stays at
    // 110 - 10 = 100.
    set_position(x + hx - image->hot_x, y + hy - image->hot_y);
    image->hot_x = hx;
    image->hot_y = hy;
    collision.update_transform();
}

void ActivePicture::set_hotspot_fraction(float fx, float fy)
{
    if (!image)
        return;
    // A fraction of 0.5 on a width of 65 gives 32.5, stored as 32.
    set_hotspot(saturate_to_int(image->width * fx), saturate_to_int(image->height * fy));
}

void ActivePicture::set_scale_percent(double percent)
{
    const double scale = percent / 100.0;
    collision.x_scale = collision.y_scale = scale;
    collision.update_transform();
    x_scale = y_scale = scale;
}

void ActivePicture::set_angle(double degrees)
{
    collision.angle = degrees;
    collision.update_transform();
    angle = degrees;
}

int ActivePicture::image_width() const
{
    return image ? image->width : 0;
}

int ActivePicture::image_height() const
{
    return image ? image->height : 0;
}
