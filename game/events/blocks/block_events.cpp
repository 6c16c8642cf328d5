// The block groups of in-room play: time blocks with their green switches and countdown, attack,
// shift and hide blocks; and the event before each block group that switches it on.
//
// Green-switch timer (CrossRoomConstantsAndVariablesResettedOnDeath_112): A the timer, B its
// maximum. Green switch (TimeBlockSwitch_110): direction 1 released, 2 pressed; A the last state
// that made a sound. Countdown (TimeBlockCountdown_111): A the last frame shown. Time block
// (TimeBlock_109): A the timer state in which it is solid; frame 0 solid, 1 passable. Global
// value 2 is cleared whenever a block changes in the tick.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/blocks/block_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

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
    const SelectionList& timers = type_instances<CrossRoomConstantsAndVariablesResettedOnDeath_112>(*this);
    const double timer = timers.empty() ? 0.0 : value_of(timers.front(), value_A);
    return nearest_of_two_int(static_cast<float>(timer), 0, 1);
}

void Frame3::events_time_blocks()
{
    const SelectionList& switches = type_instances<TimeBlockSwitch_110>(*this);
    const SelectionList& timers = type_instances<CrossRoomConstantsAndVariablesResettedOnDeath_112>(*this);
    const SelectionList& countdowns = type_instances<TimeBlockCountdown_111>(*this);

    // Standing on a green switch presses it and fills the timer, 3 per tick up to its maximum.
    if (single_player(*this)) {
        FrameObject* player = player_of(*this);
        for (FrameObject* green : switches)
            green->set_direction(1);
        const SelectionList pressed = under_player(switches, player);
        if (!pressed.empty()) {
            for (FrameObject* green : pressed)
                green->set_direction(2);
            for (FrameObject* timer : timers)
                set_value(timer, value_A, std::min(value_of(timer, value_A) + 3, value_of(timer, value_B)));
        }
    }
    // A switch that changed since its last sound makes one: value A follows its direction.
    auto follow = [this, &switches](int direction, double last, const char* sound) {
        const SelectionList changed = kept(switches, [direction, last](FrameObject* green) {
            return green->get_direction() == direction && value_of(green, value_A) == last;
        });
        if (changed.empty())
            return;
        for (FrameObject* green : changed)
            set_value(green, value_A, 1 - last);
        request_sound(*this, sound, 0);
    };
    follow(2, 0, "Switch Down");
    follow(1, 1, "Switch Up");

    // The countdown shows the timer in nine steps while it runs, and flickers.
    for (FrameObject* countdown : countdowns)
        countdown->set_visible(false);
    const SelectionList running = where_value(timers, value_A, [](double timer) { return timer >= 1; });
    if (!running.empty()) {
        const FrameObject* timer = running.front();
        const float share = map_range(static_cast<float>(value_of(timer, value_A)), 0,
                                      static_cast<float>(value_of(timer, value_B)), 0, 8, true);
        for (FrameObject* countdown : countdowns) {
            countdown->set_visible(true);
            as_active(countdown)->force_frame(static_cast<int>(share));
        }
        for (FrameObject* countdown : countdowns)
            countdown->blend_color.set_alpha(255 - randrange(100));
    }
    const SelectionList rising =
        kept(countdowns, [](FrameObject* countdown) { return shown_frame(countdown) > value_of(countdown, value_A); });
    if (!rising.empty()) {
        for (FrameObject* countdown : rising)
            set_value(countdown, value_A, shown_frame(countdown));
        request_sound(*this, "Countdown Reverse", 0);
    }
    const SelectionList falling =
        kept(countdowns, [](FrameObject* countdown) { return shown_frame(countdown) < value_of(countdown, value_A); });
    if (!falling.empty()) {
        for (FrameObject* countdown : falling)
            set_value(countdown, value_A, shown_frame(countdown));
        request_sound(*this, "Countdown", 0);
    }

    // Blocks follow the timer's state: those of the state turn solid, the others passable.
    global_values->set(GlobalValue::script_success, 1);
    const int state = time_state();
    const SelectionList to_activate = where_value(showing_frame(type_instances<TimeBlock_109>(*this), 1), value_A,
                                                  [state](double polarity) { return polarity == state; });
    if (!to_activate.empty()) {
        run_event_foreach(loop_activate_time_block, to_activate);
        if (leaving_group())
            return;
    }
    const SelectionList to_disable = where_value(showing_frame(type_instances<TimeBlock_109>(*this), 0), value_A,
                                                 [state](double polarity) { return polarity == 1 - state; });
    if (!to_disable.empty()) {
        global_values->set(GlobalValue::script_success, 0);
        request_sound(*this, "Switch Block", 0);
        for (FrameObject* block : to_disable)
            make_passable(as_active(block));
        run_event_foreach(loop_disable_time_block, to_disable);
        if (leaving_group())
            return;
    }
    if (global_values->get(GlobalValue::script_success) == 0)
        request_sound(*this, "Switch Block", 0);
    end_group(group_time_blocks);
}

void Frame3::events_attack_blocks()
{
    run_event_foreach(loop_attack_block, type_instances<AttackBlock_91>(*this));
    if (leaving_group())
        return;
    const SelectionList& blocks = type_instances<AttackBlock_91>(*this);
    for (FrameObject* block : blocks)
        as_active(block)->set_angle(value_of(block, value_C));
    // A shaking block counts down and trembles around its facing.
    const SelectionList shaking = kept(blocks, [](FrameObject* block) {
        return value_of(block, value_B) > 0 && value_of(block, value_E) > value_of(block, value_B);
    });
    for (FrameObject* block : shaking)
        set_value(block, value_B, value_of(block, value_B) - 1);
    for (FrameObject* block : shaking)
        as_active(block)->set_angle(value_of(block, value_C) + random_float_range(-3, 3));
    for (FrameObject* block : kept(blocks, [](FrameObject* block) { return shown_frame(block) >= 6; }))
        set_string(block, 0, "");
    end_group(group_attack_blocks);
}

void Frame3::events_shift_blocks()
{
    run_event_foreach(loop_shift_block, type_instances<ShiftBlock_92>(*this));
    if (leaving_group())
        return;
    // One frame per tick towards open or closed; the frame clamp holds it at either end.
    for (FrameObject* block : type_instances<ShiftBlock_92>(*this))
        as_active(block)->force_frame(static_cast<int>(std::trunc(shown_frame(block) + value_of(block, value_C))));
    end_group(group_shift_blocks);
}

void Frame3::events_hide_blocks()
{
    run_event_foreach(loop_hide_block, type_instances<HideBlock_114>(*this));
    if (leaving_group())
        return;
    end_group(group_hide_blocks);
}
