// The running game between in-room play and the overlays: the counters at the end of in-room play
// (ticks in the room, the time-block countdown, the saved play time), the tutorial's control
// hints that float above the player, and the three events that open an overlay over the paused
// room (inventory, quick map, settings menu).
#include <algorithm>
#include <cmath>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/overlay_objects.h"

namespace {

// A hint fades by this much per tick, and floats this far above the player, in pixels.
constexpr int hint_fade_step = 25;
constexpr int hint_above_player = 32;
// The Quick Map hint is done once the key was held this many ticks in a row, the Transform hint
// after this many presses.
constexpr double quick_map_hold_ticks = 35;
constexpr double transform_presses = 2;

bool inventory_owned(Frame3& frame)
{
    auto* save = first_instance<Savedata_85>(frame);
    return save && save->read_number("Powers", "Inventory", 0) == 1;
}

SelectionList hints(Frame3& frame)
{
    return type_instances<ControlHint_197>(frame);
}

// Whether an instance of the type has the value in the slot.
template <typename Type>
bool any_value(Frame3& frame, int index, double value)
{
    return !kept(type_instances<Type>(frame), [&](FrameObject* o) { return value_of(o, index) == value; }).empty();
}

// The hint fades in while the condition holds and out otherwise.
void show_hints_while(Frame3& frame, bool condition)
{
    set_value_of_all(hints(frame), ControlHint_197::fade_direction, 1);
    if (condition)
        set_value_of_all(hints(frame), ControlHint_197::fade_direction, -1);
}

// A counting hint counts a tick or a press, and is done once it has counted enough.
void count_hint_progress(Frame3& frame, bool counts, double enough)
{
    if (counts)
        for (FrameObject* hint : hints(frame))
            set_value(hint, ControlHint_197::progress, value_of(hint, ControlHint_197::progress) + 1);
    set_value_of_all(kept(hints(frame), [enough](FrameObject* o) { return value_of(o, ControlHint_197::progress) >= enough; }),
            ControlHint_197::done, 1);
}

double input(Frame3& frame, int index)
{
    auto* inputs = first_instance<InputVariables_50>(frame);
    return inputs ? value_of(inputs, index) : 0;
}

// The controls that each hint group follows, in the order of the groups.
struct HintControls {
    Frame3Group group;
    const char* control;
    const char* other_control;
};
constexpr HintControls hint_controls[] = {
    {group_control_hint_1, "Jump", nullptr},      {group_control_hint_2, "Up", "Down"},
    {group_control_hint_3, "Select", nullptr},    {group_control_hint_4, "Power", nullptr},
    {group_control_hint_5, "Quick Map", nullptr}, {group_control_hint_6, "Inventory", nullptr},
    {group_control_hint_7, "Transform", nullptr}};

}  // namespace

void Frame3::in_room_play_counter_events()
{
    global_values->set(GlobalValue::ticks_in_room, global_values->get(GlobalValue::ticks_in_room) + 1);
    for (FrameObject* block_variables : type_instances<CrossRoomConstantsAndVariablesResettedOnDeath_112>(*this))
        set_value(block_variables, CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks, std::max(value_of(block_variables, CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks) - 1, 0.0));
    // One second of play per 60 ticks in a room; the rest of a room's ticks is not counted.
    if (std::fmod(global_values->get(GlobalValue::ticks_in_room), 60) == 0)
        if (auto* save = first_instance<Savedata_85>(*this))
            save->write_current_number("Play Time", save->read_current_number("Play Time", 0) + 1);
}

// A hint group runs exactly in the ticks in which a hint for its control exists.
void Frame3::control_hint_switch_event(Frame3Group hint_group)
{
    for (const HintControls& controls : hint_controls) {
        if (controls.group != hint_group)
            continue;
        auto shows = [&](FrameObject* hint) {
            const std::string control = string_of(hint, ControlHint_197::control);
            return control == controls.control || (controls.other_control && control == controls.other_control);
        };
        if (!kept(hints(*this), shows).empty())
            activate_group(hint_group);
    }
}

// Jump: visible while the player stands on the ground or is the ball.
void Frame3::events_control_hint_1()
{
    show_hints_while(*this,
                     any_value<Quobb_52>(*this, Quobb_52::on_level, 1) || type_instances<Ball_53>(*this).size() == 1);
    end_group(group_control_hint_1);
}

// Up and Down: visible while the player faces a wall that it touches.
void Frame3::events_control_hint_2()
{
    using PlayerVariables = CommonPlayerVariablesResettedOnDeath_69;
    auto facing = [this](double side) { return any_value<PlayerVariables>(*this, PlayerVariables::facing, side); };
    auto touching = [this](int blocked) { return any_value<Quobb_52>(*this, blocked, 1); };
    show_hints_while(*this, (facing(-1) && touching(Quobb_52::blocked_left)) ||
                                (facing(1) && touching(Quobb_52::blocked_right)));
    end_group(group_control_hint_2);
}

