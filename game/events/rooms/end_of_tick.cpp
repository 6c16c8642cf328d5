// The last events of every tick: the debug keys behind a key combination, then the tail that puts
// objects created in this tick into their place in the drawing order, clears the input values of
// the tick, returns the player's bodies from their mask animations and counts the tick.
#include <string>

#include "engine/core/input.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/room_objects/sprite_layering.h"
#include "game/frames/frame3.h"

namespace {

// Right Control, K and M held together switch the debug keys on until the game frame starts again.
constexpr int debug_combination[] = {290, 'K', 'M'};
constexpr int key_f9 = 266, key_f11 = 268;
constexpr int mouse_button_right = 1;

// The per-tick input values: of the player's controls and of the menus.
constexpr int player_input_count = 20, menu_input_count = 6;

SelectionList not_yet_layered(const SelectionList& objects, int flag)
{
    return kept(objects, [flag](FrameObject* object) { return value_of(object, flag) == 0; });
}

// Puts the pictures created this tick at the back of the layer, behind the reference; the flag
// value marks those placed.
void layer_pictures(Frame& frame, const SelectionList& pictures, int flag, int layer, int reference_type)
{
    const SelectionList new_pictures = not_yet_layered(pictures, flag);
    place_behind_reference(frame, new_pictures, layer, reference_type);
    for (FrameObject* picture : new_pictures)
        set_value(picture, flag, 1);
}

// The only body of its type, back from one of its mask animations to the animation and frame
// it left.
void return_from_mask_animation(Frame& frame, int type, std::initializer_list<int> mask_animations,
                                int animation_value, int frame_value)
{
    const SelectionList& bodies = frame.instances_of(type);
    if (bodies.size() != 1)
        return;
    Active* body = as_active(bodies.front());
    for (int mask_animation : mask_animations)
        if (body->get_animation() == mask_animation) {
            body->set_animation(saturate_to_int(value_of(body, animation_value)));
            body->force_frame(saturate_to_int(value_of(body, frame_value)));
            body->restore_frame();
            return;
        }
}

}  // namespace

void Frame3::events_debug_switch()
{
    bool held = true;
    for (int key : debug_combination)
        held = held && key_held(key);
    if (held)
        activate_group(group_debug_keys);
}

void Frame3::events_debug_keys()
{
    if (key_held(key_f9)) {
        call_script_hook(std::string("debug_f9"));
        if (leaving_group())
            return;
    }
    if (key_held(key_f11)) {
        call_script_hook(std::string("debug_f11"));
        if (leaving_group())
            return;
    }
    if (mouse_button_held(mouse_button_right))
        for (FrameObject* body : qualifier_instances(qualifier_player))
            body->set_position(mouse_x(), mouse_y());
}

void Frame3::events_end_of_tick()
{
    // The walk "Sprite Layering" over the sprites made in this tick, placed all at once: each
    // lands where its own pass would put it, and the walk's member keeps the last of them.
    const SelectionList new_sprites =
        not_yet_layered(qualifier_instances(qualifier_layered_sprites), LayeredSprite::layered);
    place_sprites(*this, new_sprites);
    if (!new_sprites.empty())
        foreach_instance[loop_sprite_layering] = new_sprites.back();
    for (FrameObject* sprite : qualifier_instances(qualifier_layered_sprites))
        set_value(sprite, LayeredSprite::layered, 1);
    layer_pictures(*this, type_instances<ItemSprite_129>(*this), ItemSprite_129::placed, 2,
                   SpriteLayer0Reference_58::type_id);
    layer_pictures(*this, type_instances<ControlHint_197>(*this), ControlHint_197::layered, 7,
                   SpriteLayer4Reference_176::type_id);
    // The walk "Bullet Layering" over the bullets made in this tick, placed all at once as above.
    const SelectionList new_bullets = not_yet_layered(qualifier_instances(qualifier_bullets), LayeredSprite::layered);
    place_bullets(*this, new_bullets);
    for (FrameObject* bullet : new_bullets)
        set_value(bullet, LayeredSprite::layered, 1);
    if (!new_bullets.empty())
        foreach_instance[loop_bullet_layering] = new_bullets.back();

    if (group_is_on(group_running_game)) {
        FrameObject* inputs = first_instance<InputVariables_50>(*this);
        for (int index = 0; index < player_input_count; ++index)
            set_value(inputs, index, 0);
        FrameObject* menu_inputs = first_instance<SettingsInputVariables_247>(*this);
        for (int index = 0; index < menu_input_count; ++index)
            set_value(menu_inputs, index, 0);
    }
    return_from_mask_animation(*this, Quobb_52::type_id, {12, 18}, Quobb_52::saved_animation, Quobb_52::saved_frame);
    return_from_mask_animation(*this, Ball_53::type_id, {12}, Ball_53::saved_animation, Ball_53::saved_frame);
    global_values->add(GlobalValue::frame_ticks, 1);
}
