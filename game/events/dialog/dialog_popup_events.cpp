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
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_group_tree.h"

namespace {

constexpr int selector_step = 18;  // pixels from one answer to the next

int portrait_edge(Frame3& frame, int edge)
{
    DialogCharacter_137* portrait = dialog_portrait(frame);
    return portrait ? portrait->box_edge(edge) : 0;
}
int portrait_left(Frame3& frame)
{
    return portrait_edge(frame, 0);
}
int portrait_right(Frame3& frame)
{
    return portrait_edge(frame, 2);
}
int portrait_y(Frame3& frame)
{
    DialogCharacter_137* portrait = dialog_portrait(frame);
    return portrait ? portrait->y : 0;
}

double first_job_width(Frame3& frame)
{
    SelectionList& jobs = type_instances<TextGenerator_134>(frame);
    return jobs.empty() ? 0 : value_of(jobs.front(), value_B);
}

void move_jobs(Frame3& frame, int x, int y)
{
    for (FrameObject* job : type_instances<TextGenerator_134>(frame))
        job->set_position(x, y);
}
void move_jobs_y(Frame3& frame, int y)
{
    for (FrameObject* job : type_instances<TextGenerator_134>(frame))
        job->y = y;
}

// The speaker's portrait beside the box, three on-activation rules from the shot on; mirrored
// boxes put it on the other side.
void show_portrait(Frame3& frame, const DialogObjects& dialog, int shot)
{
    DialogBackground_136& box = *dialog.box;
    CharactersIni_17& characters = *dialog.characters;
    if (frame.take_one_shot(shot)) {
        auto* portrait = create_instance<DialogCharacter_137>(frame, box.x, box.y, box.layer_index);
        portrait->load(frame.global_strings->get(GlobalString::world_folder) + "/Characters/" +
                       characters.read_current_string("Image", "") + ".png");
        portrait->set_hotspot(portrait->image_width() - 50, portrait->image_height() / 2);
        portrait->set_position(box.action_x(), box.action_y());
    }
    if (frame.take_one_shot(shot + 1) && mirrored(box))
        for (FrameObject* object : type_instances<DialogCharacter_137>(frame)) {
            auto* portrait = as_picture(object);
            portrait->set_hotspot(50, portrait->image_height() / 2);
            portrait->x = box.action_x();
        }
    if (frame.take_one_shot(shot + 2) && mirrored(box) && characters.read_current_number("Disable Flip", 0) == 0)
        for (FrameObject* portrait : type_instances<DialogCharacter_137>(frame))
            as_picture(portrait)->toggle_flip_x();
}

}  // namespace

