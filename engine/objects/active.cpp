/*
 * Plays an object's animation: the animation id, direction and frame index pick a picture from the
 * type's shared table, and the collision shape and action point are kept in step with it. A change
 * of picture goes through update_frame, a change of angle or scale through transform_changed, and
 * both lead to update_action_point. Forced values sit beside the normal ones and win while they
 * are not -1.
 */
#include "engine/objects/active.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>

#include "engine/graphics/image.h"
#include "engine/objects/drawing_key.h"
#include "engine/objects/maths.h"

Active::Active(std::string object_name, int object_x, int object_y, int object_type_id)
    : FrameObject(std::move(object_name), object_x, object_y, object_type_id)
{
    create_alterables();
}

// Dropped without a table, like the two calls below. Directions come before their frames, because
// the table ignores a frame for an empty slot, and filling the gaps comes last.
void Active::add_direction(int animation_id, int direction_index, int minimum_speed, int maximum_speed, bool loops,
                           int back_to_frame)
{
    if (animation_table)
        animation_table->add_direction(animation_id, direction_index, minimum_speed, maximum_speed, loops,
                                       back_to_frame);
}

void Active::add_frame(int animation_id, int direction_index, Image* image)
{
    if (animation_table)
        animation_table->add_frame(animation_id, direction_index, image);
}

void Active::fill_missing_directions()
{
    if (animation_table)
        animation_table->fill_missing_directions();
}

void Active::init_collision()
{
    collision = std::make_unique<SpriteCollision>(this, box_only);
    update_frame();
}

void Active::set_direction(int value)
{
    FrameObject::set_direction(value);
    // Copies the direction the base class now holds, not the raw argument.
    animation_direction = direction;
    update_frame();
}

void Active::set_animation(int id)
{
    // Setting the running animation again must not restart it, so callers may repeat the call
    // every tick.
    if (id == animation)
        return;
    // An unknown animation is taken all the same: the object then shows nothing until it gets a
    // present one, and every lookup stays inside the table.
    if (!animation_table || !animation_table->find(id))
        std::cout << "Invalid animation: " << id << " (" << name << ")" << std::endl;
    animation = id;
    if (forced_frame == -1)
        frame_index = 0;
    update_frame();
}

void Active::force_frame(int index)
{
    forced_frame = index;
    update_frame();
}

void Active::restore_frame()
{
    // Play goes on from the forced frame, not from the one shown before it. With no frame forced
    // this stores -1, which update_frame clamps to 0.
    frame_index = forced_frame;
    forced_frame = -1;
    update_frame();
}

void Active::force_speed(int speed)
{
    forced_speed = speed;
}

void Active::force_direction(int value)
{
    // The mask wraps any value into 0-31 (32 gives 0, -1 gives 31), so the result can never be the
    // -1 that means no forced direction.
    forced_direction = value & 31;
    update_frame();
}

void Active::set_angle(double degrees)
{
    angle = floor_mod(static_cast<float>(degrees), 360.0f);
    // The shape holds its own copy of the angle, which must be current before transform_changed
    // makes it recompute.
    if (collision)
        collision->angle = angle;
    transform_changed();
}

void Active::set_scale(double factor)
{
    set_scales(factor, factor);
}

void Active::set_x_scale(double factor)
{
    set_scales(factor, y_scale);
}

void Active::set_y_scale(double factor)
{
    set_scales(x_scale, factor);
}

void Active::set_scales(double new_x_scale, double new_y_scale)
{
    x_scale = new_x_scale;
    y_scale = new_y_scale;
    if (collision) {
        collision->x_scale = x_scale;
        collision->y_scale = y_scale;
    }
    transform_changed();
}

void Active::transform_changed()
{
    // The shape goes first: the action point is worked out through its transform and hot spot.
    if (collision)
        collision->update_transform();
    update_action_point();
}