// Select: visible while an interaction ring's owner can be used.
void Frame3::events_control_hint_3()
{
    show_hints_while(*this, any_value<PlayerInteractionRing_142>(*this, PlayerInteractionRing_142::owner_active, 1));
    end_group(group_control_hint_3);
}

// Power: visible while the character has orb charge or the ball's magnet is on.
void Frame3::events_control_hint_4()
{
    using PlayerVariables = CommonPlayerVariablesResettedOnDeath_69;
    const bool charged = !kept(type_instances<PlayerVariables>(*this),
                               [](FrameObject* o) { return value_of(o, PlayerVariables::orb_charge) > 0; })
                              .empty();
    show_hints_while(*this, (type_instances<Quobb_52>(*this).size() == 1 && charged) ||
                                (type_instances<Ball_53>(*this).size() == 1 &&
                                 any_value<MagnetArms_68>(*this, MagnetArms_68::magnet_on, 1)));
    end_group(group_control_hint_4);
}

// Quick Map: done once the key was held for 35 ticks in a row.
void Frame3::events_control_hint_5()
{
    if (input(*this, InputVariables_50::quick_map_held) == 0)
        set_value_of_all(hints(*this), ControlHint_197::progress, 0);
    count_hint_progress(*this, input(*this, InputVariables_50::quick_map_held) == 1, quick_map_hold_ticks);
    end_group(group_control_hint_5);
}

// Inventory: done once the key was held.
void Frame3::events_control_hint_6()
{
    if (input(*this, InputVariables_50::inventory_held) == 1)
        set_value_of_all(hints(*this), ControlHint_197::done, 1);
    end_group(group_control_hint_6);
}

// Transform: done after two presses.
void Frame3::events_control_hint_7()
{
    count_hint_progress(*this, input(*this, InputVariables_50::transform_pressed) == 1, transform_presses);
    end_group(group_control_hint_7);
}

// A hint follows the player and fades 25 per tick: toward its fade direction during play, out
// while play is paused, and out for good once done, when it is removed.
void Frame3::control_hint_common_events()
{
    const SelectionList players = qualifier_instances(qualifier_player);
    if (players.size() == 1)
        for (FrameObject* hint : hints(*this))
            hint->set_position(players.front()->x, players.front()->y - hint_above_player);
    auto showing = [](FrameObject* hint) { return value_of(hint, ControlHint_197::done) == 0; };
    auto done = [](FrameObject* hint) { return value_of(hint, ControlHint_197::done) == 1; };
    const bool playing = group_is_on(group_in_room_play);
    for (FrameObject* hint : kept(hints(*this), showing)) {
        const double step = playing ? value_of(hint, ControlHint_197::fade_direction) * hint_fade_step : hint_fade_step;
        set_transparency(hint, saturate_to_int(step + transparency(hint)));
    }
    const SelectionList finished = kept(hints(*this), done);
    for (FrameObject* hint : finished)
        set_transparency(hint, transparency(hint) + hint_fade_step);
    if (!finished.empty() && transparency(finished.front()) == 255)
        destroy_all(finished);
    if (global_strings->get(GlobalString::tutorial) == "Disabled")
        destroy_all(hints(*this));
}

void Frame3::inventory_opener_event()
{
    auto* inputs = first_instance<InputVariables_50>(*this);
    auto* variables = first_instance<FrameVariables_57>(*this);
    if (!inputs || !variables || !group_is_on(group_in_room_play) || value_of(inputs, InputVariables_50::inventory_pressed) != 1 ||
        !inventory_owned(*this))
        return;
    pause_room(*this, {inventory_layer});
    // The inventory closes on this key: not in the tick in which it opens.
    set_value(inputs, InputVariables_50::inventory_pressed, 0);
    set_value(variables, FrameVariables_57::map_by_quick_key, 0);
    end_group(group_in_room_play);
    activate_group(group_inventory);
}

// The quick map opens only when the inventory holds a usable map item ("Find Mapper").
void Frame3::quick_map_opener_event()
{
    auto* variables = first_instance<FrameVariables_57>(*this);
    auto* save = first_instance<Savedata_85>(*this);
    if (!variables || !save || !group_is_on(group_in_room_play) || input(*this, InputVariables_50::quick_map_pressed) != 1 ||
        !inventory_owned(*this) || value_of(variables, FrameVariables_57::map_blocked) != 0)
        return;
    run_event_loop(FastLoop::find_mapper, save->key_count("Inventory"), [this] { loop_find_mapper(); });
}

void Frame3::settings_opener_event()
{
    auto* menu_keys = first_instance<SettingsInputVariables_247>(*this);
    if (!menu_keys || !group_is_on(group_in_room_play) || value_of(menu_keys, SettingsInputVariables_247::open_close) != 1)
        return;
    pause_room(*this, {settings_layer});
    end_group(group_in_room_play);
    activate_group(group_settings_menu);
}
