// Grey switches, bells and doors, driven by scripts through their identifier.
#include "engine/data/script_values.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

int shown_frame(FrameObject* object)
{
    return as_active(object)->current_frame_index();
}

// The doors of the identifier that are still closed.
SelectionList closed_doors(Frame& frame, const std::string& identifier)
{
    return with_string(with_string(type_instances<Door_119>(frame), Door_119::identifier, identifier), Door_119::state,
                       "Not Triggered");
}

}  // namespace

void Frame3::sprite_greyswitch_set_state(PyObject* args)
{
    const std::string identifier = script_arg_text(args, 0);
    const int state = script_arg_integer(args, 1);
    // The state is compared as given, before it is clamped into the switch's frames.
    auto changing = [&] {
        return kept(with_string(type_instances<GreySwitch_94>(*this), GreySwitch_94::identifier, identifier),
                    [&](FrameObject* grey_switch) { return shown_frame(grey_switch) != state; });
    };
    global_values->set(GlobalValue::script_success, 1);
    if (group_is_on(group_in_room_play) && !changing().empty())
        request_sound(*this, state == 1 ? "Switch Down" : "Switch Up", 0);
    SelectionList switches = changing();
    if (!switches.empty()) {
        for (FrameObject* grey_switch : switches)
            as_active(grey_switch)->force_frame(state);  // clamped into the direction's frames
        global_values->set(GlobalValue::script_success, 0);
        set_script_result(script_truth(true));
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

void Frame3::sprite_greyswitch_state(PyObject* args)
{
    const std::string identifier = script_arg_text(args, 0);
    auto showing = [&](int frame) {
        return !kept(with_string(type_instances<GreySwitch_94>(*this), GreySwitch_94::identifier, identifier),
                     [&](FrameObject* grey_switch) { return shown_frame(grey_switch) == frame; })
                    .empty();
    };
    if (showing(1))
        set_script_result(script_truth(true));
    if (showing(0))
        set_script_result(script_truth(false));
}

void Frame3::sprite_bell_ring(PyObject* args)
{
    const std::string identifier = script_arg_text(args, 0);
    global_values->set(GlobalValue::script_success, 1);
    // Every bell of the room comes to rest, whichever one rings.
    for (FrameObject* bell : type_instances<Bell_93>(*this))
        as_active(bell)->set_angle(0);
    for (FrameObject* hit_device : type_instances<BellHitDevice_159>(*this))
        as_active(hit_device)->set_angle(225);
    if (!with_string(type_instances<Bell_93>(*this), Bell_93::identifier, identifier).empty()) {
        // The swing that the bell events play from the next tick on.
        if (auto* swing = first_instance<CrossRoomConstantsAndVariablesResettedOnDeath_112>(*this)) {
            set_string(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::rung_bell, identifier);
            set_value(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing, 0);
            set_value(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock, 0);
            set_value(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_speed, 0);
            set_value(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle, 225);
        }
        auto* emitter = create_instance<BellEmitter_160>(*this, 0, 0, 0);
        set_string(emitter, BellEmitter_160::sound, "Massive Bell");
        set_value(emitter, BellEmitter_160::sound_index, script_arg_integer(args, 1));
        // While the bell sounds, the other sounds, the music and the ambiance are turned down.
        create_instance<BellSFXKiller_161>(*this, 0, 0, 0);
        create_instance<BellMusicKiller_162>(*this, 0, 0, 0);
        create_instance<BellAmbianceKiller_163>(*this, 0, 0, 0);
        global_values->set(GlobalValue::script_success, 0);
        set_script_result(script_truth(true));
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

void Frame3::sprite_door_open(PyObject* args)
{
    const std::string identifier = script_arg_text(args, 0);
    global_values->set(GlobalValue::script_success, 1);
    // The door sinks open through its animation; the door events finish it.
    if (script_arg_is_false(args, 1)) {
        SelectionList doors = closed_doors(*this, identifier);
        if (!doors.empty()) {
            for (FrameObject* door : doors)
                as_active(door)->force_speed(47);
            for (FrameObject* door : doors)
                set_string(door, Door_119::state, "Sinking");
            set_script_result(script_truth(true));
            global_values->set(GlobalValue::script_success, 0);
        }
    }
    // The door is open at once, and its obstacle mask goes in the same call.
    if (script_arg_is_true(args, 1)) {
        SelectionList doors = closed_doors(*this, identifier);
        if (!doors.empty()) {
            global_values->set(GlobalValue::script_success, 0);
            set_script_result(script_truth(true));
            for (FrameObject* door : doors)
                set_string(door, Door_119::state, "Triggered");
            for (FrameObject* door : doors)
                as_active(door)->force_frame(65535);  // the last frame: fully open
            run_foreach_loop(loop_remove_door, doors);
        }
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}
