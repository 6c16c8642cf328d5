// The block groups of in-room play: time blocks with their green switches and countdown, attack,
// shift and hide blocks; and the event before each block group that switches it on.
//
// The green-switch timer counts in CrossRoomConstantsAndVariablesResettedOnDeath_112. A time block
// shows frame 0 while solid, 1 while passable. Global value 2 is cleared whenever a block changes
// in the tick.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/blocks/block_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

using Timer = CrossRoomConstantsAndVariablesResettedOnDeath_112;

void Frame3::switch_on_block_group(Frame3Group group)
{
    if (leaving_group())
        return;
    auto any = [this](int type_id) { return !instances_of(type_id).empty(); };
    bool present = false;
    switch (group) {
    case group_time_blocks:
        present = any(TimeBlockSwitch_110::type_id) || any(TimeBlockCountdown_111::type_id) ||
                  any(TimeBlock_109::type_id);
        break;
    case group_attack_blocks: present = any(AttackBlock_91::type_id); break;
    case group_shift_blocks: present = any(ShiftBlock_92::type_id); break;
    case group_hide_blocks: present = any(HideBlock_114::type_id); break;
    case group_droppers: present = any(Dropper_97::type_id); break;
    case group_drop_bullets: present = any(DropAndShapeShifterBullet_98::type_id); break;
    case group_conductor_blocks: present = any(ConductorBlock_99::type_id); break;
    case group_switch_blocks: present = any(SwitchBlockSwitch_86::type_id); break;
    case group_interaction_rings: present = any(PlayerInteractionRing_142::type_id); break;
    default: break;
    }
    if (present)
        activate_group(group);
}

int Frame3::time_state()
{
    // The timer object lives from the game start on; without it the timer reads 0.
    const SelectionList& timers = type_instances<Timer>(*this);
    const double timer = timers.empty() ? 0.0 : value_of(timers.front(), Timer::time_switch_ticks);
    return nearest_of_two_int(static_cast<float>(timer), 0, 1);
}

namespace {

// A green switch's direction: released or pressed.
constexpr int switch_released = 1, switch_pressed = 2;

// Standing on a green switch fills the timer by this much per tick, up to its full length.
constexpr double timer_fill_per_tick = 3;

// The countdown shows the running timer in frames 0 to countdown_last_frame, and flickers: its
// alpha drops by a random amount below countdown_flicker.
constexpr float countdown_last_frame = 8;
constexpr int countdown_flicker = 100;

// Standing on a green switch presses it and fills the timer.
void press_green_switches(Frame3& frame, const SelectionList& switches, const SelectionList& timers)
{
    if (!single_player(frame))
        return;
    for (FrameObject* green : switches)
        green->set_direction(switch_released);
    const SelectionList pressed = under_player(switches, player_of(frame));
    if (pressed.empty())
        return;
    for (FrameObject* green : pressed)
        green->set_direction(switch_pressed);
    for (FrameObject* timer : timers)
        set_value(timer, Timer::time_switch_ticks,
                  std::min(value_of(timer, Timer::time_switch_ticks) + timer_fill_per_tick,
                           value_of(timer, Timer::time_switch_length)));
}

// A switch that changed to the direction since its last sound makes one.
void sound_switch_change(Frame3& frame, const SelectionList& switches, int direction, const char* sound)
{
    const double last = direction == switch_pressed ? 0 : 1;
    const SelectionList changed = kept(switches, [direction, last](FrameObject* green) {
        return green->get_direction() == direction && value_of(green, TimeBlockSwitch_110::sounded_state) == last;
    });
    if (changed.empty())
        return;
    for (FrameObject* green : changed)
        set_value(green, TimeBlockSwitch_110::sounded_state, 1 - last);
    request_sound(frame, sound, 0);
}

// The countdown shows while the timer runs.
void show_countdown(const SelectionList& countdowns, const SelectionList& timers)
{
    for (FrameObject* countdown : countdowns)
        countdown->set_visible(false);
    const SelectionList running = where_value(timers, Timer::time_switch_ticks, [](double timer) { return timer >= 1; });
    if (running.empty())
        return;
    const FrameObject* timer = running.front();
    const float share = map_range(static_cast<float>(value_of(timer, Timer::time_switch_ticks)), 0,
                                  static_cast<float>(value_of(timer, Timer::time_switch_length)), 0,
                                  countdown_last_frame, true);
    for (FrameObject* countdown : countdowns) {
        countdown->set_visible(true);
        as_active(countdown)->force_frame(saturate_to_int(share));
    }
    for (FrameObject* countdown : countdowns)
        countdown->blend_color.set_alpha(255 - randrange(countdown_flicker));
}

// A countdown whose frame rose (or fell) since its last sound makes one.
void sound_countdown_change(Frame3& frame, const SelectionList& countdowns, bool rising, const char* sound)
{
    const SelectionList changed = kept(countdowns, [rising](FrameObject* countdown) {
        const double last = value_of(countdown, TimeBlockCountdown_111::shown_frame);
        return rising ? shown_frame(countdown) > last : shown_frame(countdown) < last;
    });
    if (changed.empty())
        return;
    for (FrameObject* countdown : changed)
        set_value(countdown, TimeBlockCountdown_111::shown_frame, shown_frame(countdown));
    request_sound(frame, sound, 0);
}

// Blocks follow the timer's state: those of the state turn solid, the others passable. False when
// a loop left the group.
bool follow_time_state(Frame3& frame)
{
    frame.global_values->set(GlobalValue::script_success, 1);
    const int state = frame.time_state();
    const SelectionList to_activate =
        where_value(showing_frame(type_instances<TimeBlock_109>(frame), 1), TimeBlock_109::solid_state,
                    [state](double polarity) { return polarity == state; });
    if (!to_activate.empty()) {
        frame.run_event_foreach(loop_activate_time_block, to_activate);
        if (frame.leaving_group())
            return false;
    }
    const SelectionList to_disable =
        where_value(showing_frame(type_instances<TimeBlock_109>(frame), 0), TimeBlock_109::solid_state,
                    [state](double polarity) { return polarity == 1 - state; });
    if (!to_disable.empty()) {
        frame.global_values->set(GlobalValue::script_success, 0);
        request_sound(frame, "Switch Block", 0);
        for (FrameObject* block : to_disable)
            make_passable(as_active(block));
        frame.run_event_foreach(loop_disable_time_block, to_disable);
        if (frame.leaving_group())
            return false;
    }
    if (frame.global_values->get(GlobalValue::script_success) == 0)
        request_sound(frame, "Switch Block", 0);
    return true;
}

}  // namespace

