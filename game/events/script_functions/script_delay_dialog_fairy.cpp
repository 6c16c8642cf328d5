// The delayed call-back, the twilight, opening a dialog, and the fairies.
//
// FrameVariables_57::script_delay_ticks counts the ticks of the one pending delay (-1: none); the
// events of every tick call the scripts back when it reaches 0. The frame variables also keep the
// twilight's remaining ticks and the ticks it was given.
#include <cstdint>

#include "engine/data/script_values.h"
#include "engine/graphics/shaders.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

void Frame3::utility_delay(PyObject* args)
{
    auto* variables = first_instance<FrameVariables_57>(*this);
    if (!variables)
        return;
    if (value_of(variables, FrameVariables_57::script_delay_ticks) != -1)
        set_script_result(script_truth(false));
    if (value_of(variables, FrameVariables_57::script_delay_ticks) == -1) {
        set_value(variables, FrameVariables_57::script_delay_ticks, script_arg_integer(args, 0));
        set_script_result(script_truth(true));
    }
}

void Frame3::utility_delay_cancel(PyObject*)
{
    auto* variables = first_instance<FrameVariables_57>(*this);
    if (!variables)
        return;
    if (value_of(variables, FrameVariables_57::script_delay_ticks) == -1)
        set_script_result(script_truth(false));
    if (value_of(variables, FrameVariables_57::script_delay_ticks) != -1) {
        set_value(variables, FrameVariables_57::script_delay_ticks, -1);
        set_script_result(script_truth(true));
    }
}

void Frame3::twilight_enter(PyObject* args)
{
    // The time is given in seconds and kept in ticks, multiplied as whole numbers; 64 bits hold
    // the product of any time a script can pass.
    const std::int64_t ticks = std::int64_t{script_arg_integer(args, 0)} * 60;
    if (auto* variables = first_instance<FrameVariables_57>(*this)) {
        set_value(variables, FrameVariables_57::twilight_ticks_left, static_cast<double>(ticks));
        set_value(variables, FrameVariables_57::twilight_ticks, static_cast<double>(ticks));
    }
    group_flags[group_twilight] = 1;  // no on-activation event runs for it
}

void Frame3::twilight_is_active(PyObject*)
{
    // An overlay that pauses the room (a dialog, the inventory, the map, the settings) pauses the
    // twilight too.
    set_script_result(script_truth(group_is_on(group_twilight)));
}

void Frame3::dialog_display(PyObject* args)
{
    if (auto* dialogs = first_instance<DialogIni_10>(*this)) {
        set_string(dialogs, DialogIni_10::dialog_group, script_arg_text(args, 0));
        dialogs->set_group(string_of(dialogs, DialogIni_10::dialog_group));
        set_string(dialogs, DialogIni_10::dialog_key, script_arg_text(args, 1));
    }
    deactivate_group(group_in_room_play);
    // Also arms the on-activation events of the dialog's layout and popup groups.
    activate_group(group_dialog);
}

void Frame3::fairy_create(PyObject* args)
{
    auto* fairy = create_instance<Fairy_115>(*this, 0, 0, 2);
    if (FrameObject* player = first_qualifier_instance(qualifier_player))
        fairy->set_position(player->x, player->y);
    fairy->set_animation(12);
    fairy->set_shader(&additive_shader);
    set_string(fairy, Fairy_115::identifier, script_arg_text(args, 0));
    fairy->force_frame(script_arg_integer(args, 1));
    set_value(fairy, Fairy_115::attraction, script_arg_integer(args, 2));
    set_value(fairy, Fairy_115::speed_kept, script_arg_integer(args, 3));
    set_value(fairy, Fairy_115::jolt, script_arg_integer(args, 4));
}

void Frame3::fairy_delete(PyObject* args)
{
    global_values->set(GlobalValue::script_success, 1);
    SelectionList fairies =
        with_string(type_instances<Fairy_115>(*this), Fairy_115::identifier, script_arg_text(args, 0));
    if (!fairies.empty()) {
        destroy_all(fairies);
        set_script_result(script_truth(true));
        global_values->set(GlobalValue::script_success, 0);
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}
