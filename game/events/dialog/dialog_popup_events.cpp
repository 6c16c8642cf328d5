// A dialog line on screen: the pop-up group tells the scripts, shows the speaker's portrait, name,
// an optional picture and the text, and a cursor over the options when the line has them, then
// waits for Select. The options group shrinks the box away and lays out the next line, or ends
// the dialog: the room plays again, "dialog_callback" gets the chosen options as a list of
// integers and the scripts hear "dialog_complete".
#include "engine/data/ini_values.h"
#include "engine/data/python_handles.h"
#include "engine/data/python_interpreter.h"
#include "engine/objects/maths.h"
#include "game/events/dialog/dialog_objects.h"
#include "game/events/dialog/speech_box.h"
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_group_tree.h"

namespace {


// A speaker's name stands this far above the portrait's y, and its text this far above when it
// has a name (the text then starts under the name), in pixels.
constexpr int name_above_portrait = 48;
constexpr int named_text_above_portrait = 18;
// The option cursor moves by one text line and is drawn at this transparency, under the letters.
constexpr int selector_step = 18;
constexpr int selector_transparency = 96;

// Runs "Blit Text" for the jobs made so far; false when a group was left meanwhile.
bool blit_jobs(Frame3& frame)
{
    frame.run_event_loop(FastLoop::blit_text, 1, [&frame] { frame.loop_blit_text(); });
    return !frame.leaving_group();
}

// The speaker's name above the text, three on-activation rules from the shot on; false when a
// group was left.
bool show_speaker_name(Frame3& frame, const DialogObjects& dialog, bool named, int shot)
{
    DialogBackground_136& box = *dialog.box;
    if (frame.take_one_shot(shot) && named) {
        create_speech_job(frame, box, dialog.characters->read_current_string("Name", ""));
        start_text_right_of_portrait(frame, box);
    }
    if (frame.take_one_shot(shot + 1) && mirrored(box) && named)
        start_text_left_of_portrait(frame, box);
    if (frame.take_one_shot(shot + 2) && named) {
        move_text_jobs_to_start(frame, box);
        move_text_jobs_y(frame, portrait_y(frame) - name_above_portrait);
        return blit_jobs(frame);
    }
    return true;
}

// The line's picture beside the portrait, one on-activation rule; false when a group was left.
bool show_line_picture(Frame3& frame, const DialogObjects& dialog, int shot)
{
    DialogIni_10& lines = *dialog.lines;
    const std::string picture_key = string_of(&lines, DialogIni_10::line_key) + " Image";
    if (!frame.take_one_shot(shot) || !lines.current_key_exists(picture_key))
        return true;
    create_line_picture(frame, *dialog.box, lines.read_current_string(picture_key, ""));
    frame.run_event_loop(FastLoop::create_dialog_image, 1, [&frame] { frame.loop_create_dialog_image(); });
    return !frame.leaving_group();
}

// The line's text, five on-activation rules from the shot on; false when a group was left.
bool show_line_text(Frame3& frame, const DialogObjects& dialog, bool named, int shot)
{
    DialogBackground_136& box = *dialog.box;
    if (frame.take_one_shot(shot)) {
        create_speech_job(frame, box, string_of(dialog.lines, DialogIni_10::line_rest));
        start_text_right_of_portrait(frame, box);
    }
    if (frame.take_one_shot(shot + 1) && mirrored(box))
        start_text_left_of_portrait(frame, box);
    if (frame.take_one_shot(shot + 2) && named)
        move_text_jobs_y(frame, portrait_y(frame) - name_above_portrait);
    if (frame.take_one_shot(shot + 3) && named)
        move_text_jobs_y(frame, portrait_y(frame) - named_text_above_portrait);
    if (frame.take_one_shot(shot + 4)) {
        move_text_jobs_to_start(frame, box);
        return blit_jobs(frame);
    }
    return true;
}

// The cursor over the first option, drawn under the letters, one on-activation rule.
void show_option_cursor(Frame3& frame, DialogBackground_136& box, int shot)
{
    if (!frame.take_one_shot(shot) || value_of(&box, DialogBackground_136::option_count) < 1)
        return;
    auto* selector = create_instance<DialogSelector_138>(frame, box.x, box.y, box.layer_index);
    selector->set_x(saturate_to_int(value_of(&box, DialogBackground_136::text_x)));
    selector->blend_color.set_inverted_alpha(selector_transparency);
    set_value(&box, DialogBackground_136::selected_option, 0);
    for (FrameObject* letter : type_instances<TextBlitter_135>(frame))
        letter->move_to_front();
}

// Up and Down move the cursor within the options; Select confirms the line, with the selected
// option when it has options. True when the line was confirmed.
bool choose_option(Frame3& frame, DialogBackground_136& box)
{
    auto* input = first_instance<InputVariables_50>(frame);
    if (!input)
        return false;
    const double options = value_of(&box, DialogBackground_136::option_count);
    const double selected = value_of(&box, DialogBackground_136::selected_option);
    const auto move_selectors = [&frame](int step) {
        for (FrameObject* selector : type_instances<DialogSelector_138>(frame))
            selector->set_y(selector->y + step);
    };
    if (value_of(input, InputVariables_50::vertical_pressed) == -1 && options >= 1 && selected > 0) {
        set_value(&box, DialogBackground_136::selected_option, selected - 1);
        move_selectors(-selector_step);
    }
    if (value_of(input, InputVariables_50::vertical_pressed) == 1 && options >= 1 &&
        options - 1 > value_of(&box, DialogBackground_136::selected_option)) {
        set_value(&box, DialogBackground_136::selected_option,
                  value_of(&box, DialogBackground_136::selected_option) + 1);
        move_selectors(selector_step);
    }
    if (value_of(input, InputVariables_50::select_pressed) != 1)
        return false;
    if (options >= 1)
        set_string(&box, DialogBackground_136::chosen_options,
                   string_of(&box, DialogBackground_136::chosen_options) +
                       number_to_string(value_of(&box, DialogBackground_136::selected_option)));
    return true;
}

}  // namespace

