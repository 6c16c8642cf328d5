#include "engine/objects/frame_object.h"

#include "engine/core/frame.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/kept_enlargement.h"

FrameObject::FrameObject(std::string object_name, int object_x, int object_y, int object_type_id)
    : name(std::move(object_name)), x(std::clamp(object_x, -position_limit, position_limit)),
      y(std::clamp(object_y, -position_limit, position_limit)), type_id(object_type_id),
      handle(object_handles().add(this))
{
}

FrameObject::~FrameObject()
{
    object_handles().remove(handle);
}

void FrameObject::create_alterables()
{
    values = std::make_unique<AlterableValues>();
    strings = std::make_unique<AlterableStrings>();
}

void FrameObject::set_layer(int index)
{
    if (frame)
        frame->move_to_layer(this, index);
}

SelectionList* FrameObject::layer_list() const
{
    return frame ? frame->layer_instances(layer_index) : nullptr;
}

int FrameObject::index_in_layer() const
{
    const SelectionList* list = layer_list();
    return list ? find_instance_index(*list, this) : 0;
}

void FrameObject::move_in_layer(int position)
{
    SelectionList* list = layer_list();
    if (!list)
        return;
    remove_instance(*list, this);
    insert_instance_at(*list, this, position);
}

// Both moves read the other object's position after this one has left the list, so "behind"
// lands directly before the other object and "in front of" directly after it. An object behind
// itself finds itself absent, at the list's length, and so ends at the end; in front of itself
// it would go one past the end, and stays where it is.
void FrameObject::move_behind(FrameObject* other)
{
    SelectionList* list = layer_list();
    if (!list || !other)
        return;
    remove_instance(*list, this);
    insert_instance_at(*list, this, find_instance_index(*list, other));
}

void FrameObject::move_in_front_of(FrameObject* other)
{
    SelectionList* list = layer_list();
    if (!list || !other || other == this)
        return;
    remove_instance(*list, this);
    int position = find_instance_index(*list, other);
    insert_instance_at(*list, this, position < static_cast<int>(list->size()) ? position + 1 : -1);
}

void FrameObject::set_blend_rgb(int bgr)
{
    blend_color.r = bgr & 0xFF;
    blend_color.g = (bgr >> 8) & 0xFF;
    blend_color.b = (bgr >> 16) & 0xFF;
}

void FrameObject::set_shader(Shader* new_shader)
{
    if (!shader_parameters)
        shader_parameters = std::make_unique<std::map<std::string, double>>();
    shader = new_shader;
}

void FrameObject::set_shader_parameter(const std::string& parameter, double value)
{
    if (!shader_parameters)
        shader_parameters = std::make_unique<std::map<std::string, double>>();
    (*shader_parameters)[parameter] = value;
}

// The packed colour travels as a signed number, so colours with alpha 128 or more are negative;
// the shader unpacks the four bytes again.
void FrameObject::set_shader_color(const std::string& parameter, Color color)
{
    set_shader_parameter(parameter, static_cast<double>(static_cast<std::int32_t>(color.to_int())));
}

double FrameObject::get_shader_parameter(const std::string& parameter)
{
    if (!shader_parameters)
        return 0.0;
    return (*shader_parameters)[parameter];
}

void FrameObject::destroy()
{
    if (destroying)
        return;
    destroying = true;
    if (frame)
        frame->queue_destruction(this);
}

bool FrameObject::direction_in_mask(int mask) const
{
    return (static_cast<unsigned>(mask) >> (get_direction() & 31)) & 1u;
}