void Frame3::events_time_blocks()
{
    const SelectionList& switches = type_instances<TimeBlockSwitch_110>(*this);
    const SelectionList& timers = type_instances<Timer>(*this);
    const SelectionList& countdowns = type_instances<TimeBlockCountdown_111>(*this);
    press_green_switches(*this, switches, timers);
    sound_switch_change(*this, switches, switch_pressed, "Switch Down");
    sound_switch_change(*this, switches, switch_released, "Switch Up");
    show_countdown(countdowns, timers);
    sound_countdown_change(*this, countdowns, true, "Countdown Reverse");
    sound_countdown_change(*this, countdowns, false, "Countdown");
    if (follow_time_state(*this))
        end_group(group_time_blocks);
}

void Frame3::events_attack_blocks()
{
    run_event_foreach(loop_attack_block, type_instances<AttackBlock_91>(*this));
    if (leaving_group())
        return;
    const SelectionList& blocks = type_instances<AttackBlock_91>(*this);
    for (FrameObject* block : blocks)
        as_active(block)->set_angle(value_of(block, AttackBlock_91::facing));
    // A shaking block counts down and trembles around its facing.
    const SelectionList shaking = kept(blocks, [](FrameObject* block) {
        return value_of(block, AttackBlock_91::shake) > 0 &&
               value_of(block, AttackBlock_91::shake_ticks) > value_of(block, AttackBlock_91::shake);
    });
    for (FrameObject* block : shaking)
        set_value(block, AttackBlock_91::shake, value_of(block, AttackBlock_91::shake) - 1);
    for (FrameObject* block : shaking)
        as_active(block)->set_angle(value_of(block, AttackBlock_91::facing) + random_float_range(-3, 3));
    for (FrameObject* block : kept(blocks, [](FrameObject* block) { return shown_frame(block) >= 6; }))
        set_string(block, AttackBlock_91::cause, "");
    end_group(group_attack_blocks);
}

void Frame3::events_shift_blocks()
{
    run_event_foreach(loop_shift_block, type_instances<ShiftBlock_92>(*this));
    if (leaving_group())
        return;
    // One frame per tick towards open or closed; the frame clamp holds it at either end.
    for (FrameObject* block : type_instances<ShiftBlock_92>(*this))
        as_active(block)->force_frame(
            saturate_to_int(shown_frame(block) + value_of(block, ShiftBlock_92::slide)));
    end_group(group_shift_blocks);
}

void Frame3::events_hide_blocks()
{
    run_event_foreach(loop_hide_block, type_instances<HideBlock_114>(*this));
    if (leaving_group())
        return;
    end_group(group_hide_blocks);
}
