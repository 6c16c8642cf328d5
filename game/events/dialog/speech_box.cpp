/*
 * Takes a dialog line apart and builds what is seen of it: the tinted box, the portrait, the
 * picture and the jobs that draw the text. The line's remaining text is kept in the dialog INI
 * object, and read_line, take_option_count and take_speaker must run in that order, as each cuts
 * its piece off the front. The speaker then is the current group of the characters INI, which the
 * tint and the portrait read. The portrait has to be made before the text and the picture, because
 * their places are measured from its edges. The text's left edge passes through the box's text_x,
 * set by one function and applied to the jobs by another.
 */
#include "game/events/dialog/speech_box.h"

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "game/events/dialog/dialog_objects.h"
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"
#include "game/events/event_list/globals.h"

namespace {

// The portrait's hot spot lies this far in from its side that faces the box.
constexpr int portrait_inset = 50;

// Edge 0 is the portrait's left side and edge 2 its right; without a portrait the result is 0.
int portrait_edge(Frame3& frame, int edge)
{
    DialogCharacter_137* portrait = dialog_portrait(frame);
    return portrait ? portrait->box_edge(edge) : 0;
}

double first_job_width(Frame3& frame)
{
    SelectionList& jobs = type_instances<TextGenerator_134>(frame);
    return jobs.empty() ? 0 : value_of(jobs.front(), TextGenerator_134::line_width);
}

std::string rest_of(const DialogIni_10& lines)
{
    return string_of(&lines, DialogIni_10::line_rest);
}

}  // namespace

// Drops the line's first character, the opening bracket, without looking at it: "(2,Bob)Hi" leaves
// "2,Bob)Hi". A missing line reads as empty, which happens when a line has only a picture.
void read_line(DialogIni_10& lines)
{
    const std::string line = lines.read_current_string(string_of(&lines, DialogIni_10::line_key), "");
    set_string(&lines, DialogIni_10::line_rest, safe_substring(line, 1, 65535));
}

// Only a single character before the comma counts: "2,Bob)Hi" gives 2 and leaves "Bob)Hi", while
// "12,Bob)Hi" is left whole. If that character is not a number the count is 0, but it is still cut
// off. On false, count keeps its value.
bool take_option_count(DialogIni_10& lines, double& count)
{
    const std::string rest = rest_of(lines);
    if (safe_substring(rest, 1, 1) != ",")
        return false;
    count = parse_number_or_default(safe_substring(rest, 0, 1), 0);
    set_string(&lines, DialogIni_10::line_rest, safe_substring(rest, 2, 65535));
    return true;
}

void take_speaker(DialogIni_10& lines, CharactersIni_17& characters)
{
    const std::string rest = rest_of(lines);
    // For "Bob)Hi" the bracket is at 3, so the group is "Bob" and the text "Hi". Without a bracket
    // the whole rest names the group, and end + 1 is 0, so the text stays whole too.
    const int end = string_find(rest, ")", 0);
    characters.set_group(end < 0 ? rest : rest.substr(0, end));
    set_string(&lines, DialogIni_10::line_rest, safe_substring(rest, end + 1, 65535));
}

void tint_box(DialogBackground_136& box, const CharactersIni_17& characters)
{
    box.set_shader_parameter("r", characters.read_current_number("Color 0", 0));
    box.set_shader_parameter("g", characters.read_current_number("Color 1", 0));
    box.set_shader_parameter("b", characters.read_current_number("Color 2", 0));
}

void keep_box_on_screen(DialogBackground_136& box, int frame_width, int frame_height)
{
    box.set_x(clamp_int(box.x, box_margin_x, frame_width - box_margin_x));
    box.set_y(clamp_int(box.y, box_margin_y, frame_height - box_margin_y));
}