void Frame3::events_dialog_popup()
{
    const DialogObjects dialog = dialog_objects(*this);
    if (!dialog)
        return;
    DialogIni_10& lines = *dialog.lines;
    DialogBackground_136& box = *dialog.box;
    const int shot = group_one_shots[group_dialog_popup].first;

    if (take_one_shot(shot)) {
        call_script_hook(std::string("dialog_popup"), string_of(&lines, DialogIni_10::dialog_group),
                         string_of(&lines, DialogIni_10::dialog_key),
                         saturate_to_int(value_of(&lines, DialogIni_10::line_number)));
        if (leaving_group())
            return;
    }
    show_portrait(*this, box, *dialog.characters, shot + 1);
    const bool named = dialog.characters->current_key_exists("Name");
    if (!show_speaker_name(*this, dialog, named, shot + 4) || !show_line_picture(*this, dialog, shot + 7) ||
        !show_line_text(*this, dialog, named, shot + 8))
        return;
    show_option_cursor(*this, box, shot + 13);

    // Every tick, until Select confirms the line.
    if (!choose_option(*this, box))
        return;
    destroy_letters(*this, speak_text_tag);
    destroy_all(type_instances<DialogImage_150>(*this));
    destroy_all(type_instances<DialogCharacter_137>(*this));
    destroy_all(type_instances<DialogSelector_138>(*this));
    end_group(group_dialog_popup);
    activate_group(group_dialog_options);
}

void Frame3::events_dialog_options()
{
    const DialogObjects dialog = dialog_objects(*this);
    if (!dialog)
        return;
    DialogIni_10& lines = *dialog.lines;
    DialogBackground_136& box = *dialog.box;

    // The box shrinks to 70 % and fades out.
    add_value(&box, DialogBackground_136::open_step, -1);
    show_box_step(box, 1, 0.7f);
    if (value_of(&box, DialogBackground_136::open_step) != 0)
        return;

    // A next line exists when its text or its picture does.
    const std::string next = dialog_line_key_of(lines, value_of(&lines, DialogIni_10::line_number) + 1);
    if (lines.current_key_exists(next) || lines.current_key_exists(next + " Image")) {
        set_value(&lines, DialogIni_10::line_number, value_of(&lines, DialogIni_10::line_number) + 1);
        end_group(group_dialog_options);
        activate_group(group_dialog_layout);
        return;
    }

    if (value_of(&box, DialogBackground_136::selected_option) >= 0) {
        global_values->set(GlobalValue::scratch_a, make_python_list_handle());
        const auto chosen = static_cast<int>(string_of(&box, DialogBackground_136::chosen_options).size());
        run_event_loop(FastLoop::selected_option_list, chosen, [this] { loop_selected_option_list(); });
        if (leaving_group())
            return;
    }
    for (FrameObject* paused : qualifier_instances(qualifier_pause))
        as_active(paused)->start_animation();
    for (FrameObject* fairy : type_instances<Fairy_115>(*this))
        fairy->set_visible(true);

    activate_group(group_in_room_play);
    end_group(group_dialog_options);
    end_group(group_dialog);
    const double options = global_values->get(GlobalValue::scratch_a);
    if (PythonInterpreter* python = script_interpreter()) {
        python->add_arg_handle(options);
        python->call_global("dialog_callback");
    }
    // The list is the script's now.
    release_python_handle(options);
    call_script_hook(std::string("dialog_complete"), string_of(&lines, DialogIni_10::dialog_group),
                     string_of(&lines, DialogIni_10::dialog_key));
}