void Frame3::events_dialog_popup()
{
    const DialogObjects dialog = dialog_objects(*this);
    if (!dialog)
        return;
    DialogIni_10& lines = *dialog.lines;
    CharactersIni_17& characters = *dialog.characters;
    DialogBackground_136& box = *dialog.box;
    int shot = group_one_shots[group_dialog_popup].first;

    if (take_one_shot(shot++)) {
        call_script_hook(std::string("dialog_popup"), string_of(&lines, dialog_group), string_of(&lines, dialog_key),
                         saturate_to_int(value_of(&lines, dialog_line_number)));
        if (leaving_group())
            return;
    }
    show_portrait(*this, dialog, shot);
    shot += 3;

    // The speaker's name above the text.
    const bool named = characters.current_key_exists("Name");
    if (take_one_shot(shot++) && named) {
        create_text_job(*this, box.x, box.y, box.layer_index, characters.read_current_string("Name", ""),
                        speak_text_width, speak_text_tag);
        set_value(&box, box_text_x, portrait_right(*this));
    }
    if (take_one_shot(shot++) && mirrored(box) && named)
        set_value(&box, box_text_x, portrait_left(*this) - first_job_width(*this));
    if (take_one_shot(shot++) && named) {
        move_jobs(*this, saturate_to_int(value_of(&box, box_text_x)), portrait_y(*this) - 48);
        run_event_loop(FastLoop::blit_text, 1, [this] { loop_blit_text(); });
        if (leaving_group())
            return;
    }

    // The line's picture beside the portrait.
    const std::string image_key = string_of(&lines, dialog_line_key) + " Image";
    if (take_one_shot(shot++) && lines.current_key_exists(image_key)) {
        auto* image = create_instance<DialogImage_150>(*this, box.x, box.y, box.layer_index);
        image->load(global_strings->get(GlobalString::world_folder) + "/Dialog/" +
                    lines.read_current_string(image_key, "") + ".png");
        image->set_hotspot_fraction(0, 0.5f);
        image->set_position(portrait_right(*this), box.y);
        run_event_loop(FastLoop::create_dialog_image, 1, [this] { loop_create_dialog_image(); });
        if (leaving_group())
            return;
    }

    // The line's text.
    if (take_one_shot(shot++)) {
        create_text_job(*this, box.x, box.y, box.layer_index, string_of(&lines, dialog_rest), speak_text_width,
                        speak_text_tag);
        set_value(&box, box_text_x, portrait_right(*this));
    }
    if (take_one_shot(shot++) && mirrored(box))
        set_value(&box, box_text_x, portrait_left(*this) - first_job_width(*this));
    // A named speaker's text starts 30 pixels below the name.
    if (take_one_shot(shot++) && named)
        move_jobs_y(*this, portrait_y(*this) - 48);
    if (take_one_shot(shot++) && named)
        move_jobs_y(*this, portrait_y(*this) - 18);
    if (take_one_shot(shot++)) {
        for (FrameObject* job : type_instances<TextGenerator_134>(*this))
            job->x = saturate_to_int(value_of(&box, box_text_x));
        run_event_loop(FastLoop::blit_text, 1, [this] { loop_blit_text(); });
        if (leaving_group())
            return;
    }

    // The cursor over the first option, drawn under the letters.
    if (take_one_shot(shot++) && value_of(&box, box_option_count) >= 1) {
        auto* selector = create_instance<DialogSelector_138>(*this, box.x, box.y, box.layer_index);
        selector->x = saturate_to_int(value_of(&box, box_text_x));
        selector->blend_color.set_inverted_alpha(96);
        set_value(&box, box_selected, 0);
        for (FrameObject* letter : type_instances<TextBlitter_135>(*this))
            letter->move_to_front();
    }

    // Every tick: the cursor moves within the options until Select confirms the line.
    auto* input = first_instance<InputVariables_50>(*this);
    if (!input)
        return;
    const double options = value_of(&box, box_option_count);
    const double selected = value_of(&box, box_selected);
    const auto move_selectors = [this](int step) {
        for (FrameObject* selector : type_instances<DialogSelector_138>(*this))
            selector->y += step;
    };
    if (value_of(input, InputVariables_50::vertical_pressed) == -1 && options >= 1 && selected > 0) {
        set_value(&box, box_selected, selected - 1);
        move_selectors(-selector_step);
    }
    if (value_of(input, InputVariables_50::vertical_pressed) == 1 && options >= 1 && options - 1 > value_of(&box, box_selected)) {
        set_value(&box, box_selected, value_of(&box, box_selected) + 1);
        move_selectors(selector_step);
    }
    if (value_of(input, InputVariables_50::select_pressed) != 1)
        return;
    if (options >= 1)
        set_string(&box, box_chosen, string_of(&box, box_chosen) + number_to_string(value_of(&box, box_selected)));
    destroy_all(tagged_letters(*this, speak_text_tag));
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
    add_value(&box, box_timer, -1);
    const double timer = value_of(&box, box_timer);
    set_transparency(&box, map_range(timer, 1, 10, 255, 0, true));
    box.set_scale(map_range(timer, 0, 10, 0.7f, 1, true));
    if (timer != 0)
        return;

    // A next line exists when its text or its picture does.
    const std::string next = dialog_line_key_of(lines, value_of(&lines, dialog_line_number) + 1);
    if (lines.current_key_exists(next) || lines.current_key_exists(next + " Image")) {
        set_value(&lines, dialog_line_number, value_of(&lines, dialog_line_number) + 1);
        end_group(group_dialog_options);
        activate_group(group_dialog_layout);
        return;
    }

    if (value_of(&box, box_selected) >= 0) {
        global_values->set(GlobalValue::scratch_a, make_python_list_handle());
        run_event_loop(FastLoop::selected_option_list, static_cast<int>(string_of(&box, box_chosen).size()),
                       [this] { loop_selected_option_list(); });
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
    call_script_hook(std::string("dialog_complete"), string_of(&lines, dialog_group), string_of(&lines, dialog_key));
}