// Serves both directions. Opening passes a clear step of 0 and a scale of 0.8, so step 5 of 10 is
// half transparent at 0.9 size. Closing passes 1 and 0.7, so the box is already invisible at step
// 1, one tick before its group finishes at 0.
void show_box_step(DialogBackground_136& box, float clear_step, float scale_at_start)
{
    const double step = value_of(&box, DialogBackground_136::open_step);
    set_transparency(&box, map_range(step, clear_step, box_open_steps, 255, 0, true));
    box.set_scale(map_range(step, 0, box_open_steps, scale_at_start, 1, true));
}

void show_portrait(Frame3& frame, DialogBackground_136& box, const CharactersIni_17& characters, int shot)
{
    if (frame.take_one_shot(shot)) {
        auto* portrait = create_instance<DialogCharacter_137>(frame, box.x, box.y, box.layer_index);
        const std::string image = characters.read_current_string("Image", "");
        if (auto path = world_data_path(frame.global_strings->get(GlobalString::world_folder), "Characters", image, ".png"))
            portrait->load(*path);
        // Needs the loaded picture's size, so it follows the load. A picture 200 wide gets its hot
        // spot at 150 and reaches 50 pixels to the right of the box's action point.
        portrait->set_hotspot(portrait->image_width() - portrait_inset, portrait->image_height() / 2);
        portrait->set_position(box.action_x(), box.action_y());
    }
    if (frame.take_one_shot(shot + 1) && mirrored(box))
        for (FrameObject* object : type_instances<DialogCharacter_137>(frame)) {
            auto* portrait = as_picture(object);
            // On a mirrored box the inset counts from the left side, so the portrait extends to
            // the right of the action point instead.
            portrait->set_hotspot(portrait_inset, portrait->image_height() / 2);
            portrait->set_x(box.action_x());
        }
    if (frame.take_one_shot(shot + 2) && mirrored(box) && characters.read_current_number("Disable Flip", 0) == 0)
        for (FrameObject* portrait : type_instances<DialogCharacter_137>(frame))
            as_picture(portrait)->toggle_flip_x();
}

void start_text_right_of_portrait(Frame3& frame, DialogBackground_136& box)
{
    set_value(&box, DialogBackground_136::text_x, portrait_edge(frame, 2));
}

// The text ends at the portrait's left side, so its job must exist already to give the width: an
// edge at 400 and a width of 150 start it at 250. Callers run this after the right-hand version,
// whose value it replaces.
void start_text_left_of_portrait(Frame3& frame, DialogBackground_136& box)
{
    set_value(&box, DialogBackground_136::text_x, portrait_edge(frame, 0) - first_job_width(frame));
}

void move_text_jobs_to_start(Frame3& frame, const DialogBackground_136& box)
{
    for (FrameObject* job : type_instances<TextGenerator_134>(frame))
        job->set_x(saturate_to_int(value_of(&box, DialogBackground_136::text_x)));
}

void move_text_jobs_y(Frame3& frame, int y)
{
    for (FrameObject* job : type_instances<TextGenerator_134>(frame))
        job->set_y(y);
}

void create_speech_job(Frame3& frame, const DialogBackground_136& box, const std::string& text)
{
    create_text_job(frame, box.x, box.y, box.layer_index, text, speak_text_width, speak_text_tag);
}

void create_line_picture(Frame3& frame, const DialogBackground_136& box, const std::string& name)
{
    auto* picture = create_instance<DialogImage_150>(frame, box.x, box.y, box.layer_index);
    if (auto path = world_data_path(frame.global_strings->get(GlobalString::world_folder), "Dialog", name, ".png"))
        picture->load(*path);
    picture->set_hotspot_fraction(0.0f, 0.5f);
    // This is the place for a box that is not mirrored; the "Create Dialog Image" loop, run next,
    // moves the picture for a mirrored box or a picture of the centred width.
    picture->set_position(portrait_edge(frame, 2), box.y);
}

int portrait_y(Frame3& frame)
{
    DialogCharacter_137* portrait = dialog_portrait(frame);
    return portrait ? portrait->y : 0;
}
