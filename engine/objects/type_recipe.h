// How a generated object type is constructed. Each of the game's object types is a class of its
// own that adds only a constructor: the constructor builds the kind's part with the type's name
// and id, then hands the type's definition (constant data made from the type tables) to
// construct_type, which runs the kind's construction steps in their fixed order.
//
// The steps of an animated type: hidden; the class-wide animation table, created and built once
// per class for the whole run and shared by every instance (directions in table order, each
// followed by its frames, then the missing directions filled); box-only collision; start
// animation; the collision shape; start direction (a constant, or one random draw per instance);
// blend colour; shader and its parameters in order; default values; default strings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class Active;
class ActivePicture;
class AnimationTable;
class FrameObject;
class Image;
class QuickBackdrop;
class Shader;
class Text;

// A colour as the tables give it; it becomes a Color, each component clamped to 0-255.
struct ColorSpec {
    int red, green, blue, alpha;
};

struct ValueDefault {
    int index;  // 0 (A) to 25 (Z)
    double value;
};

struct StringDefault {
    int index;  // 0 to 9
    std::string_view text;  // Latin-1 bytes
};

// One direction record of an animation table. Its frames follow those of the records before it
// in the type's frame list.
struct DirectionRecord {
    int animation;
    int direction;
    int minimum_speed, maximum_speed;
    bool loops;
    int back_to_frame;
    int frame_count;
};

struct ShaderParameter {
    std::string_view name{};
    double value = 0.0;
    std::optional<ColorSpec> colour{};  // set for a colour parameter, which is stored packed
};

struct ActiveType {
    std::string_view name{};  // the display name, Latin-1 bytes
    int type_id{};
    bool hidden = false;
    Image* bank = nullptr;  // the image bank's records: frames are numbers into it
    std::span<const DirectionRecord> directions{};
    std::span<const std::uint16_t> frames{};
    bool box_only = false;
    int start_animation = 0;
    std::optional<ColorSpec> blend_colour{};
    Shader* shader = nullptr;
    std::span<const ShaderParameter> shader_parameters{};
    std::optional<int> start_direction{};
    // When not empty, the start direction is one of these, drawn anew for every instance.
    std::span<const int> random_start_directions{};
    std::span<const ValueDefault> values{};    // ascending index
    std::span<const StringDefault> strings{};  // ascending index
};

// The class-wide animation table of one generated Active type: one per class, kept for the
// whole run. Constant-initialised, so a function-local static of this type needs no guard.
struct ClassAnimation {
    AnimationTable* table = nullptr;  // made by the first construction of the class; never freed
    bool built = false;
};

// A paragraph of a text type: the text itself, or the function that gives it.
struct TextParagraph {
    std::string_view text{};
    const std::string& (*source)() = nullptr;
};

struct TextType {
    std::string_view name{};
    int type_id{};
    bool hidden = false;
    std::span<const TextParagraph> paragraphs{};  // the first becomes the text shown
    int width = 0, height = 0;
    ColorSpec text_colour{255, 255, 255, 255};
    int alignment = 0;
};

struct PictureType {
    std::string_view name{};
    int type_id{};
    bool hidden = false;
    std::span<const ValueDefault> values{};
    std::span<const StringDefault> strings{};
};

struct BackdropType {
    std::string_view name{};
    int type_id{};
    ColorSpec fill_colour{};
    int width, height;
    ColorSpec blend_colour{};
};

void construct_type(Active& object, const ActiveType& type, ClassAnimation& class_animation);
void construct_type(Text& object, const TextType& type);
// Every picture type keys out black: a picture without alpha of its own loaded into the object
// later gets its black pixels made transparent.
void construct_type(ActivePicture& object, const PictureType& type);
void construct_type(QuickBackdrop& object, const BackdropType& type);

// The default values, then the default strings, in the order given.
void set_default_values(FrameObject& object, std::span<const ValueDefault> values,
                        std::span<const StringDefault> strings);
