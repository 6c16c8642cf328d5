// The sprite factory: the two loops that turn a room's sprite list into objects while the room's
// contents are built. "Prepare Create Sprite" takes one entry per pass (in group-name order),
// filters it by adventure and splits its "Sprite" text into kind and number; "Create Sprite" runs
// every kind event of the table in order, then colours and tags whatever the pass created.
#include "game/events/sprites/sprite_factory.h"

#include "engine/data/ini_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/string_helpers.h"
#include "game/events/event_list/globals.h"
#include "game/events/sprites/sprite_factory.h"
#include "game/events/event_list/qualifier_values.h"

namespace {

constexpr double default_swap_red = 255;
constexpr double default_swap_green = 65280;
constexpr double default_swap_blue = 16711680;

// Sprites that no room sprite has tagged yet: the objects of the pass being made.
SelectionList unset_sprites(Frame& frame)
{
    return with_string(frame.qualifier_instances(qualifier_sprites), SpriteTag::identifier, "Unset");
}

void run_kind_event(Frame3& frame, const SpriteKindEvent& event, const RoomSprite& sprite)
{
    if (!frame.group_is_on(group_room_contents))
        return;
    if (string_of(first_instance<RenderVariables_44>(frame), RenderVariables_44::sprite_kind) != event.kind)
        return;
    if (event.applies && !event.applies(sprite))
        return;
    FrameObject* object = event.create(frame, event.layer);
    object->set_x(sprite.grid_x(event.x_offset));
    object->set_y(sprite.grid_y(event.y_offset + event.y_per_number * sprite.number));
    if (event.settings)
        event.settings(sprite, *object);
}

// A swap is asked for when any of the three colours differs from its default; the mixer shader
// then draws every unset sprite with the three colours.
void colour_swap(Frame3& frame, const RoomSprite& sprite)
{
    if (!frame.group_is_on(group_room_contents))
        return;
    frame.global_values->set(GlobalValue::script_success, 1);
    if (sprite.read("Swap Red", default_swap_red) == default_swap_red &&
        sprite.read("Swap Green", default_swap_green) == default_swap_green &&
        sprite.read("Swap Blue", default_swap_blue) == default_swap_blue)
        frame.global_values->set(GlobalValue::script_success, 0);
    if (frame.global_values->get(GlobalValue::script_success) != 1)
        return;
    const SelectionList unset = unset_sprites(frame);
    for (FrameObject* object : unset)
        object->set_shader(&mixer_shader);
    for (FrameObject* object : unset)
        object->set_shader_parameter("r", sprite.read("Swap Red", default_swap_red));
    for (FrameObject* object : unset)
        object->set_shader_parameter("g", sprite.read("Swap Green", default_swap_green));
    for (FrameObject* object : unset)
        object->set_shader_parameter("b", sprite.read("Swap Blue", default_swap_blue));
}

void tag_with_identifier(Frame3& frame, const RoomSprite& sprite)
{
    if (!frame.group_is_on(group_room_contents))
        return;
    for (FrameObject* object : unset_sprites(frame))
        set_string(object, SpriteTag::identifier, sprite.text("Identifier"));
}

}  // namespace

bool Frame3::loop_prepare_create_sprite()
{
    auto* render = first_instance<RenderVariables_44>(*this);
    auto* data = first_instance<WorldBinInidataForTemporaryReading_35>(*this);
    if (!render || !data)
        return true;
    if (group_is_on(group_room_contents))
        data->set_group(data->group_name(loop_position(FastLoop::prepare_create_sprite)));
    if (!group_is_on(group_room_contents) ||
        data->read_current_number(global_strings->get(GlobalString::adventure), 1.0) != 1.0)
        return true;
    // The kind ends at the last space and the number follows it; with no space the whole text
    // is both (so a kind without its number reads as number 0).
    const std::string sprite = data->read_current_string("Sprite", "");
    const int space = static_cast<int>(sprite.rfind(' '));
    set_string(render, RenderVariables_44::sprite_kind, space < 0 ? sprite : string_left(sprite, space));
    set_value(render, RenderVariables_44::sprite_number, parse_number_or_default(safe_substring(sprite, space + 1, -1), 0));
    run_fast_loop(FastLoop::create_sprite, 1, [this] { loop_create_sprite(); });
    return true;
}

bool Frame3::loop_create_sprite()
{
    auto* render = first_instance<RenderVariables_44>(*this);
    auto* data = first_instance<WorldBinInidataForTemporaryReading_35>(*this);
    if (!render || !data)
        return true;
    const RoomSprite sprite{*this, *data, value_of(render, RenderVariables_44::sprite_number)};
    for (const SpriteKindEvent& event : sprite_kind_events())
        run_kind_event(*this, event, sprite);
    colour_swap(*this, sprite);
    tag_with_identifier(*this, sprite);
    return true;
}
