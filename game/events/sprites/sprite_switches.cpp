// Switches and blocks of the sprite factory: turned by their number, showing the state that the
// save slot or the running countdown keeps, and remembering their cell for the play groups.
#include "engine/data/ini_values.h"
#include "engine/objects/random.h"
#include "game/events/event_list/globals.h"
#include "game/events/sprites/sprite_factory.h"

namespace {

// "Switch Block Status" of the save slot's current group: which colour of switch is in effect.
double switch_block_status(const RoomSprite& sprite)
{
    auto* save = first_instance<Savedata_85>(sprite.frame);
    return save ? save->read_current_number("Switch Block Status", 0) : 0;
}

// The switch's cell, where the player respawns once the switch is used.
void switch_settings(const RoomSprite& sprite, Active& object)
{
    set_value(&object, SwitchBlockSwitch_86::column, sprite.read("X", 0));
    set_value(&object, SwitchBlockSwitch_86::row, sprite.read("Y", 0));
    turn_by_number(sprite, object);
}

}  // namespace

void turn_by_number(const RoomSprite& sprite, Active& object)
{
    object.set_angle(sprite.number * 90);
}

// Frame 1 of the red switch shows while status 0 is in effect; a forced frame of -1 is none.
void red_switch_settings(const RoomSprite& sprite, Active& object)
{
    switch_settings(sprite, object);
    object.force_frame(saturate_to_int(1 - switch_block_status(sprite)));
}

void blue_switch_settings(const RoomSprite& sprite, Active& object)
{
    switch_settings(sprite, object);
    object.set_direction(2);
    object.force_frame(saturate_to_int(switch_block_status(sprite)));
}

// Every grey switch of a room shows whether the room's quest is done (frame 1).
void grey_switch_settings(const RoomSprite& sprite, Active& object)
{
    turn_by_number(sprite, object);
    const std::string key = number_to_string(sprite.frame.global_values->get(GlobalValue::room_x)) + "," +
                            number_to_string(sprite.frame.global_values->get(GlobalValue::room_y)) + " Quest Completed";
    auto* save = first_instance<Savedata_85>(sprite.frame);
    object.force_frame(saturate_to_int(save ? save->read_current_number(key, 0) : 0));
}

// The number is the countdown state (0 or 1) at which the block changes; its quarter turn is random.
void time_block_settings(const RoomSprite& sprite, Active& object)
{
    set_value(&object, TimeBlock_109::solid_state, sprite.number);
    object.set_angle(randrange(4) * 90);
}

// Shows the countdown that runs across rooms: frame min(7, 8 * count / length), frame 0 with no
// countdown (a length of 0 divides to no number, which truncates to 0).
void countdown_settings(const RoomSprite& sprite, Active& object)
{
    auto* countdown = first_instance<CrossRoomConstantsAndVariablesResettedOnDeath_112>(sprite.frame);
    if (!countdown)
        return;
    const auto count = static_cast<float>(value_of(countdown, CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks));
    const auto length = static_cast<float>(value_of(countdown, CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_length));
    object.force_frame(saturate_to_int(map_range(count, 0, length, 0, 8, true)));
    set_value(&object, TimeBlockCountdown_111::shown_frame, object.current_frame_index());
}

// The attack group turns the block relative to its facing, kept unreduced (number 4 gives 360).
void attack_block_settings(const RoomSprite& sprite, Active& object)
{
    turn_by_number(sprite, object);
    set_value(&object, AttackBlock_91::facing, sprite.number * 90);
}

void hide_block_settings(const RoomSprite& sprite, Active& object)
{
    set_value(&object, HideBlock_114::mode, sprite.number);
}