Direction* Active::get_direction_data() const
{
    const AnimationTable::Slots* slots = animation_table ? animation_table->find(animation) : nullptr;
    if (!slots)
        return nullptr;
    return (*slots)[(forced_direction != -1 ? forced_direction : animation_direction) & 31];
}

Image* Active::get_image() const
{
    if (!animation_table || !animation_table->find(animation)) {
        std::cout << "Invalid animation: " << animation << std::endl;
        return nullptr;
    }
    const Direction* data = get_direction_data();
    const int count = data ? static_cast<int>(data->frames.size()) : 0;
    const int index = current_frame_index();
    if (index >= 0 && index < count)
        return data->frames[index];
    std::cout << "Invalid frame: " << index << " " << count << " (" << name << ")" << std::endl;
    return nullptr;
}

void Active::update_frame()
{
    const Direction* data = get_direction_data();
    const int count = data ? static_cast<int>(data->frames.size()) : 0;
    // A reference, so the clamp below corrects the stored index itself: frame 9 forced on a
    // direction of 4 pictures stays stored as 3.
    int& shown = forced_frame != -1 ? forced_frame : frame_index;
    // The lower bound is applied last, so that an empty direction gives 0 and not -1, which in
    // forced_frame would mean none.
    shown = std::max(std::min(shown, count - 1), 0);
    Image* image = get_image();
    if (!image)
        return;
    if (collision) {
        collision->image = image;
        collision->update_transform();
    }
    update_action_point();
}

void Active::update_action_point()
{
    if (!collision || !collision->image)
        return;
    auto [action_in_box_x, action_in_box_y] =
        collision->transform_point(collision->image->action_x, collision->image->action_y);
    // Both points are in the box's coordinates, so their difference is relative to the object's
    // position: an action point at 40 with the hot spot at 15 gives 25, whatever the object's x.
    action_offset_x = action_in_box_x - collision->hot_x;
    action_offset_y = action_in_box_y - collision->hot_y;
}

void Active::update(float)
{
    // The counter is left alone as well, so a restored or restarted animation resumes with the
    // part of a step it had gathered.
    if (forced_frame != -1 || stopped)
        return;
    const Direction* data = get_direction_data();
    if (!data)
        return;
    // Speeds are never negative in the game; one that is adds nothing rather than wrapping the
    // unsigned counter into millions of steps.
    const int speed = std::max(forced_speed != -1 ? forced_speed : data->maximum_speed, 0);
    animation_counter += static_cast<unsigned>(speed);
    const int count = static_cast<int>(data->frames.size());
    const int before = frame_index;
    // The test is strictly above 100: speed 100 only fills the counter on the first tick from 0
    // and moves one picture on each later tick. Speed 250 from 0 moves two pictures at once and
    // leaves 50.
    while (animation_counter > 100) {
        ++frame_index;
        if (frame_index >= count)
            frame_index = data->loops ? data->back_to_frame : frame_index - 1;
        animation_counter -= 100;
    }
    // A last frame that stays, or a loop back to the same frame, needs no new picture or
    // transform.
    if (frame_index != before)
        update_frame();
}

void Active::draw()
{
    Image* image = get_image();
    if (!image) {
        std::cout << "Invalid image draw (" << name << ")" << std::endl;
        return;
    }
    glColor4ub(blend_color.r, blend_color.g, blend_color.b, blend_color.a);
    draw_image(image, x, y, angle, x_scale, y_scale, false, false);
}

// A picture keeps its pixels while it keeps its texture, so the picture is known by its address and
// its texture (none before the first drawing uploads it).
bool Active::describe_drawing(DrawingKey& key) const
{
    Image* image = get_image();
    if (!image)
        return false;
    key.add_pointer(image);
    // Together with the colour and shader these are the values draw works from; one that draw
    // starts to use must be added here too, or a change of it would leave the key the same.
    for (double number : {double(image->texture), double(image->hot_x), double(image->hot_y), double(x), double(y),
                          angle, x_scale, y_scale})
        key.add_number(number);
    return describe_colour_and_shader(key);
}
