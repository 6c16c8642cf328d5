/*
 * Turns constant type definitions into configured objects, with one construct_type overload per
 * kind. Active has the most steps: the first instance of a class fills the shared animation table,
 * later ones only attach it, and the settings of the single instance follow. Active and
 * ActivePicture finish with set_default_values, while the other two kinds set plain fields.
 */
#include "engine/objects/type_recipe.h"

#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/quick_backdrop.h"
#include "engine/objects/random.h"
#include "engine/objects/text.h"

namespace {

Color to_color(const ColorSpec& colour)
{
    return Color(colour.red, colour.green, colour.blue, colour.alpha);
}

// Runs once per class: every direction record with its frames, then the empty slots filled.
void build_animation_table(Active& object, const ActiveType& type)
{
    // The records share one frame list, and each takes its part off the front: with frame counts 3
    // and 2, the first gets entries 0-2 and the second 3-4. The counts must not add up to more
    // than the list holds, as first and subspan require.
    std::span<const std::uint16_t> frames = type.frames;
    for (const DirectionRecord& record : type.directions) {
        object.add_direction(record.animation, record.direction, record.minimum_speed, record.maximum_speed,
                             record.loops, record.back_to_frame);
        for (std::uint16_t number : frames.first(record.frame_count))
            object.add_frame(record.animation, record.direction, &type.bank[number]);
        frames = frames.subspan(record.frame_count);
    }
    object.fill_missing_directions();
}

}  // namespace

void construct_type(Active& object, const ActiveType& type, ClassAnimation& class_animation)
{
    if (type.hidden)
        object.set_visible(false);
    if (!class_animation.table)
        class_animation.table = new AnimationTable;
    // Attached before the build, since build_animation_table receives only the object and reaches
    // the shared table through it.
    object.animation_table = class_animation.table;
    if (!class_animation.built) {
        class_animation.built = true;
        build_animation_table(object, type);
    }
    // The box-only flag and the animation are set before init_collision, so they are in place when
    // the shape is made.
    object.box_only = type.box_only;
    object.animation = type.start_animation;
    object.init_collision();
    // A non-empty random list wins over the fixed direction. It alone takes a random step here, so
    // giving a type such a list, or removing it, shifts the later draws of the game.
    if (!type.random_start_directions.empty())
        object.set_direction(pick_random(type.random_start_directions));
    else if (type.start_direction)
        object.set_direction(*type.start_direction);
    if (type.blend_colour)
        object.blend_color = to_color(*type.blend_colour);
    if (type.shader) {
        object.set_shader(type.shader);
        for (const ShaderParameter& parameter : type.shader_parameters) {
            // The presence of a colour decides the kind of parameter; the plain value is then
            // ignored.
            if (parameter.colour)
                object.set_shader_color(std::string(parameter.name), to_color(*parameter.colour));
            else
                object.set_shader_parameter(std::string(parameter.name), parameter.value);
        }
    }
    set_default_values(object, type.values, type.strings);
}

void construct_type(Text& object, const TextType& type)
{
    if (type.hidden)
        object.set_visible(false);
    for (const TextParagraph& paragraph : type.paragraphs) {
        // A source function wins over the literal text. Its result is copied here, so a later
        // change to the string it refers to does not reach this object.
        object.paragraphs.emplace_back(paragraph.source ? paragraph.source() : std::string(paragraph.text));
        // Limits the copy to the first paragraph: with "A" and "B" both are listed, but the text
        // shown stays "A".
        if (!object.text_set) {
            object.text_set = true;
            object.text = object.paragraphs.back();
        }
    }
    object.width = type.width;
    object.height = type.height;
    object.text_color = to_color(type.text_colour);
    object.alignment = type.alignment;
}

void construct_type(ActivePicture& object, const PictureType& type)
{
    if (type.hidden)
        object.set_visible(false);
    object.transparent_color = Color(0, 0, 0, 255);
    object.use_transparent = true;
    set_default_values(object, type.values, type.strings);
}

void construct_type(QuickBackdrop& object, const BackdropType& type)
{
    object.fill_color = to_color(type.fill_colour);
    object.width = type.width;
    object.height = type.height;
    object.blend_color = to_color(type.blend_colour);
}

// The object's value and string stores must exist before this runs with defaults to write, since
// both pointers are used without a test.
void set_default_values(FrameObject& object, std::span<const ValueDefault> values,
                        std::span<const StringDefault> strings)
{
    for (const ValueDefault& value : values)
        object.values->set(value.index, value.value);
    for (const StringDefault& text : strings)
        object.strings->set(text.index, std::string(text.text));
}
